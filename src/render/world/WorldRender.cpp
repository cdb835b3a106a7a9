/*
 * Feeds static mesh instances into the world draw list and keeps the camera, object and blend
 * state they are drawn with. WorldRender_Init has to run first, since drawing does nothing until
 * the context is ready. A camera is then set for a slot, a group is chosen, and
 * WorldMesh_DrawInstance checks zone, geometry and view before handing parts to
 * WorldMesh_DrawPart. That steps the part's fade, picks a pass and shader, and adds an entry.
 * Entries point at the context's matrices and the instance's rows, so both must stay unchanged
 * until the list is drawn.
 */
#include "render/world/WorldRender.h"

#include "control/camera/Camera.h"
#include "display/Culling.h"
#include "display/DrawList.h"
#include "display/ShaderVariants.h"
#include "display/Texture.h"
#include "host/GraphicsSettings.h"
#include "platform/DetailSettings.h"
#include "render/renderer/ShadowMap.h"
#include "render/scene/SceneCamera.h"
#include "render/scene/SceneRenderState.h"
#include "render/world/WorldStaticGeometry.h"
#include "render/world/WorldStream.h"
#include "streaming/TextureDatabase.h"

#include <algorithm>
#include <cmath>

WorldRenderContext gWorldRenderContext;
CMatrix gWorldViewMatrix;
Display::Float4 gWorldAmbientColour = {0.0f, 0.0f, 0.0f, 1.0f};
Display::Float4 gWorldEmissiveColour = {0.0f, 0.0f, 0.0f, 1.0f};

namespace {

// A part takes about 20 draws to go from hidden to solid, or back. The step is not scaled by time.
constexpr float kPartFadeStep = 0.05f; ///< For each draw.
constexpr float kShadowRange = 110.0f; ///< Instances further from the player do not sample the shadow map.
constexpr float kAlphaReference = 0.65f;
constexpr float kSizeTestRange = 32767.0f;
/// Shadow map scale and bias, the light left in shadow, and where shadows start to fade.
constexpr Display::Float4 kShadowConstants = {0.5f, 0.5f, 0.6f, 0.75f};

Display::Shader* GetWorldShader(bool alphaTest, bool shadowMap, bool shadowPass) {
    return Display::GetShaderVariant({.kind = Display::EShader::World,
                                      .textured = true,
                                      .shadowPass = shadowPass,
                                      .alphaTest = alphaTest,
                                      .shadowMap = shadowMap});
}

/// All four columns take part: the perspective lives in the last.
CMatrix Project(const CMatrix& view, const CMatrix& projection) {
    return {TransformVector4(view.right, projection), TransformVector4(view.forward, projection),
            TransformVector4(view.up, projection), TransformVector4(view.position, projection)};
}

// Turns packed integers into object space, where the range maps to 1: with a range of 32767, a
// coordinate of 16384 becomes about 0.5. The object matrix supplies the real size.
CVector ToVector(const std::array<int16_t, 3>& corner, float range) {
    return CVector(corner[0], corner[1], corner[2]) / range;
}

// Tests against the object matrix last given to the culling code, so WorldRender_SetObjectMatrix
// has to come first.
bool IsBoxInView(const PackedBox& box) {
    return PerformAABoundingBoxCullCheck(ToVector(box.min, kPackedPositionRange),
                                         ToVector(box.max, kPackedPositionRange),
                                         ECullSpace::Object) != ECullResult::Outside;
}

/// A texture that is meant to be blended is never cut out.
bool NeedsAlphaTest(const WorldRenderContext& context, const Display::TextureProperties* properties) {
    // Without properties nothing says whether the texture has holes, so only far-to-near drawing
    // turns the test on.
    if (properties == nullptr) {
        return context.sortedDraw;
    }
    return (context.sortedDraw || properties->alphaTest) && !properties->alphaBlend;
}

Display::Shader* ChooseShader(const WorldRenderContext& context, bool alphaTest) {
    const WorldRenderContext::Shaders& shaders = context.shaders;
    if (gShadowPassActive) {
        return shaders.shadowPass;
    }
    // The object matrix has the render offset in it, so the focus needs it too. Squares are
    // compared to spare a root: at 120 units, 14400 exceeds 12100 and the instance gets a shader
    // without shadows.
    const float distanceSquared = DistanceSquared(gShadowFocus + gRenderOffset, context.objectMatrix.position);
    if (gGraphicsSettings.shadowsOn && distanceSquared < kShadowRange * kShadowRange) {
        return alphaTest ? shaders.alphaTestedShadowed : shaders.shadowed;
    }
    return alphaTest ? shaders.alphaTested : shaders.plain;
}

// The order of the checks matters: a part still fading in or out has to blend whatever its group
// or texture says, and an alpha-tested one comes next because its cut-outs let it go with the
// opaque parts even when its group is a blended one.
EGameBlendMode ChoosePass(const WorldRenderContext& context, bool alphaTest, bool partFading,
                          const Display::TextureProperties* properties) {
    if (partFading) {
        return EGameBlendMode::Fading;
    }
    if (alphaTest) {
        return context.fadingDraw ? EGameBlendMode::Fading : EGameBlendMode::Opaque;
    }
    switch (context.group) {
    case WorldGroup::FarEveryLevel:
    case WorldGroup::Far:
    case WorldGroup::Road:
    case WorldGroup::Opaque:
        return EGameBlendMode::Opaque;
    case WorldGroup::Additive:
        return EGameBlendMode::Additive;
    case WorldGroup::End:
        return EGameBlendMode::None;
    case WorldGroup::Fading:
        return EGameBlendMode::Fading;
    default:
        // The texture's third flag picks the pass: a clear one draws with depth writes.
        return properties != nullptr && !properties->depthWrite ? EGameBlendMode::Alpha : EGameBlendMode::AlphaNoWrite;
    }
}

} // namespace

