// The orderly exit. Whatever holds a texture, a buffer, a sound or a thread is released here: users before stores.

#include "host/Game.h"

#include "control/camera/Camera.h"
#include "control/touch/TouchscreenControls.h"
#include "effects/marks/GroundShadows.h"
#include "effects/marks/SkidTrails.h"
#include "effects/particles/ParticlePool.h"
#include "effects/sky/CloudLayer.h"
#include "effects/sky/CoronaList.h"
#include "effects/water/WaterSurface.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/text/TextPrinter.h"
#include "host/LevelState.h"
#include "render/world/WorldStream.h"
#include "script/ScriptEngine.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"

#include <utility>

namespace {

// Empties the level by the same release that a restart uses, and shuts the grid down last because
// that release still takes entities out of it.
void DestroyEntities() {
    CGame::ReleaseLevelForRestart();
    gCamera.ResetAll();
    CWorldGrid::Shutdown();
}

void ReleaseEffects() {
    CCloudLayer::Shutdown();
    CCoronaList::Shutdown();
    CWaterSurface::Shutdown();
    CParticlePool::Shutdown();
    CSkidTrails::Shutdown();
    CGroundShadows::Shutdown();
    gCamera.m_screenFilter.ReleaseTexture();
}

void ReleaseFrontEnd() {
    FrontEnd_ReleaseSprites(gFrontEnd);
    TouchscreenControls::Destroy();
    CTextPrinter::Shutdown();
}

void ReleaseStores() {
    CResourceStreamer::Shutdown();
    CModelInfoStore::Shutdown();
    CAnimStore::Shutdown();
    CPools::Shutdown();
}

} // namespace

void CGame::Shutdown() {
    // Without a level there are no pools and no entities to destroy. The steps after this block
    // run either way.
    if (gLevelInitialised) {
        DestroyEntities();
    }
    CScriptEngine::Shutdown();
    ReleaseEffects();
    ReleaseFrontEnd();
    cWorldStream::DestroyInstance();
    // The flag is set as soon as the pools exist, so the stores are also released after a start
    // that failed later on. Clearing it in the same step keeps a second call from releasing them
    // twice.
    if (std::exchange(gLevelInitialised, false)) {
        ReleaseStores();
    }
}
