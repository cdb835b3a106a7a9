/*
 * Sends shader uniforms for the draw lists and skips a value that the program already holds. Use
 * comes first: it finds or makes the shader's cache and puts the program in use, so that the sends
 * that follow reach that program. Each send compares its value with a slot and calls the uniform
 * setter only on a change.
 */
#include "display/ConstantCache.h"

#include "base/Convert.h"
#include "display/Shader.h"
#include "display/gl/DisplayGL.h"
#include "display/gl/ShaderManager.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace Display {
namespace {

// Map nodes do not move, so a reference from Use stays valid while other shaders are added, until
// ForgetAll.
std::map<int32_t, ConstantCache> cachesByShaderId;

} // namespace

ConstantCache& ConstantCache::Use(Shader& shader) {
    ConstantCache& cache = cachesByShaderId[shader.id];

    // Lists and ordinary draws set the same uniforms, so each makes the other forget what it has sent.
    if (cache.seenUploads != shader.constantUploads) {
        cache = {};
        cache.seenUploads = shader.constantUploads;
    }
    shader.ForgetUploadedConstants();

    // Set after the reset above, which would clear the pointer, and before any send, which
    // dereferences it.
    cache.shader = &shader;
    DisplayGL_UseProgram(shader.program->glProgram);
    return cache;
}

void ConstantCache::ForgetAll() {
    cachesByShaderId.clear();
}

bool ConstantCache::Update(Slot& slot, const float* value, size_t floats) {
    // An empty slot differs in length, so the first value is sent whatever it is. The comparison
    // is by bytes: 0.0 and -0.0 count as a change.
    if (slot.size() == floats && std::memcmp(slot.data(), value, floats * sizeof(float)) == 0) {
        return false;
    }
    slot.assign(value, value + floats);
    return true;
}

void ConstantCache::SendMatrix(EVertexConstant index, const float* matrix) {
    if (matrix && Update(vertexSlots[ToUnderlying(index)], matrix, std::tuple_size_v<Float4x4>)) {
        SetVertexConstantMat4(*shader, index, matrix);
    }
}

void ConstantCache::Send(EVertexConstant index, const Float4& value) {
    if (Update(vertexSlots[ToUnderlying(index)], value.data(), value.size())) {
        SetVertexConstantVec4(*shader, index, value.data());
    }
}

void ConstantCache::Send(EFragmentConstant index, const Float4& value) {
    if (Update(fragmentSlots[ToUnderlying(index)], value.data(), value.size())) {
        SetFragmentConstantVec4(*shader, index, value.data());
    }
}

void ConstantCache::SendBones(const float* palette, int32_t boneCount) {
    const int32_t bones = std::min(boneCount, kMaxBones);
    Slot& slot = vertexSlots[ToUnderlying(EVertexConstant::BoneTransforms)];
    if (bones > 0 && Update(slot, palette, static_cast<size_t>(kMaxBones * kFloatsPerBone))) {
        SetVertexConstantArray(*shader, EVertexConstant::BoneTransforms, palette, bones * kVectorsPerBone);
    }
}

} // namespace Display
