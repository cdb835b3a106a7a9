/*
 * Draws the static part of a picture in a fixed order: water, world geometry, the entities found
 * visible, then roads and the remaining entity lists. World geometry is gathered into a draw list
 * and submitted in two passes, one on each side of the entities' pre-render step. The shadow pass
 * takes the same path but leaves out water, corona reflections and roads.
 */
#include "render/renderer/BromRenderer.h"

#include "display/RenderState.h"
#include "effects/GameClock.h"
#include "effects/sky/CoronaList.h"
#include "effects/water/WaterSurface.h"
#include "render/renderer/DrawListPasses.h"
#include "render/renderer/PvsZones.h"
#include "render/renderer/Renderer.h"
#include "render/renderer/ShadowMap.h"
#include "render/scene/SceneRenderState.h"
#include "render/world/WorldStream.h"
#include "vehicles/Boat.h"
#include "world/Entity.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"

namespace {

void DrawWorldPass(WorldPass pass) {
    // Closing comes first, so that the constants stay deferred while the stream draws;
    // RenderWorldDrawList opens them again.
    CloseWorldListPass();
    cWorldStream::Instance().Draw(pass);
    RenderWorldDrawList(0);
}

void SetStencilAndDepth(Display::EStencilPreset stencil, bool depth) {
    Display::SetStencilPreset(stencil);
    SceneRenderState::Set(SceneState::DepthWrite, depth);
    SceneRenderState::Set(SceneState::DepthTest, depth);
}

} // namespace

void CBromRenderer::ClearLists() {
    m_frameCount = 0;
    m_secondList.clear();
    for (CEntity* entity : m_heldEntities) {
        // The flag must be cleared while the list still names the entity.
        entity->flags.Clear(EntityFlag::InDrawList);
    }
    m_heldEntities.clear();
}

void CBromRenderer::Render() {
    CWorldGrid::AdvanceScanCode();
    ++m_frameCount;
    CRenderer::ClearVisibleLists();
    cWorldStream& stream = cWorldStream::Instance();
    if (gShadowPassActive) {
        // The other branch makes this call inside RenderWaterPass.
        stream.SetupCellCamera();
    } else {
        PvsZones::FindZoneAtCamera(stream.GetLevel());
        CGameClock::DaylightFactor();
        RenderWaterPass();
        // Comes after the water, so only what is drawn from here on sees the factor at 1.
        CGameClock::daylightFactor = 1.0f;
        stream.ResetNearModels();
    }

    CRenderer::ConstructRenderList();
    DrawWorldPass(WorldPass::BeforeEntities);
    CRenderer::PreRender();
    if (!gShadowPassActive) {
        CCoronaList::RenderReflections();
    }
    DrawWorldPass(WorldPass::AfterEntities);
    if (!gShadowPassActive) {
        CRenderer::RenderRoads();
    }
    CRenderer::RenderOpaqueList();
    CRenderer::RenderSortedEntities();
}

/// The boats' hulls are marked in the stencil buffer, so that no waves show inside them.
void CBromRenderer::RenderWaterPass() {
    cWorldStream::Instance().SetupCellCamera();
    CWaterSurface::Render();
    // With depth writing and testing off, the masks touch only the stencil and leave the depth of
    // the water alone.
    SetStencilAndDepth(Display::EStencilPreset::Mark, false);
    for (CVehicle* vehicle : *CPools::VehiclePool) {
        if (CBoat* boat = vehicle->AsBoat()) {
            boat->DrawWaterMask();
        }
    }
    // Also turns depth writing and testing back on, for the near water and for everything after
    // it.
    SetStencilAndDepth(Display::EStencilPreset::OutsideMark, true);
    CWaterSurface::RenderNear();
    Display::SetStencilPreset(Display::EStencilPreset::Off);
}
