#pragma once

#include "display/FloatTypes.h"
#include "display/SceneConstants.h"

#include <array>
#include <cstdint>

// What the draw lists hold. This is also the contract with the model and world shaders: each field names the
// uniform that it arrives in. Matrices are 16 floats, and must stay where they are until the list has been drawn.
namespace Display {

struct IndexBuffer;
struct Texture;
struct VertexBuffer;

inline constexpr int32_t kNumModelLights = 4;

struct ModelLighting {
    Float4 ambient{};                                 ///< vc_scn_vec4_ambient_colour
    std::array<Float4, kNumModelLights> colours{};    ///< vc_scn_vec4_light<n>_col
    std::array<Float4, kNumModelLights> directions{}; ///< vc_scn_vec4_light<n>_dir: the way light travels; 0 is off.
};

/// One batch of a model.
struct DrawListEntry {
    /// vc_ins_vec4_custom1: the reflection's factor, its edge exponent, the gloss (4) and its strength, 0 to 1.
    Float4 reflection{};

    /// fc_ins_vec4_custom1: the material's colour, and its alpha times the element's.
    Float4 colour{};

    /// fc_ins_vec4_custom2: the sky's share in the reflection, its contrast, its brightness and the sun glint's.
    Float4 environment{};

    /// vc_ins_vec4_texture_params: the texture coordinates that a vertex's u and v of 255 stand for.
    std::array<float, 2> textureParams{};

    /// vc_ins_mat4_transform, applied to the position / 32,768. Null keeps the last one; skins do not use it.
    const float* transform = nullptr;

    VertexBuffer* vertexBuffer = nullptr;
    IndexBuffer* indexBuffer = nullptr;
    Texture* texture = nullptr;
    uint32_t triangleCount = 0;
    float polygonOffset = 0.0f; ///< Depth units.
    int32_t boneCount = 0;      ///< 0 when not skinned.

    /// vc_ins_mat4_transforms: from the position / 32,768 to the world. Only the first `boneCount` are read.
    std::array<float, kMaxBones * kFloatsPerBone> bones{};

    ModelLighting lighting;
};

/// One part of a world instance.
struct WorldDrawListEntry {
    const float* shadowViewProjection = nullptr; ///< vc_scn_mat4_sdw_view_projection
    const float* view = nullptr;                 ///< vc_scn_mat4_view
    const float* viewProjection = nullptr;       ///< vc_scn_mat4_view_projection
    const float* transform = nullptr;            ///< vc_ins_mat4_transform, applied to the position / 32,768.
    VertexBuffer* vertexBuffer = nullptr;
    IndexBuffer* indexBuffer = nullptr;
    Texture* texture = nullptr;
    uint32_t triangleCount = 0;
    uint32_t firstIndex = 0;
    float alpha = 0.0f;          ///< fc_ins_vec4_custom3.x
    float alphaReference = 0.0f; ///< fc_ins_vec4_custom3.y: alpha-tested variants drop texels below it (0.65).
    float polygonOffset = 0.0f;  ///< Depth units.
};

} // namespace Display
