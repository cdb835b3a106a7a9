#include "base/FrameTimer.h"
#include "base/ScopedValue.h"
#include "control/camera/Camera.h"
#include "desktop/Screenshot.h"
#include "display/RenderState.h"
#include "effects/TimeCycle.h"
#include "effects/WorldSprite.h"
#include "effects/marks/GroundShadows.h"
#include "effects/marks/LightPanels.h"
#include "effects/marks/SwingTrails.h"
#include "effects/scenery/GlassShards.h"
#include "effects/scenery/GlassState.h"
#include "effects/scenery/ScrollingBoards.h"
#include "effects/scenery/WorldMovers.h"
#include "effects/sky/CoronaList.h"
#include "effects/sky/WeatherCycle.h"
#include "effects/water/WaterJets.h"
#include "frontend/text/DrawSettings.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneRenderState.h"
#include "render/world/WorldRender.h"
#include "streaming/TexDictionaryPool.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "support/TestWorld.h"
#include "support/TextFixture.h"
#include "world/objects/Object.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

/// The sample's effect pictures, and a camera 12 units east of the first board, looking west at it.
class SceneryDrawing : public testing::Test {
protected:
    static constexpr CVector kEye{240.8f, -659.0f, 40.0f};

    SceneryDrawing() {
        CTexDictionaryPool::LoadDictionaryFile(CTexDictionaryPool::AddSlot("particle"), "Models/particle.txd");
        CWorldSprite::InitShaders();
        CCoronaList::Init();
        screen.FinishLoading();
        CDrawSettings::SetFieldOfView(70.0f);
        gCamera.m_renderCamera = screen.camera.get();
        screen.camera->SetViewWindow({0.7f, 0.49f});
        screen.camera->SetNearClip(0.9f);
        screen.camera->SetFarClip(500.0f);
        screen.LookAt(kEye, kEye + CVector(-1.0f, 0.0f, 0.0f));
        const SceneMatrix& frame = screen.camera->frame->localMatrix;
        gCamera.m_matrix = {frame.right, frame.at, frame.up, kEye};
        gCamera.m_viewMatrix = CMatrix(frame.right, frame.at, frame.up, kEye).InverseOrthonormal();
        gCamera.m_renderPosition = kEye;
        CScrollingBoards::Init();
        CGlassShards::Init();
    }

    ~SceneryDrawing() override {
        CCoronaList::Shutdown();
        gCamera.m_renderCamera = nullptr;
    }

    /// `leftBefore` is the cull mode that the draws before leave; the world's own draws cull nothing.
    Desktop::Picture Draw(void (*render)() = nullptr, Display::ECullMode leftBefore = Display::ECullMode::None) {
        screen.Begin2D();
        gWorldViewMatrix = gSceneViewMatrix;
        SetDefaultRenderStates();
        Display::SetCullMode(leftBefore);
        if (render != nullptr) {
            render();
        } else {
            CScrollingBoards::RenderAll();
            CGlassShards::Render();
        }
        Desktop::Picture picture = Desktop::CaptureFramebuffer(640, 448);
        screen.EndFrame();
        return picture;
    }

    test::TextFixture screen;
    /// What the game binds for "no texture"; the textured effects shader draws black without it.
    const ScopedValue<Display::Texture*> white{gNullWhiteTexture, screen.MakeTexture(RgbaColour(255, 255, 255))};
};

/// Pixels of the board's orange: strong red, half as much green, little blue.
int CountOrange(const Desktop::Picture& picture) {
    int count = 0;
    for (const Desktop::Pixel& pixel : picture.pixels) {
        count += pixel[0] > 150 && pixel[1] > 40 && pixel[1] < pixel[0] - 40 && pixel[2] < 100;
    }
    return count;
}

/// Pixels that something drawn has changed from the dark blue of the background.
int CountLit(const Desktop::Picture& picture) {
    constexpr RgbaColour kBack = test::SceneFixture::kBackground;
    constexpr int kChange = 30;
    int count = 0;
    for (const Desktop::Pixel& pixel : picture.pixels) {
        count += std::abs(pixel[0] - kBack.red) > kChange || std::abs(pixel[1] - kBack.green) > kChange ||
                 std::abs(pixel[2] - kBack.blue) > kChange;
    }
    return count;
}

