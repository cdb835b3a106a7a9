/*
 * Turns the mesh batches of a scene element into entries of the model draw list.
 * BonePalette::Build has to run for the element before SceneMeshSet::Draw, which copies the
 * palette into each entry. Draw sets the element's render matrix, drops the whole set if its box
 * is too small on the screen, and hands each usable batch to SubmitBatch, which settles texture,
 * pass, shader and reflection. The entity type, the blend mode and the shadow flag are globals
 * that must be set beforehand.
 */
#include "base/Convert.h"
#include "control/Cheats.h"
#include "control/camera/Camera.h"
#include "display/DrawList.h"
#include "display/Texture.h"
#include "effects/GameClock.h"
#include "platform/DetailSettings.h"
#include "render/renderer/SceneLights.h"
#include "render/renderer/ShadowMap.h"
#include "render/scene/BonePalette.h"
#include "render/scene/SceneCamera.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneGeometry.h"
#include "render/scene/SceneMeshSet.h"
#include "render/scene/SceneTexture.h"
#include "world/EntityFlags.h"

#include <algorithm>
#include <cmath>

EntityType gEntityTypeBeingDrawn = EntityType::None;

namespace {

/// The highest value of an entity's type bits. No entity has it, but it turns the size test off too.
constexpr auto kAlwaysDrawnType = static_cast<EntityType>(7);
/// Slightly more than one packed unit, so that a full-size box comes out as 1.
constexpr float kBoxUnit = 32769.0f / 1073741824.0f;

struct ReflectionStyle {
    Display::Float4 environment{};
    float factor = 0.0f;
    float exponent = 0.0f;
};
constexpr ReflectionStyle kPaintReflection = {{0.5f, 3.0f, 1.0f, 1.0f}, 1.0f, 2.0f};
constexpr ReflectionStyle kChromeReflection = {{0.25f, 3.0f, 1.0f, 1.0f}, 1.0f, 1.0f};
constexpr ReflectionStyle kGlassReflection = {{1.0f, 2.0f, 1.1f, 2.0f}, 1.25f, 0.01f};
constexpr float kReflectionGloss = 4.0f;

/// Extends a model-space matrix so that it takes packed positions, and moves its results by the render offset.
SceneMatrix ToRenderMatrix(SceneMatrix matrix, const PackedMeshHeader& header) {
    // The offset is rotated by the axes as they are, so this has to come before they are scaled.
    // With an identity matrix, scale 2 and offset 5, packed 3 ends up at 3 * 2 + 5 = 11, plus the
    // render offset.
    matrix.position += gRenderOffset + matrix.RotateVector({header.offset[0], header.offset[1], header.offset[2]});
    matrix.right *= header.scale[0];
    matrix.up *= header.scale[1];
    matrix.at *= header.scale[2];
    // The arithmetic above may leave anything in w, and the matrix is passed on whole.
    matrix.right.w = matrix.up.w = matrix.at.w = 0.0f;
    matrix.position.w = 1.0f;
    return matrix;
}

CVector TransformCorner(const SceneMatrix& matrix, const std::array<int16_t, 3>& corner) {
    // 32767 * 32769 is 2^30 - 1, so the largest packed value becomes 1 to within float precision.
    return matrix.TransformPoint(CVector(corner[0], corner[1], corner[2]) * kBoxUnit);
}

/// Whether the box would be large enough on the screen.
bool IsBoxVisible(const PackedBox& box, const SceneMatrix& renderMatrix) {
    const CVector low = TransformCorner(renderMatrix, box.min);
    const CVector high = TransformCorner(renderMatrix, box.max);
    const CVector diagonal = high - low;
    const float extent = std::max({std::abs(diagonal.x), std::abs(diagonal.y), std::abs(diagonal.z)});
    // The distance is measured from a point ahead of the camera by the box's own extent, so larger
    // boxes are judged from further forward. The camera gets the render offset because the box's
    // corners already contain it.
    const CVector reference = gCamera.GetPosition() + gRenderOffset + gCamera.ActiveView().front * extent;
    return CDetailSettings::GetTextureCullRecord().Passes(extent, Distance((low + high) * 0.5f, reference));
}

// Vehicles and peds are drawn however small they are; their type has to be in
// gEntityTypeBeingDrawn before Draw.
bool IsSizeTested(EntityType type) {
    return type != EntityType::Vehicle && type != EntityType::Ped && type != kAlwaysDrawnType;
}

/// `hasProperties` says whether the texture being drawn has any: without, the key's blending does not apply.
EGameBlendMode ChoosePass(const SceneMaterialKey& key, bool hasProperties, float alpha) {
    const EGameBlendMode current = gGameBlendMode;
    const bool additive = current == EGameBlendMode::Additive || current == EGameBlendMode::AdditiveAlpha;
    // Fading does not take a textured batch out of an additive pass: at alpha 0.5 it stays there,
    // whereas in an opaque pass it moves to an alpha one. An untextured batch goes to an alpha
    // pass in any case.
    const bool translucent = (hasProperties && key.alphaBlend) || (alpha < 1.0f && !additive);
    if (key.variant.textured && !translucent) {
        return current;
    }
    const bool noDepthWrite = (hasProperties && !key.depthWrite) || current == EGameBlendMode::AlphaNoWrite;
    return noDepthWrite ? EGameBlendMode::AlphaNoWrite : EGameBlendMode::Alpha;
}

Display::Shader* GetShader(SceneMeshBatch& batch) {
    // Each batch caches two shaders, one for the shadow pass and one for the scene. The slot is a
    // reference, so the lookup below fills the cache; a null result is looked up again at the next
    // draw.
    Display::Shader*& slot = gShadowPassActive ? batch.shadowShader : batch.shader;
    if (slot == nullptr) {
        Display::ShaderVariantDesc variant = batch.key.variant;
        variant.shadowPass = gShadowPassActive;
        slot = Display::GetShaderVariant(variant);
    }
    return slot;
}

float GetReflectionStrength(float effectValue) {
    // The shine cheat polishes every reflective surface to the full, as the override does.
    if (CSceneLights::environmentOverride || CCheats::fullShine) {
        return 1.0f;
    }
    if (CSceneLights::flatLight) {
        return 0.0f;
    }
    // The result goes through 8 bits, and the cast caps the 5 percent boost. An effect value of 2
    // in full daylight gives 255 * 1.05 = 267.75, which is held at 255 and so becomes 1.
    const float level = std::min(effectValue * 0.5f * CGameClock::DaylightFactor(), 1.0f) * 255.0f;
    return static_cast<float>(SaturatingCast<uint8_t>(level * 1.05f)) / 255.0f;
}

void SetReflection(Display::DrawListEntry& entry, const SceneMaterialKey& key, bool chrome) {
    const ReflectionStyle& textured = chrome ? kChromeReflection : kPaintReflection;
    // Untextured surfaces count as glass, even when the texture's properties ask for chrome.
    const ReflectionStyle& style = key.variant.textured ? textured : kGlassReflection;
    entry.environment = style.environment;
    entry.reflection = {style.factor, style.exponent, kReflectionGloss, GetReflectionStrength(key.effectValue)};
}

Display::Texture* GetTexture(const SceneMeshBatch& batch) {
    const SceneTexture* texture = batch.material->texture;
    const bool hasImage = texture != nullptr && texture->displayTexture != nullptr;
    return hasImage ? texture->displayTexture : SceneMeshSet::GetMissingTexture();
}

void SubmitBatch(SceneMeshBatch& batch, const SceneElement& element, const BonePalette& palette) {
    const RgbaColour colour = batch.material->GetColour();
    // A group's alpha replaces the element's own, so the parts of a group fade together.
    const int32_t fade = element.group != nullptr ? element.group->alpha : element.alpha;
    // Both factors run from 0 to 255, hence the double division: an opaque material at fade 128
    // gives 0.50. The clamp keeps a fade outside that range from leaving 0 to 1.
    const float alpha = static_cast<float>(colour.alpha * std::clamp(fade, 0, 255)) / (255.0f * 255.0f);
    Display::Texture* texture = GetTexture(batch);
    if (alpha == 0.0f || texture == nullptr) {
        return;
    }

    const Display::TextureProperties* properties = texture->properties.get();
    const EGameBlendMode pass = ChoosePass(batch.key, properties != nullptr, alpha);
    Display::DrawListEntry* entry = Display::gModelDrawList.Add(pass, GetShader(batch), batch.vertexBuffer, texture);
    if (entry == nullptr) {
        return;
    }
    entry->vertexBuffer = batch.vertexBuffer;
    entry->indexBuffer = batch.indexBuffer;
    entry->triangleCount = batch.indexCount / 3;
    // Refers to the element's matrix instead of copying it, so the element has to live, with its
    // matrix unchanged, until the list is drawn.
    entry->transform = element.renderMatrix.Data();
    entry->polygonOffset = properties != nullptr ? properties->zBias : 0.0f;
    entry->colour = {colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f, alpha};
    entry->textureParams = batch.key.textureParams;
    if (batch.key.variant.environmentMap) {
        SetReflection(*entry, batch.key, properties != nullptr && properties->chrome);
    }
    entry->boneCount = palette.count;
    // Only the bones in use are copied. For a rigid element the count is 0 and the entry's bones
    // keep their old contents.
    std::copy_n(palette.columns.begin(), palette.count * Display::kFloatsPerBone, entry->bones.begin());
    entry->lighting = CSceneLights::shaderLighting;
}

} // namespace

