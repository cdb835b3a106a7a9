/*
 * Ignores level and position changes and always reports itself idle.
 */
#include "render/world/WorldStream.h"

void cWorldStream::SelectLevel(int32_t) {}

void cWorldStream::Update() {}

void cWorldStream::UpdateForPosition(const CVector&) {}

bool cWorldStream::IsIdle() const {
    return true;
}