/// 6 units ahead of the eye, in the middle of the view.
constexpr CVector kAhead{234.8f, -659.0f, 40.0f};

/// An upright pane 2 units wide and 1.2 high, 6 units ahead, square to the view. Its reflection is drawn with plain
/// white in place of the sample's picture, so that its colour can be worked out.
class PaneDrawing : public SceneryDrawing {
protected:
    PaneDrawing() {
        CModelInfoStore::GetSimple(paneModel)->flags.Set(SimpleModelFlag::WindowGlass);
        glass::gGlass.envMap.Release();
    }

    CObject* AddPane(float heading) {
        CObject* pane = test::TestWorld::Place(new CObject, paneModel, kAhead, heading);
        pane->flags.Set(EntityFlag::Collidable);
        return pane;
    }

    test::TestWorld world;
    const int paneModel = world.AddModel(sample::CollisionShape().AddQuad(
        {0.0f, -1.0f, -0.6f}, {0.0f, 1.0f, -0.6f}, {0.0f, 1.0f, 0.6f}, {0.0f, -1.0f, 0.6f}, SurfaceKind::Glass));
};

} // namespace

// The pane's shapes hold both windings so that it shows from either side; whatever cull mode the draws before it
// left, each pixel takes the reflection once. Colour 120 and alpha 50 on the effects' scale of 127 over the dark
// blue (0, 0, 64): 255 x 120/127 x 50/127 = 94.9 in red and green, and 94.9 + 64 x 77/127 = 133.7 in blue. Laid on
// twice it would be 152 in red.
TEST_F(PaneDrawing, AnIntactPaneLaysItsReflectionOnOnceFromEitherSide) {
    struct Case {
        float heading;
        Display::ECullMode leftBefore;
    };
    constexpr float kTurned = 3.14159265f;
    const Case cases[] = {{0.0f, Display::ECullMode::None},
                          {kTurned, Display::ECullMode::None},
                          {0.0f, Display::ECullMode::Front},
                          {kTurned, Display::ECullMode::Back}};
    for (const Case& c : cases) {
        CObject* pane = AddPane(c.heading);
        CGlassShards::RegisterWindowForDraw(*pane);
        static Display::ECullMode after = Display::ECullMode::NotSent;
        const auto render = [] {
            CGlassShards::Render();
            after = Display::GetStateKey().cullMode;
        };
        const Desktop::Pixel centre = Draw(render, c.leftBefore).At(320, 224);
        EXPECT_NEAR(centre[0], 95, 2) << c.heading;
        EXPECT_NEAR(centre[1], 95, 2) << c.heading;
        EXPECT_NEAR(centre[2], 134, 2) << c.heading;
        EXPECT_EQ(after, c.leftBefore) << "the glass puts the cull mode back";
        CWorldGrid::DestroyEntity(pane);
    }
}

TEST_F(SceneryDrawing, ThePiecesOfAFreshlyBrokenPaneShowTheirMilkyLayerAtOnce) {
    // A pane of 2 by 1.2 across the view, broken all at once: the glints start dark and brighten over half a second,
    // but the milky layer is there from the first frame. Laid out from either end, the pieces face the eye or turn
    // their backs to it, and show either way.
    CFrameTimer::gameTime = 50000;
    for (const float across : {2.0f, -2.0f}) {
        CGlassShards::Init();
        const CVector corner = kAhead + CVector(0.0f, -across / 2.0f, -0.6f);
        CGlassShards::CreatePieces(CGlassShards::BreakType::AtOnce, corner, {0.0f, 0.0f, 1.2f}, {0.0f, across, 0.0f},
                                   {}, kAhead, true, false, 0.1f, 1, false);
        ASSERT_EQ(CGlassShards::CountPieces(), 10);
        EXPECT_GT(CountLit(Draw(CGlassShards::Render)), 2000) << across;
    }
}

