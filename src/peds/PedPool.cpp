/*
 * Peds live in slots of `CPools::PedPool`; being noexcept, a null slot makes `new` yield null.
 */
#include "peds/Ped.h"
#include "world/Pools.h"

void* CPed::operator new(size_t /*size*/) noexcept {
    return CPools::PedPool->New();
}

void CPed::operator delete(void* slot) noexcept {
    CPools::PedPool->Delete(slot);
}
