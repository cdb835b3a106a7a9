/*
 * Draws frames of sky, clouds, sea, coronas and rain, then reads single pixels back and compares
 * them with each other or with loose bounds. The fixture points the global camera and time cycle
 * at its own members; SetSky settles the hour and the weather, Look aims both cameras, and
 * DrawFrames steps the clock and runs the passes. DrawFrames itself calls neither
 * CTimeCycle::Interpolate nor CWeatherCycle::Update, so a test can write values by hand after
 * SetSky and draw with them. Coronas and the sun's dazzle change gradually, which is why some
 * tests draw a run of frames before they look.
 */
#include "base/FrameTimer.h"
#include "base/ScopedValue.h"
#include "control/camera/Camera.h"
#include "display/DrawCalls.h"
#include "effects/GameClock.h"
#include "effects/TimeCycle.h"
#include "effects/WorldSprite.h"
#include "effects/sky/CloudLayer.h"
#include "effects/sky/CoronaEntry.h"
#include "effects/sky/CoronaList.h"
#include "effects/sky/DynamicLights.h"
#include "effects/sky/SkyBackground.h"
#include "effects/sky/WeatherCycle.h"
#include "effects/water/WaterSurface.h"
#include "frontend/text/DrawSettings.h"
#include "render/renderer/AttributeZones.h"
#include "render/renderer/DynamicGridMesh.h"
#include "render/renderer/ShadowMap.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneRenderState.h"
#include "render/world/WorldRender.h"
#include "streaming/TexDictionaryPool.h"
#include "streaming/modelinfo/BaseModelInfo.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "support/TestWorld.h"
#include "support/TextFixture.h"
#include "vehicles/Ferry.h"
#include "world/Building.h"

#include <algorithm>

namespace {

// Puts the camera under a roof that covers the whole map, or takes the roof away.
void ShelterCamera(bool sheltered) {
    // Taking the roof away is this call alone: the zone list starts afresh and no zone is added.
    CAttributeZones::Init();
    if (sheltered) {
        CAttributeZones::AddZone(-4000.0f, 4000.0f, -4000.0f, 4000.0f, -1000.0f, 1000.0f, ZoneAttribute::Sheltered, 0);
    }
    // The counter is global, so it is borrowed for one update and then put back.
    const uint32_t frame = CFrameTimer::frameCounter;
    CFrameTimer::frameCounter = 2; // the camera's zone is looked up in this frame of every eight
    CAttributeZones::Update();
    CFrameTimer::frameCounter = frame;
}

// Adds the first three channels, so a bound of 120 means an average of 40 a channel.
int Brightness(const Desktop::Pixel& pixel) {
    return pixel[0] + pixel[1] + pixel[2];
}

/// The sample's sky over an open sea.
class SkyDrawing : public testing::Test {
protected:
    static constexpr CVector kEye{0.0f, 0.0f, 8.0f};
    static constexpr CVector kNorth{0.0f, 1.0f, 0.0f};

    // The global time cycle has to point at this fixture's own before SetSky fills it, and Look
    // and SetSky come last because they write to the camera set up above them.
    SkyDrawing() {
        CTexDictionaryPool::LoadDictionaryFile(CTexDictionaryPool::AddSlot("particle"), "Models/particle.txd");
        gTimeCycle = &cycle;
        // ASSERT_TRUE cannot be used in a constructor because it returns from the function, so a
        // failed load is reported and the set-up goes on.
        EXPECT_TRUE(cycle.LoadTable());
        CWorldSprite::InitShaders();
        CCoronaList::Init();
        CCloudLayer::Init();
        CWaterSurface::Init(&sea);
        screen.FinishLoading();
        CDrawSettings::SetFieldOfView(70.0f);
        gCamera.m_renderCamera = screen.camera.get();
        screen.camera->SetViewWindow({0.7f, 0.49f});
        screen.camera->SetNearClip(0.9f);
        Look(kNorth);
        SetSky(12, WeatherType::Sunny);
    }

