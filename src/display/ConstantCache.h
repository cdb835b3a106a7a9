#pragma once

#include "display/FloatTypes.h"
#include "display/SceneConstants.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Display {

class Shader;

/// The values that the draw lists last sent to one shader, so that only changes are sent, from frame to frame too.
class ConstantCache {
public:
    /// Puts the shader's program in use and returns its cache.
    static ConstantCache& Use(Shader& shader);
    static void ForgetAll();

    /// A null matrix leaves the last one in place.
    void SendMatrix(EVertexConstant index, const float* matrix);
    void Send(EVertexConstant index, const Float4& value);
    void Send(EFragmentConstant index, const Float4& value);
    /// The whole palette of kMaxBones is compared and kept; only the first `boneCount` bones are sent.
    void SendBones(const float* palette, int32_t boneCount);

private:
    /// Empty while the program's value is not known.
    using Slot = std::vector<float>;

    /// Stores the value; false when the slot held it already.
    static bool Update(Slot& slot, const float* value, size_t floats);

    Shader* shader = nullptr;
    uint32_t seenUploads = 0; ///< The shader's count of scene constants when the cache was last used.
    std::array<Slot, kNumVertexConstants> vertexSlots;
    std::array<Slot, kNumFragmentConstants> fragmentSlots;
};

} // namespace Display
