/*
 * Brings the game up in stages and takes it down again. Game_Reinit restores the data mode and
 * runs Game_Init, which prepares controls and shaders, starts the render device, opens the engine
 * together with CGame::StartUpStage1, and ends with the tables and sound of CGame::StartUpStage2.
 * Game_Start loads the level later, from the state machine. The stages communicate through globals
 * such as gSceneCamera, gDataMode and gTimeCycle, so their order must be kept.
 */
#include "host/GameInit.h"

#include "audio/SoundFrontEnd.h"
#include "audio/music/UserMusic.h"
#include "base/FrameTimer.h"
#include "base/Log.h"
#include "base/Random.h"
#include "control/Pad.h"
#include "display/PassThrough.h"
#include "display/ShaderVariants.h"
#include "display/Texture.h"
#include "display/pgl/Jobs.h"
#include "effects/TimeCycle.h"
#include "effects/WorldSprite.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/menus/Options.h"
#include "frontend/text/DrawSettings.h"
#include "frontend/text/Text.h"
#include "frontend/text/TextPrinter.h"
#include "host/Game.h"
#include "host/GameFrame.h"
#include "host/GameState.h"
#include "host/Language.h"
#include "host/LevelState.h"
#include "host/LoadingScreen.h"
#include "host/MemoryCategory.h"
#include "host/SceneTargets.h"
#include "peds/PedStats.h"
#include "platform/DeviceCaps.h"
#include "render/renderer/RenderVisibility.h"
#include "render/renderer/SceneLights.h"
#include "render/renderer/ShadowMap.h"
#include "render/scene/RenderEngine.h"
#include "render/scene/SceneCamera.h"
#include "render/scene/SceneHooks.h"
#include "render/scene/SceneRenderState.h"
#include "render/world/WorldStream.h"
#include "streaming/CdStream.h"
#include "streaming/DataFileLoader.h"
#include "streaming/DataMode.h"
#include "streaming/GameDataSnapshot.h"
#include "streaming/TexDictionaryPool.h"
#include "streaming/TextureLoad.h"
#include "streaming/UmdStream.h"
#include "vehicles/HandlingTable.h"
#include "world/collision/CollisionTests.h"
#include "world/collision/SurfaceGripTable.h"

#include <numbers>
#include <utility>

namespace {

constexpr float kFarClip = 2000.0f;
constexpr float kNearClip = 0.9f;
constexpr float kStartHalfWidth = 0.7f; ///< Tangent of half the view angle, until the first frame sets its own.
constexpr float kWideAspect = 16.0f / 9.0f;
constexpr int kPadSettlingPolls = 100;

// Shared by Game_InitRenderer and the OpenEngine event. Stage 1 is skipped when the engine does
// not open, and what both allocate is booked under the engine's memory category.
bool OpenRenderEngine(const void* argument = nullptr) {
    const MemoryCategoryScope category(MemoryCategory::RenderEngine);
    return RenderEngine_Open(argument) && CGame::StartUpStage1();
}

void Game_DeviceStartHook() {
    CdStream_Init(kCdStreamChannelCount);
    CDataFileLoader::ClearStreamBasePath();
}

// The generator starts from a constant seed, so its sequence begins alike in each run. The
// regional flags get their defaults before the language is detected, so anything the detection
// sets is kept.
void InitControlsAndTexts() {
    cMersenneTwister::Seed(kGameRandomSeed);
    CPad::InitPads();
    CPad::Player().ControlMode = PadControlMode::Standard;
    gOptions.wideScreen = false;
    gRegionalContentA = false;
    gRegionalContentB = false;
    gBloodShown = true;
    cUmdStream::EnsureInstance();
    Game_DetectLanguage();
}

void LoadNullTextures() {
    gNullWhiteTexture = Texture_Load("Textures_Shared", "null_texture_white", ".png", false);
    gVehicleEnvironmentTexture = Texture_Load("Textures_PVR", "generic/xv_vehicleenv128", ".pvr", false);
}

bool Game_InitRenderer() {
    gPglBudgets.textureMipSkip = DeviceCaps_TextureMipSkip();
    if (!OpenRenderEngine()) {
        return false;
    }
    RecreateRenderTargets(true);
    ShadowMap_Create();
    // In radians: 45 degrees.
    gShadowElevationLimit = std::numbers::pi_v<float> / 4.0f;
    return true;
}

bool Game_Init() {
    InitControlsAndTexts();
    Display::CreateStartupShaderVariants();
    cWorldStream::Instance().InitBuffers();
    cCustomSoundTrack::Instance();

    // Installed before the Initialise event is sent, so that Game_DeviceEventHook can answer it by
    // opening the CD streams and choosing the video mode.
    RenderEngine_SetGameEventHandler(Game_DeviceEventHook);
    if (RenderDeviceEventHandler(DeviceEvent::Initialise) == DeviceEventResult::Failed) {
        LogError("the render device cannot be started");
        return false;
    }
    SceneApi_NoOp();
    for (int poll = 0; poll < kPadSettlingPolls; ++poll) {
        CPad::PollAllPads();
    }
    gFrontEnd.openRequest = false;

    LoadNullTextures();
    if (!Game_InitRenderer()) {
        LogError("the scene camera cannot be created");
        return false;
    }
    return CGame::StartUpStage2();
}

// Takes the pointer by reference so that the global itself becomes null and no later reader finds
// a released texture.
void Release(Display::Texture*& texture) {
    Display::ReleaseTexture(texture);
    texture = nullptr;
}

} // namespace