TEST_F(SceneryDrawing, TheSmallEffectsOfTheFrameDrawWhereTheyAreHandedIn) {
    struct Case {
        const char* name;
        void (*handIn)();
        void (*render)();
        bool oneFrame; ///< Handed in again in every frame, or gone.
    };
    const Case cases[] = {
        {"swing trail",
         [] {
             CSwingTrails::Clear();
             CSwingTrails::AddPoints(9, 200, 200, 200, kAhead + CVector(0.0f, -1.0f, -0.5f),
                                     kAhead + CVector(0.0f, -1.0f, 0.5f));
             CSwingTrails::Update();
             CSwingTrails::AddPoints(9, 200, 200, 200, kAhead + CVector(0.0f, 1.0f, -0.5f),
                                     kAhead + CVector(0.0f, 1.0f, 0.5f));
         },
         CSwingTrails::Render, false},
        {"shot trace",
         [] {
             // A rifle shot across the view 2 units ahead, three quarters through its 200 ms, its fins grown.
             CFrameTimer::gameTime = 60000;
             CShotTraces::Clear();
             CShotTraces::Add(SceneryDrawing::kEye + CVector(-2.0f, -2.0f, 0.0f),
                              SceneryDrawing::kEye + CVector(-2.0f, 2.0f, 0.0f), 2000, 220, 1.0f);
             CFrameTimer::gameTime += 150;
         },
         CShotTraces::Render, false},
        {"lamp face",
         [] {
             CLightPanels::Clear();
             CLightPanels::Add(kAhead, {0.0f, 0.0f, 2.0f}, {0.0f, 2.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, CLightPanels::Red);
         },
         CLightPanels::Render, true},
        {"plain world quad",
         [] {
             CWorldQuads::Clear();
             const auto at = [](float y, float z) { return CWorldQuads::Corner{kAhead + CVector(0.0f, y, z)}; };
             CWorldQuads::Add(at(-1.0f, 1.0f), at(1.0f, 1.0f), at(-1.0f, -1.0f), at(1.0f, -1.0f), CWorldQuads::Plain,
                              {0, 200, 0}, 60.0f);
         },
         CWorldQuads::Render, true},
    };
    for (const Case& drawn : cases) {
        drawn.handIn();
        EXPECT_GT(CountLit(Draw(drawn.render)), 500) << drawn.name;
        if (drawn.oneFrame) {
            EXPECT_EQ(CountLit(Draw(drawn.render)), 0) << drawn.name;
        }
    }
}

// These hold each triangle in both windings, to be seen from either side: whatever cull mode the draws before them
// left, they come out the same, laid on once. The trail's middle, half way between its alphas 32 and 21, takes its
// grey 100 once over the dark blue: 255 x 100/127 x 26.5/127 = 41.9 in red; laid on twice it would be 75.
TEST_F(SceneryDrawing, TwoSidedEffectsLookTheSameWhateverCullModeTheDrawsBeforeLeft) {
    struct Case {
        const char* name;
        void (*handIn)();
        void (*render)();
        int centreRed = -1; ///< In the middle of the view; -1 where it is not worked out.
    };
    const Case cases[] = {
        {"swing trail",
         [] {
             CSwingTrails::Clear();
             CSwingTrails::AddPoints(9, 200, 200, 200, kAhead + CVector(0.0f, -1.0f, -0.5f),
                                     kAhead + CVector(0.0f, -1.0f, 0.5f));
             CSwingTrails::Update();
             CSwingTrails::AddPoints(9, 200, 200, 200, kAhead + CVector(0.0f, 1.0f, -0.5f),
                                     kAhead + CVector(0.0f, 1.0f, 0.5f));
         },
         CSwingTrails::Render, 42},
        {"shot trace",
         [] {
             CFrameTimer::gameTime = 60000;
             CShotTraces::Clear();
             CShotTraces::Add(SceneryDrawing::kEye + CVector(-2.0f, -2.0f, 0.0f),
                              SceneryDrawing::kEye + CVector(-2.0f, 2.0f, 0.0f), 2000, 220, 1.0f);
             CFrameTimer::gameTime += 150;
         },
         CShotTraces::Render},
        {"water jet",
         [] {
             static const int engine = 0;
             CWaterJets::Init();
             WaterJet& jet = CWaterJets::jets[0];
             jet.owner = reinterpret_cast<const CVehicle*>(&engine);
             for (int age = 0; age < 4; ++age) {
                 const float y = -1.5f + static_cast<float>(age);
                 jet.points[static_cast<size_t>((WaterJet::kNumPoints - age) % WaterJet::kNumPoints)] = {
                     SceneryDrawing::kEye + CVector(-3.0f, y, 0.0f), {}, true};
             }
         },
         CWaterJets::RenderAll},
    };
    const ScopedValue<float> still{CFrameTimer::timeStep, 0.0f}; // The jet's water would flow on between pictures.
    for (const Case& drawn : cases) {
        drawn.handIn();
        const Desktop::Picture uncull = Draw(drawn.render, Display::ECullMode::None);
        EXPECT_GT(CountLit(uncull), 100) << drawn.name;
        if (drawn.centreRed >= 0) {
            EXPECT_NEAR(uncull.At(320, 224)[0], drawn.centreRed, 2) << drawn.name;
        }
        for (const Display::ECullMode left : {Display::ECullMode::Back, Display::ECullMode::Front}) {
            EXPECT_TRUE(Draw(drawn.render, left).pixels == uncull.pixels) << drawn.name;
        }
    }
}

// A vapour trail sets only its blending and texture: the depth states that the draws before it left hold for the
// chains and ropes after it, whether or not any of them is drawn.
TEST_F(SceneryDrawing, AVapourTrailLeavesTheDepthStatesAsItFoundThem) {
    const ScopedValue<CTimeCycle*> noSky{gTimeCycle, nullptr};
    const ScopedValue clear{CWeatherCycle::cloudiness, 0.0f};
    const ScopedValue noFog{CWeatherCycle::fogginess, 0.0f};
    const ScopedValue dry{CWeatherCycle::rain, 0.0f};
    CPlaneTrails::Clear();
    CFrameTimer::gameTime = 60000;
    CPlaneTrails::RecordPoint(kAhead + CVector(0.0f, -2.0f, 0.0f), 0);
    CFrameTimer::gameTime += 2001;
    CPlaneTrails::RecordPoint(kAhead + CVector(0.0f, 2.0f, 0.0f), 0);
    ASSERT_EQ(CPlaneTrails::CountPoints(0), 2);
    static Display::EDepthMode after = Display::EDepthMode::NotSent;
    const Desktop::Picture drawn = Draw([] {
        SceneRenderState::Set(SceneState::DepthTest, false);
        SceneRenderState::Set(SceneState::DepthWrite, true);
        CPlaneTrails::RenderAll();
        after = Display::GetCurrentDepthMode();
    });
    EXPECT_GT(CountLit(drawn), 0);
    EXPECT_EQ(after, Display::EDepthMode::WriteOnly);
}

TEST_F(SceneryDrawing, AWalkSignalLooksTheSameWhenAPlainQuadFollowsIt) {
    CGroundShadows::Init();
    ASSERT_NE(CGroundShadows::GetTexture(ShadowTexture::WalkSignal), nullptr);
    const auto handIn = [](int type, const CVector& centre) {
        const auto at = [&centre](float y, float z, float u, float v) {
            return CWorldQuads::Corner{centre + CVector(0.0f, y, z), u, v};
        };
        CWorldQuads::Add(at(-1.0f, 1.0f, 0.0f, 0.0f), at(1.0f, 1.0f, 1.0f, 0.0f), at(-1.0f, -1.0f, 0.0f, 1.0f),
                         at(1.0f, -1.0f, 1.0f, 1.0f), type, {255, 255, 255}, 60.0f);
    };
    handIn(CWorldQuads::Textured, kAhead);
    const Desktop::Picture alone = Draw(CWorldQuads::Render);
    // The plain quad lies behind the eye and adds no pixels, but the signal's batch now goes out before the last one.
    handIn(CWorldQuads::Textured, kAhead);
    handIn(CWorldQuads::Plain, SceneryDrawing::kEye + CVector(5.0f, 0.0f, 0.0f));
    const Desktop::Picture followed = Draw(CWorldQuads::Render);
    EXPECT_EQ(CountLit(followed), CountLit(alone));
    EXPECT_TRUE(followed.pixels == alone.pixels);
}

TEST_F(SceneryDrawing, ANearBoardShowsItsScrollingTextInOrangeDots) {
    EXPECT_EQ(CountOrange(Draw()), 0);
    for (int frame = 0; frame < 200; ++frame) {
        CScrollingBoards::UpdateBoard(0);
    }
    const int lit = CountOrange(Draw());
    EXPECT_GT(lit, 200);
    // Out of range the board is hidden, and draws nothing.
    CScrollingBoards::HideAll();
    EXPECT_EQ(CountOrange(Draw()), 0);
}