    // This body runs before the members are destroyed, so the sea and the screen still exist while
    // the modules shut down in the reverse order of their Init calls.
    ~SkyDrawing() override {
        CWaterSurface::Shutdown();
        CCloudLayer::Shutdown();
        CCoronaList::Shutdown();
    }

    // The direction need not have unit length, since it only places the point looked at and its
    // flat part is normalised below. It must not be vertical, which would leave no flat part to
    // normalise.
    void Look(const CVector& direction) {
        screen.LookAt(kEye, kEye + direction);
        const SceneMatrix& frame = screen.camera->frame->localMatrix;
        gCamera.m_matrix = {frame.right, frame.at, frame.up, kEye};
        gCamera.m_viewMatrix = CMatrix(frame.right, frame.at, frame.up, kEye).InverseOrthonormal();
        gCamera.m_renderPosition = kEye;
        gCamera.m_forward2D = direction.XY().Normalised();
    }

    // The order matters: Interpolate reads the clock and the weather set just before it, and the
    // camera's far clip and fog come from what Interpolate worked out.
    void SetSky(uint32_t hour, WeatherType weather) {
        CGameClock::SetTime(hour, 0);
        CWeatherCycle::ForceWeatherNow(weather);
        cycle.Interpolate();
        CWeatherCycle::Update();
        screen.camera->SetFarClip(cycle.farClip);
        screen.camera->SetFogDistance(cycle.fogStart);
    }

    /// `update` registers the frame's lights.
    void DrawFrames(
        int count, const std::function<void()>& update = [] {}) {
        // One pass stands for 33 ms of game time, so 18 frames cover about 0.6 seconds.
        for (int frame = 0; frame < count; ++frame) {
            CFrameTimer::gameTime += 33;
            // Emptied every frame, so after the last one the list holds only what that frame's
            // update registered.
            CDynamicLights::Clear();
            // Runs before UpdateAll, so a corona registered in this frame is already counted when
            // intensities are stepped.
            update();
            CCoronaList::UpdateSun();
            CCoronaList::UpdateAll();

            screen.Begin2D();
            gWorldViewMatrix = gSceneViewMatrix;
            // The passes go from the far to the near: sky, clouds and horizon, then the water,
            // then the coronas and their reflections over it, and the rain last.
            CSkyBackground::Render(cycle.skyTop, cycle.skyBottom);
            CCloudLayer::Render();
            CSkyBackground::RenderHorizon();
            SetDefaultRenderStates();
            CWaterSurface::Render();
            CWaterSurface::RenderNear();
            CCoronaList::RenderReflections();
            CCoronaList::Render();
            CWeatherCycle::RenderRain();
            screen.EndFrame();
        }
    }

    CBuilding* AddStreetLamp(const CVector& position) {
        const int model = world.AddModel({});
        CModelEffect& bulb = *CModelInfoStore::AddEffect(*CModelInfoStore::Get(model));
        bulb.colour = {255, 220, 160};
        // The lamp test leans on three of these values: SteadyAtNight keeps the lamp dark at
        // 18:00, wetReflection lets the wet ground mirror it, and TestLineOfSight lets a wall fade
        // it.
        bulb.light = {.coronaDistance = 100.0f,
                      .outerRange = 10.0f,
                      .coronaSize = 2.0f,
                      .flash = LightFlashKind::SteadyAtNight,
                      .wetReflection = 1,
                      .flags = {LightEffectFlag::TestLineOfSight},
                      .coronaTexture = CCoronaList::GetTexture(CoronaTexture::Star)};
        return world.Place(new CBuilding, model, position);
    }