void BonePalette::Build(const SceneElement& element) {
    // Reset first, so an early return leaves an empty palette and not the bones of the last
    // element.
    count = 0;
    if (element.geometry == nullptr || !element.geometry->skin || element.skinHierarchy == nullptr) {
        return;
    }
    const std::span<const SceneMatrix> inverses = element.geometry->skin->GetInverseMatrices();
    const std::span<const SceneMatrix> nodes = element.skinHierarchy->GetMatrices();
    // The smallest of the three counts keeps the loop inside both spans and inside `columns`.
    const size_t boneCount = std::min({inverses.size(), nodes.size(), size_t{Display::kMaxBones}});

    auto out = columns.begin();
    for (size_t i = 0; i < boneCount; ++i) {
        SceneMatrix bone;
        // The inverse matrix takes a vertex from the model into the bone's own space, and the node
        // matrix then places it where the bone is now.
        SceneMatrix::Multiply(bone, inverses[i], nodes[i]);
        bone = ToRenderMatrix(bone, element.geometry->header);
        // Writes the matrix transposed: first the x of right, up, at and position, then the y,
        // then the z. The w parts are fixed at 0, 0, 0 and 1 by ToRenderMatrix and are left out,
        // so a bone takes 12 floats instead of 16.
        for (int axis = 0; axis < Display::kVectorsPerBone; ++axis) {
            for (const CVector* row : {&bone.right, &bone.up, &bone.at, &bone.position}) {
                *out++ = (*row)[axis];
            }
        }
    }
    count = static_cast<int32_t>(boneCount);
}

void SceneMeshSet::Draw(SceneElement& element, const BonePalette& palette) {
    if (element.frame == nullptr || element.geometry == nullptr) {
        return;
    }
    const PackedMeshHeader& header = element.geometry->header;
    // Comes ahead of the size test, which needs it to place the box.
    element.renderMatrix = ToRenderMatrix(element.frame->GetWorldMatrix(), header);
    if (IsSizeTested(gEntityTypeBeingDrawn) && !IsBoxVisible(header.box, element.renderMatrix)) {
        return;
    }
    for (SceneMeshBatch& batch : batches) {
        // Without bones of its own, a skin would be bent by those of the last one drawn.
        const bool lacksBones = batch.key.format == Display::EVertexFormat::ModelSkinned && palette.count == 0;
        if (batch.enabled && !lacksBones) {
            SubmitBatch(batch, element, palette);
        }
    }
}