void WorldRender_Init(WorldRenderContext& context) {
    if (context.ready) {
        return;
    }
    // The factory makes empty geometry objects; their buffers and parts are filled in later by
    // WorldStaticGeometry::Build.
    pglWorldMeshCache::SetFactory([](uint64_t key, bool keep) -> std::unique_ptr<pglWorldMesh> {
        return std::make_unique<WorldStaticGeometry>(key, keep);
    });
    TextureDb_RegisterLodTextures();
    PvsZones::LoadAll();
    context.shaders = {.plain = GetWorldShader(false, false, false),
                       .shadowed = GetWorldShader(false, true, false),
                       .alphaTested = GetWorldShader(true, false, false),
                       .alphaTestedShadowed = GetWorldShader(true, true, false),
                       .shadowPass = GetWorldShader(false, false, true)};
    context.cameraSlot = WorldCameraSlot::Current;
    // Set last, as this flag both lets WorldMesh_DrawInstance through and turns a repeated call
    // away.
    context.ready = true;
}

void WorldRender_Shutdown(WorldRenderContext& context) {
    // The shaders themselves belong to the display library.
    context = {};
}

// Moves the view back by the rotated offset, so that it cancels the one already in the positions.
// With no rotation and an offset of 100 along x, a point at 5 arrives as 105 and the view takes
// 100 off again.
CMatrix RebaseView(const CMatrix& view) {
    CMatrix rebased = view;
    rebased.position -= view.RotateVector(gRenderOffset);
    // Project multiplies all four components, so the axes need a w of 0 and the position a w of 1
    // for the product to come out right.
    rebased.right.w = rebased.forward.w = rebased.up.w = 0.0f;
    rebased.position.w = 1.0f;
    return rebased;
}

// The products are worked out here and not at draw time, so the scene projection, the shadow
// matrices and the render offset must be up to date before the call. Setting a slot again also
// changes the matrices seen by entries already queued with it.
void WorldRender_SetCamera(WorldRenderContext& context, WorldCameraSlot slot, const CMatrix& view) {
    context.cameraSlot = slot;
    gWorldViewMatrix = view;
    Display::SetCullViewMatrix(view);
    context.cameras[static_cast<size_t>(slot)] = {view, Project(view, gSceneProjectionMatrix),
                                                  Project(RebaseView(gShadowViewMatrix), gShadowProjectionMatrix)};
}

// Keeps the context and the culling code on the same matrix: the size test and the shadow distance
// read the first, the box tests the second.
void WorldRender_SetObjectMatrix(WorldRenderContext& context, const CMatrix& matrix) {
    context.objectMatrix = matrix;
    Display::SetCullObjectMatrix(matrix);
}

void WorldGroup_SetBlendState(WorldGroup group) {
    gWorldRenderContext.group = group;
    // These two are recorded as the group but have no states of their own, so the previous ones
    // stay in force.
    if (group == WorldGroup::None || group == WorldGroup::End) {
        return;
    }
    if (group == WorldGroup::Additive) {
        SceneRenderState::SetBlendFactors(SceneBlend::One, SceneBlend::One);
    } else {
        SceneRenderState::SetBlendFactors(SceneBlend::SrcAlpha, SceneBlend::InvSrcAlpha);
    }
    // Relies on the order of the enumeration, in which the opaque groups come no later than
    // Opaque. None has already returned above.
    const bool opaque = group <= WorldGroup::Opaque;
    SceneRenderState::Set(SceneState::BlendEnable, !opaque);
    SceneRenderState::Set(SceneState::DepthTest, true);
    // Fading parts blend and still write depth, unlike the other blended groups.
    SceneRenderState::Set(SceneState::DepthWrite, opaque || group == WorldGroup::Fading);
}