    test::TestWorld world;
    test::TextFixture screen;
    CTimeCycle cycle;
    WaterMap sea;
};

TEST_F(SkyDrawing, DayShowsSkyOverWaterAndNightShowsTheMoon) {
    DrawFrames(2);
    const Desktop::Pixel noonSky = screen.PixelAt(320, 2);
    const Desktop::Pixel noonWater = screen.PixelAt(320, 440);
    EXPECT_GT(noonSky[2], 200);
    EXPECT_GT(noonWater[2], noonWater[0] + 40);
    EXPECT_EQ(CWaterSurface::GetWaterSeenAmount(), 3);
    // A copy, because the next SetSky overwrites the cycle.
    const CTimeCycle noon = cycle;

    SetSky(3, WeatherType::ExtraSunny);
    EXPECT_LT(cycle.directional.x, noon.directional.x / 2.0f);
    EXPECT_LT(cycle.ambient.y, noon.ambient.y);
    const auto fogLevel = [](const CTimeCycle& at) {
        return at.GetFogColour().red + at.GetFogColour().green + at.GetFogColour().blue;
    };
    EXPECT_LT(fogLevel(cycle), fogLevel(noon) / 2);
    Look(-kNorth);
    DrawFrames(1);
    // Any point on the same ray from the eye lands on the same pixel, so the 100 units give only a
    // direction: south, and 15 up for every 100 out.
    const Desktop::Pixel moon = screen.PixelOf(kEye + CVector(0.0f, -100.0f, 15.0f));
    EXPECT_LT(Brightness(screen.PixelAt(20, 2)), 120);
    EXPECT_LT(Brightness(screen.PixelAt(320, 440)), Brightness(noonWater) / 2);
    EXPECT_GT(moon[0], 140);

    // The first star stands in the east, low; by day the sky there is the same as beside it.
    constexpr CVector kFirstStar = kEye + CVector(100.0f, 0.0f, 10.0f);
    // At the same height as the star, so the sky's change of colour from top to bottom does not
    // enter into the difference.
    constexpr CVector kBesideIt = kFirstStar + CVector(0.0f, 8.0f, 0.0f);
    const auto starShows = [&] {
        return Brightness(screen.PixelOf(kFirstStar)) - Brightness(screen.PixelOf(kBesideIt));
    };
    // The camera still faces south, where a point in the east has no place in the picture.
    Look({1.0f, 0.0f, 0.0f});
    DrawFrames(1);
    EXPECT_GT(starShows(), 60);
    // The weather is the same as in the night picture, so only the hour can hide the star.
    SetSky(12, WeatherType::ExtraSunny);
    DrawFrames(1);
    EXPECT_LT(std::abs(starShows()), 15);
}

TEST_F(SkyDrawing, TheSunDimsTheLightsWhileItIsInView) {
    SetSky(17, WeatherType::ExtraSunny);
    // SetSky has to come first, as the sun's direction follows the clock. The offset keeps the sun
    // in view but away from the centre.
    Look(cycle.GetSunDirection() + CVector(0.25f, 0.0f, -0.2f));
    DrawFrames(20);
    EXPECT_FLOAT_EQ(CCoronaList::sunDazzleScale, 0.6f);

    Look(-kNorth);
    // Going from 0.6 back to 1.0 in 16 frames takes at least 0.025 a frame on average.
    DrawFrames(16);
    EXPECT_FLOAT_EQ(CCoronaList::sunDazzleScale, 1.0f);
}

TEST_F(SkyDrawing, ALampShinesAtNightMirrorsInTheWetAndFadesBehindAWall) {
    constexpr CVector kBulb{0.0f, 20.0f, 6.0f};
    // The bulb hangs 2 above ground that lies at 4, so its mirror image appears 2 below it, at 6 -
    // 2 x 2 = 2.
    constexpr CVector kMirrored{0.0f, 20.0f, 2.0f};
    world.AddGround(100.0f, {0.0f, 0.0f, 4.0f});
    CBuilding* lamp = AddStreetLamp(kBulb);
    const auto shine = [lamp] { CCoronaList::DoLightsOfEntity(*lamp); };

    SetSky(18, WeatherType::Sunny);
    DrawFrames(2, shine);
    EXPECT_EQ(CCoronaList::GetIntensity(OwnerKeyOf(lamp)), 0);
    EXPECT_TRUE(CDynamicLights::GetLights().empty());

    SetSky(23, WeatherType::Sunny);
    DrawFrames(18, shine);
    EXPECT_EQ(CCoronaList::GetIntensity(OwnerKeyOf(lamp)), 255);
    // The lamp was registered in all 18 frames, but each frame began with an empty list.
    EXPECT_EQ(CDynamicLights::GetLights().size(), 1u);
    EXPECT_GT(screen.PixelOf(kBulb)[0], 220);
    // Taken before the ground gets wet, so that the same pixel can be compared with itself.
    const int dry = screen.PixelOf(kMirrored)[0];

    CWeatherCycle::wetness = 1.0f;
    DrawFrames(1, shine);
    EXPECT_GT(screen.PixelOf(kMirrored)[0], dry + 50);

    // The line from the eye at height 8 to the bulb at height 6 crosses y = 10 at height 7, well
    // inside this block.
    world.AddBlock({-5.0f, 10.0f, 0.0f}, {5.0f, 11.0f, 20.0f});
    DrawFrames(3, shine);
    // The lamp is still registered each frame, but with its line of sight blocked it loses 15 a
    // frame: 255 - 45 = 210.
    EXPECT_EQ(CCoronaList::GetIntensity(OwnerKeyOf(lamp)), 255 - 3 * 15);
}

// With shadows on, the shadow pass runs the before-draw steps of the entities as well as the picture does, and the
// lights are gathered afresh only once a frame: a lamp must still give one light and one corona.
TEST_F(SkyDrawing, ALampGivesOneLightAndOneCoronaThoughTheShadowPassAlsoPreparesIt) {
    CBuilding* lamp = AddStreetLamp({0.0f, 20.0f, 6.0f});
    const auto bothPasses = [lamp] {
        {
            // The inner braces end this scope before the second call, so the flag is back to its
            // old value when the lamp is prepared for the picture.
            const ScopedValue<bool> shadowPass{gShadowPassActive, true};
            lamp->BeforeDraw();
        }
        lamp->BeforeDraw();
    };
    SetSky(23, WeatherType::Sunny);
    DrawFrames(18, bothPasses);
    EXPECT_EQ(CDynamicLights::GetLights().size(), 1u);
    const auto owned = [lamp](const CCoronaEntry& corona) { return corona.ownerId == OwnerKeyOf(lamp); };
    // Counts corona slots by owner, so a second slot taken for the same lamp would show here even
    // if the picture looked right.
    EXPECT_EQ(std::ranges::count_if(gCoronas, owned), 1);
    EXPECT_EQ(CCoronaList::GetIntensity(OwnerKeyOf(lamp)), 255);
}

TEST_F(SkyDrawing, RainBrightensThePictureUnlessTheSkyIsCovered) {
    SetSky(0, WeatherType::Rainy);
    // Full cover keeps the rain out and gives the brightness that both later pictures are measured
    // against.
    cycle.coverCounter = CTimeCycle::kFullCover;
    DrawFrames(1);
    const int covered = Brightness(screen.Centre());
    cycle.coverCounter = 0;
    ShelterCamera(true);
    DrawFrames(30);
    EXPECT_LT(Brightness(screen.Centre()), covered + 20);
    ShelterCamera(false);
    // Zeroed again so that both runs start alike and the roof is the only difference between them.
    cycle.coverCounter = 0;
    DrawFrames(30);
    EXPECT_GT(Brightness(screen.Centre()), covered + 20);
}

TEST_F(SkyDrawing, AGridMeshDropsCopiesBeyondItsCapacityButCallsThemVisible) {
    screen.Begin2D();
    cDynamicGridMesh mesh(17, 17, 100, true);
    mesh.SetBounds({}, {1.0f, 1.0f, 1.0f});
    mesh.SetCursor(17, 0);
    mesh.SetPosition({1.0f, 1.0f, 1.0f});
    // Twenty units behind the eye: out of view, so the copy is refused and does not count towards
    // the capacity.
    EXPECT_FALSE(mesh.QueueInstance(CMatrix::Translation(kEye - kNorth * 20.0f)));
    // One copy more than the mesh holds. The last is dropped but still reported as visible, so the
    // result tells about the view and not about room in the queue.
    for (int copy = 0; copy < 101; ++copy) {
        EXPECT_TRUE(mesh.QueueInstance(CMatrix::Translation(kEye + kNorth * 20.0f)));
    }
    // A grid of 17 x 17 points has 16 x 16 squares of two triangles, 512 a copy, and 100 copies
    // were kept.
    EXPECT_EQ(mesh.GetQueuedTriangleCount(), 51200u);
    Display::gDrawCounter = 0;
    mesh.Draw();
    // All the queued copies go out in a single draw call, and drawing empties the queue.
    EXPECT_EQ(Display::gDrawCounter, 1);
    EXPECT_EQ(mesh.GetQueuedTriangleCount(), 0u);
}

// The foam writes its depth as the water does, so a second wake laid exactly over the first adds nothing to it.
TEST_F(SkyDrawing, AWakeLaidOverAnotherShowsAsOne) {
    constexpr CVector kRidge{-9.0f, 45.0f, 0.0f}; // Half-way out, where the foam is thickest.
    FerryWake wake;
    // The points lie at y = 30, 40, 50 and 60, so the ridge at y = 45 falls between the second and
    // the third.
    for (int point = 0; point < 4; ++point) {
        wake.points[point] = {0.0f, 30.0f + 10.0f * static_cast<float>(point)};
        wake.timers[point] = 900.0f;
    }
    wake.count = 4;
    const ScopedValue paused(CFrameTimer::userPause, true); // The water keeps still between the pictures.
    const uint32_t now = CFrameTimer::gameTime;
    const auto ridgeWith = [&](int wakes) {
        CFerry::wakes = {};
        for (int ferry = 0; ferry < wakes; ++ferry) {
            CFerry::wakes[ferry] = wake;
        }
        // DrawFrames moves the clock on by 33 ms, so it is turned back to give all three pictures
        // the same moment.
        CFrameTimer::gameTime = now;
        DrawFrames(1);
        return screen.PixelOf(kRidge);
    };

    const Desktop::Pixel bare = ridgeWith(0);
    const Desktop::Pixel once = ridgeWith(1);
    const Desktop::Pixel twice = ridgeWith(2);
    CFerry::wakes = {};
    EXPECT_GT(Brightness(once), Brightness(bare) + 20);
    // An exact match is possible only because time and view are equal in both pictures; a second
    // layer blended over the first would change the pixel.
    EXPECT_EQ(twice, once);
}

TEST(DynamicLights, FadeOutTowardsTheirReachAndDarkenByDistance) {
    gCamera.m_renderPosition = {};
    CDynamicLights::Clear();
    // The eye is at the origin, so x is the distance. The light at 22 is not stored at all, and
    // 0.018 for the one at 21.9 fits a straight fade over the last 5.5 units: 0.1 / 5.5.
    for (const float distance : {10.0f, 21.9f, 22.0f}) {
        CDynamicLights::AddLight(LightType::Dark, {distance, 0.0f, 0.0f}, {}, 4.0f, {1.0f, 1.0f, 1.0f}, LightGlow::None,
                                 false);
    }
    ASSERT_EQ(CDynamicLights::GetLights().size(), 2u);
    EXPECT_EQ(CDynamicLights::GetLights()[0].colour.x, 1.0f);
    EXPECT_NEAR(CDynamicLights::GetLights()[1].colour.x, 0.018f, 0.001f);
    // The point is 1 unit from the dark light at 10, whose range is 4, which gives 1 / 4. The
    // other light is 10.9 away and out of range.
    EXPECT_EQ(CDynamicLights::LightEntityAtPoint({11.0f, 0.0f, 0.0f}), 0.25f);
}

} // namespace