bool CGame::StartUpStage1() {
    gSceneCamera = SceneCamera::CreateWithFrame();
    if (gSceneCamera == nullptr) {
        return false;
    }
    gSceneCamera->SetFarClip(kFarClip);
    gSceneCamera->SetNearClip(kNearClip);
    gSceneCamera->SetViewWindowForAspect(kStartHalfWidth, CDrawSettings::aspectRatio);

    CSceneLights::Create();
    CRenderVisibility::Init();
    CTexDictionaryPool::Init();
    // Before the fonts, which a snapshot may bring.
    if (gDataMode.useSnapshot && !gDataMode.loadFromTextFiles) {
        // A result of 0 means that the snapshot gave nothing, so StartUpStage2 falls back to
        // reading the tables from text files.
        gDataMode.loadFromTextFiles = LoadGameDataSnapshot() == 0;
    }

    // From here to the end of the function, allocations count as textures.
    const MemoryCategoryScope category(MemoryCategory::Textures);
    CTextPrinter::InitForLanguage();
    CWorldSprite::InitShaders();
    CHudRenderer::Init();
    return true;
}

// The two tables are static, so the global pointers to them stay valid after the return and must
// not be deleted. They are set only when loading from text files; otherwise the pointers are left
// as they are. A failed time cycle returns before the sound is initialised, with both pointers
// already set.
bool CGame::StartUpStage2() {
    static CHandlingTable handling;
    static CTimeCycle timeCycle;

    CText::Global().Load();
    CFrameTimer::Reset();
    CCollisionTests::InitBuiltinModels();
    if (gDataMode.loadFromTextFiles) {
        gHandlingTable = &handling;
        gHandlingTable->Init();
        CSurfaceGripTable::LoadGripTable("Data/SURFACE.DAT");
        CPedStatTable::Init();
        gTimeCycle = &timeCycle;
        if (!gTimeCycle->LoadTable()) {
            return false;
        }
        LoadingBar_Step("Loading the Game", "", LoadingScreen_NextName());
    }
    CSoundFrontEnd::Initialise(false);
    return true;
}

bool Game_Reinit() {
    // Stage 1 may have switched gDataMode to text files, so each start goes back to the mode first
    // chosen.
    gDataMode = gStartUpDataMode;
    return Game_Init();
}

void Game_Start() {
    CFrameTimer::Reset();
    // The result is not used here: StartGame looks at gLevelStartFailed once this function has
    // returned.
    CGame::InitialiseLevel(kLevelFileName);
    LoadingBar_Step("Loading the Game", "");
    if (gSaveLoadPending) {
        LoadingScreen_Show(LoadingScreen_LevelSplashName());
    }
    CFrameTimer::Update();
    Display::InitPassThrough();
    // Taken up, and cleared, by the first RunGame after this.
    gThreadModeRequested = true;
}

// The level goes first, while the render targets, shared textures and engine it may refer to still
// exist. The camera goes last, and its global is emptied before it is destroyed, so that a
// CameraSize event arriving meanwhile finds null and not a dying camera.
void Game_Shutdown() {
    CGame::Shutdown();
    LoadingScreen_Release();
    ShadowMap_Destroy();
    DestroyRenderTargets();
    Release(gNullWhiteTexture);
    Release(gVehicleEnvironmentTexture);
    RenderEngine_Shutdown();
    CTexDictionaryPool::Shutdown();
    SceneCamera::Destroy(std::exchange(gSceneCamera, nullptr));
}

DeviceEventResult Game_DeviceEventHook(DeviceEvent event, const void* argument) {
    switch (event) {
    case DeviceEvent::CameraSize:
        // The event can arrive before stage 1 has made the camera. The wide aspect lasts until the
        // next frame sets its own.
        if (gSceneCamera != nullptr) {
            SetSceneProjection(kWideAspect);
        }
        return DeviceEventResult::Handled;
    case DeviceEvent::AttachPlugins:
    case DeviceEvent::CloseEngine:
    case DeviceEvent::Terminate:
        return DeviceEventResult::Handled;
    case DeviceEvent::OpenEngine:
        return OpenRenderEngine(argument) ? DeviceEventResult::Handled : DeviceEventResult::Failed;
    case DeviceEvent::Initialise:
        Game_DeviceStartHook();
        RenderEngine_SetDefaultVideoMode();
        return DeviceEventResult::Handled;
    default:
        return DeviceEventResult::NotHandled;
    }
}
