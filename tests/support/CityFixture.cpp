/*
 * Turns described models and placements into level files, then streams and draws them. A test
 * calls Define and Place first, then Build, or Gather and Write separately, and after that JumpTo
 * or Frame to look at the result. The scene's bundle folder holds both the source files and the
 * written level, and the builder and stream are singletons that the destructor takes down. Each
 * drawn frame also leaves a copy of its draw list entries in a map, for tests that check more than
 * pixels.
 */
#include "support/CityFixture.h"

#include "control/camera/Camera.h"
#include "display/DrawList.h"
#include "effects/GameClock.h"
#include "frontend/hud/Radar.h"
#include "host/GraphicsSettings.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/world/WorldRender.h"
#include "sample/writers/PvrWriter.h"
#include "sample/writers/TexDictionaryWriter.h"
#include "streaming/CdStream.h"
#include "streaming/DataFileLoader.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/TexDictionaryPool.h"
#include "streaming/UmdStream.h"
#include "streaming/anim/AnimStore.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"

namespace test {

CityFixture::CityFixture() {
    CdStream_Init(kCdStreamChannelCount);
    CAnimStore::Initialise();
    // The slot is reused if an earlier test has left one, so the name is not added twice.
    const int generic = CTexDictionaryPool::FindSlot("generic");
    CTexDictionaryPool::CreateEmptyDictionary(
        generic != CTexDictionaryPool::kNoSlot ? generic : CTexDictionaryPool::AddSlot("generic"));
    std::filesystem::create_directory(scene.bundle.Path("Models"));
    scene.WritePng("Textures_Shared/DontShip/missing_texture.png", {1, 1, kRed});

    const SceneFixture::NamedImage images[] = {
        {"red", {4, 4, kRed}},
        {"green", {4, 4, kGreen}},
        {"blue", {4, 4, kBlue}},
        {"fence", sample::Image::Generate(8, 8, [](int x, int) { return RgbaColour(0, 255, 0, x < 4 ? 0 : 255); })},
    };
    std::vector<sample::TextureName> names;
    for (const SceneFixture::NamedImage& image : images) {
        // The dictionary gets only the texture's name; the pixels go into the bundle as a separate
        // file in a folder named after the dictionary.
        names.push_back({image.first});
        scene.bundle.Write("Textures_PVR/city/" + image.first + ".pvr", WritePvr(image.second, {.mipMaps = false}));
    }
    level.AddStreamedDictionary("city", sample::WriteTexDictionary(names));
    level.placements.Add(
        sample::ZonePlacement{"TOWN", ZoneType::Level, {-200.0f, -200.0f, -100.0f}, {200.0f, 200.0f, 500.0f}});

    // White ambient light, no shadows and no fade keep the textures' plain colours on screen,
    // which Shows compares against.
    timeCycle->ambient = {1.0f, 1.0f, 1.0f};
    gTimeCycle = timeCycle.get();
    gGraphicsSettings.shadowsOn = false;
    gCamera.m_fadeAlpha = 0.0f;
    CGameClock::hours = 12;
    scene.camera->SetViewWindow({2.0f, 2.0f});
}

// The world's builder and stream go first, then the streamer, and the disc stream beneath them
// after that. The time cycle is a member, so the global pointer to it is cleared before it is
// freed.
CityFixture::~CityFixture() {
    GetCurrentPlayerInfo().ped = nullptr;
    cWorldGeom::DestroyInstance();
    cWorldStream::DestroyInstance();
    SetWorldBuildMode(false);
    CResourceStreamer::Shutdown();
    CdStream_Shutdown();
    CAnimStore::Shutdown();
    CRadar::tiles = {};
    gTimeCycle = nullptr;
    gGraphicsSettings = {};
}

sample::Mesh CityFixture::Cube(const std::string& texture) {
    return sample::Mesh(PackedMeshKind::Coloured)
        .Use({texture})
        .AddBox({-10.0f, -10.0f, -10.0f}, {10.0f, 10.0f, 10.0f});
}

// The returned number is what Place and FindBuilding take as the model. Definitions must be
// complete before Gather, which finishes the level.
int CityFixture::Define(const std::string& name, const sample::Mesh& mesh, sample::ObjectDefinition definition) {
    level.AddStreamedModel(name, WriteModel(sample::Model::Simple(name, mesh)));
    definition.id = {level.NewMapModel(), name, "city"};
    return level.definitions.Add(definition);
}

void CityFixture::Place(int model, const CVector& position, float heading) {
    level.placements.Add(sample::Placement{model, position, heading});
}

// The level is written into the scene's own folder, and the remount comes before the level file is
// read. Build mode goes on before that reading and stays on until Write ends it.
void CityFixture::Gather() {
    level.Finish();
    bundle.Write(scene.bundle.Path());
    scene.bundle.Remount();
    SetWorldBuildMode(true);
    CDataFileLoader::ReadLevelFile(sample::kLevelFile);
    CRadar::FindTileDictionaries();
    Stream().InitBuffers();
    Builder().BuildAll(WorldBuildStep::Gather);
    // The player is created after the gathering, so this build does not take him in.
    GetCurrentPlayerInfo().ped = new CPlayerPed;
    // His aim marker is an object in the world, which a second build would gather.
    CWorldGrid::DestroyEntity(GetCurrentPlayerPed()->targeting.aimMarker);
}

// The result is kept in a variable so that build mode ends even when writing fails.
bool CityFixture::Write() {
    const bool written = Builder().BuildAll(WorldBuildStep::Write);
    SetWorldBuildMode(false);
    return written;
}

void CityFixture::Build() {
    Gather();
    ASSERT_TRUE(Write());
}

// Gives the first match if the model was placed several times, and null if it was not placed.
CBuilding* CityFixture::FindBuilding(int model) {
    for (CBuilding* building : *CPools::BuildingPool) {
        if (building->modelIndex == model) {
            return building;
        }
    }
    return nullptr;
}

void CityFixture::KeepNothingResident() {
    Builder().settings.firstResidentBudget = 0;
    Builder().settings.residentBudget = 0;
}

// Sets both the scene's camera, which draws, and the game camera. Nothing is loaded or drawn until
// a frame runs.
void CityFixture::MoveCamera(const CVector& eye) {
    const CVector north(0.0f, 1.0f, 0.0f);
    scene.LookAt(eye, eye + north);
    gCamera.m_renderPosition = eye;
    gCamera.ActiveView().front = north;
    // Without a view direction the stream looks ahead only to where the camera is.
    gCamera.m_matrix.forward = {};
}

void CityFixture::JumpTo(const CVector& eye) {
    MoveCamera(eye);
    Stream().UpdateForPosition(eye);
    Frame();
}

// The order matters: the update asks for data, the wait lets the disc reads end, and the loading
// is finished before drawing, so the picture shows what this same frame requested.
void CityFixture::Frame() {
    Stream().Update();
    UmdWaitUntilIdle();
    SceneFixture::FinishLoading();
    DrawFrame();
}

void CityFixture::Frames(int count) {
    for (int frame = 0; frame < count; ++frame) {
        Frame();
    }
}

// The map is cleared once per frame, not per pass. Entries of one blend mode from the three passes
// therefore end up in one vector, in pass order, copied before the list is drawn.
void CityFixture::DrawFrame() {
    drawn.clear();
    scene.BeginFrame();
    Stream().SetupCellCamera();
    Stream().ResetNearModels();
    for (const WorldPass pass : {WorldPass::BeforeEntities, WorldPass::AfterEntities, WorldPass::AfterEffects}) {
        Stream().Draw(pass);
        for (const auto& [mode, listPass] : Display::gWorldDrawList.GetPasses()) {
            for (const auto& [shaderId, shader] : listPass.shaders) {
                for (const auto& [key, bucket] : shader.buckets) {
                    drawn[mode].insert(drawn[mode].end(), bucket.entries.begin(), bucket.entries.end());
                }
            }
        }
        Display::SetWorldListAmbient(gWorldAmbientColour);
        Display::SetWorldListEmissive(gWorldEmissiveColour);
        Display::gWorldDrawList.Draw(Display::kAllPasses);
    }
    scene.EndFrame();
}

testing::AssertionResult CityFixture::Shows(const CVector& point, RgbaColour colour) const {
    return ColourIs(scene.PixelOf(point), colour.red, colour.green, colour.blue);
}

} // namespace test