void WorldMesh_DrawInstance(WorldRenderContext& context, cWorldStream& stream, const WorldInstance& instance,
                            bool crossing, float alpha) {
    if (!context.ready || !PvsZones::IsInVisibleZone(instance.zoneMask)) {
        return;
    }
    WorldRender_SetObjectMatrix(context, instance.GetMatrix());
    // Asked for before the view test, so an instance in a visible zone requests its mesh even
    // while it is out of view.
    WorldStaticGeometry* geometry = stream.RequestGeometry(instance.resourceId, false);
    if (geometry == nullptr || !geometry->IsIdle()) {
        return;
    }
    // The box from -1 to 1 is the whole mesh in packed object space. When the sphere is not
    // crossing the edge of the view, the answer is taken as Inside and the part boxes are not
    // tested either.
    const ECullResult whole =
        crossing ? PerformAABoundingBoxCullCheck({-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}, ECullSpace::Object)
                 : ECullResult::Inside;
    if (whole == ECullResult::Outside) {
        return;
    }

    Display::SetSceneConstant(Display::EFragmentConstant::Custom5, kShadowConstants);
    for (WorldGeometryPart& part : geometry->parts) {
        if (whole == ECullResult::Inside || IsBoxInView(part.box)) {
            WorldMesh_DrawPart(context, instance, part, *geometry, alpha);
        }
    }
}

void WorldMesh_DrawPart(WorldRenderContext& context, const WorldInstance& instance, WorldGeometryPart& part,
                        const WorldStaticGeometry& geometry, float alpha) {
    // The size test sets only the direction of the fade, so a part that becomes too small fades
    // out over several draws and does not vanish at once.
    const float step = WorldMesh_SizeTest(context.objectMatrix, part.box) ? kPartFadeStep : -kPartFadeStep;
    float& fade = part.fades[instance.GetId()].fade;
    // The fade belongs to this part of this instance, so other instances sharing the mesh keep
    // their own. At 0 a failed test leaves it at 0 and nothing is queued.
    fade = std::clamp(fade + step, 0.0f, 1.0f);
    if (fade == 0.0f || part.texture.texture == nullptr) {
        return;
    }

    const Display::TextureProperties* properties = part.texture.texture->properties.get();
    // The shadow pass has a single shader without an alpha test, so the pass is chosen as for an
    // untested part as well.
    const bool alphaTest = !gShadowPassActive && NeedsAlphaTest(context, properties);
    Display::WorldDrawListEntry* entry = Display::gWorldDrawList.Add(
        ChoosePass(context, alphaTest, fade < 1.0f, properties), ChooseShader(context, alphaTest),
        geometry.vertexBuffer, part.texture.GetDrawable());
    if (entry == nullptr) {
        return;
    }
    const WorldRenderContext::Camera& camera = context.cameras[static_cast<size_t>(context.cameraSlot)];
    entry->view = camera.view.Data();
    entry->viewProjection = camera.viewProjection.Data();
    entry->shadowViewProjection = camera.shadowViewProjection.Data();
    entry->transform = instance.GetRows().data();
    entry->vertexBuffer = geometry.vertexBuffer;
    entry->indexBuffer = geometry.indexBuffer;
    entry->triangleCount = part.triangleCount;
    entry->firstIndex = part.firstIndex;
    // The weaker of the two wins and they are not multiplied: an instance alpha of 0.5 with a fade
    // of 0.3 gives 0.3.
    entry->alpha = std::min(alpha, fade);
    entry->alphaReference = kAlphaReference;
    entry->polygonOffset = context.polygonOffset + (properties != nullptr ? properties->zBias : 0.0f);
    ++context.drawCount;
}

bool WorldMesh_SizeTest(const CMatrix& objectMatrix, const PackedBox& box) {
    const CVector low = objectMatrix.TransformPoint(ToVector(box.min, kSizeTestRange));
    const CVector high = objectMatrix.TransformPoint(ToVector(box.max, kSizeTestRange));
    const CVector diagonal = high - low;
    // Rotation can turn the diagonal's components negative, hence the absolute values: (3, -8, 2)
    // gives a size of 8.
    const float size = std::max({std::abs(diagonal.x), std::abs(diagonal.y), std::abs(diagonal.z)});
    // Distance is measured from a point ahead of the camera by the size of the box, in the same
    // offset space as the object matrix.
    const CVector reference = gCamera.GetPosition() + gRenderOffset + gCamera.ActiveView().front * size;
    return CDetailSettings::GetModelCullRecord().Passes(size, Distance((low + high) * 0.5f, reference));
}
