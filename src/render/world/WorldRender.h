#pragma once

#include "base/Matrix.h"
#include "display/FloatTypes.h"
#include "render/world/LevelFormat.h"

#include <array>
#include <cstdint>

namespace Display {
class Shader;
}
class WorldStaticGeometry;
class cWorldStream;
struct WorldGeometryPart;

/// During a cross-fade two cells are drawn, each in its own space.
enum class WorldCameraSlot : uint8_t { Current = 0, Next = 1 };

struct WorldRenderContext {
    struct Shaders {
        Display::Shader* plain = nullptr;
        Display::Shader* shadowed = nullptr;
        Display::Shader* alphaTested = nullptr;
        Display::Shader* alphaTestedShadowed = nullptr;
        Display::Shader* shadowPass = nullptr;
    };

    /// The draw list's entries point at these.
    struct Camera {
        CMatrix view;
        CMatrix viewProjection;
        CMatrix shadowViewProjection;
    };

    Shaders shaders;
    bool ready = false;
    std::array<Camera, 2> cameras;
    WorldCameraSlot cameraSlot = WorldCameraSlot::Current; ///< The one in use.
    CMatrix objectMatrix;                                  ///< Of the instance being drawn.
    CMatrix savedCamera0;                                  ///< The view in the current cell's space.

    WorldGroup group = WorldGroup::None; ///< Of the instance being drawn.
    float polygonOffset = 0.0f;          ///< Depth units, for that group.
    bool sortedDraw = false;             ///< Instances are being drawn from far to near.
    bool fadingDraw = false;             ///< The instance is part of a cross-fade.
    uint32_t drawCount = 0;              ///< Entries ever added to the world draw list.
};

extern WorldRenderContext gWorldRenderContext;
/// The view matrix last set, which takes positions with the render offset added. Models are drawn with it too.
extern CMatrix gWorldViewMatrix;
/// The light on the city as of its last draw.
extern Display::Float4 gWorldAmbientColour;
extern Display::Float4 gWorldEmissiveColour;

/// Loads the low-detail textures and the visibility zones, and finds the shaders. A second call does nothing.
void WorldRender_Init(WorldRenderContext& context);
void WorldRender_Shutdown(WorldRenderContext& context);

/// A world-to-eye matrix for positions that have the present render offset added.
CMatrix RebaseView(const CMatrix& view);
/// `view` is re-based already.
void WorldRender_SetCamera(WorldRenderContext& context, WorldCameraSlot slot, const CMatrix& view);
void WorldRender_SetObjectMatrix(WorldRenderContext& context, const CMatrix& matrix);

/// Makes the group the one being drawn, and sets its blending and depth states.
void WorldGroup_SetBlendState(WorldGroup group);

/// Adds the instance's parts to the world draw list; the instance must stay in place until that is drawn. `crossing`
/// says that its sphere lies partly outside the view.
void WorldMesh_DrawInstance(WorldRenderContext& context, cWorldStream& stream, const WorldInstance& instance,
                            bool crossing, float alpha);
void WorldMesh_DrawPart(WorldRenderContext& context, const WorldInstance& instance, WorldGeometryPart& part,
                        const WorldStaticGeometry& geometry, float alpha);
/// Whether the box is large enough on the screen to be worth drawing.
bool WorldMesh_SizeTest(const CMatrix& objectMatrix, const PackedBox& box);
