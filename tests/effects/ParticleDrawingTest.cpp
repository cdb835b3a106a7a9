#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "effects/WorldSprite.h"
#include "effects/particles/ParticlePool.h"
#include "frontend/text/DrawSettings.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneRenderState.h"
#include "render/world/WorldRender.h"
#include "streaming/TexDictionaryPool.h"
#include "support/TextFixture.h"

#include <gtest/gtest.h>

namespace {

/// The sample's particle table and pictures, seen from a camera that looks north.
class ParticleDrawing : public testing::Test {
protected:
    static constexpr CVector kEye{0.0f, 0.0f, 2.0f};

    ParticleDrawing() {
        CTexDictionaryPool::LoadDictionaryFile(CTexDictionaryPool::AddSlot("particle"), "Models/particle.txd");
        CWorldSprite::InitShaders();
        CParticlePool::Init();
        screen.FinishLoading();
        CDrawSettings::SetFieldOfView(70.0f);
        gCamera.m_renderCamera = screen.camera.get();
        screen.camera->SetViewWindow({0.7f, 0.49f});
        screen.camera->SetNearClip(0.9f);
        screen.camera->SetFarClip(500.0f);
        screen.LookAt(kEye, kEye + CVector(0.0f, 1.0f, 0.0f));
        gCamera.m_renderPosition = kEye;
    }

    ~ParticleDrawing() override {
        CParticlePool::Shutdown();
        CParticlePool::Reset();
        gCamera.m_renderCamera = nullptr;
    }

    void Draw() {
        screen.Begin2D();
        gWorldViewMatrix = gSceneViewMatrix;
        SetDefaultRenderStates();
        CParticlePool::Render();
        screen.EndFrame();
    }

    /// Where the particle starts: the systems' spreads move it off the given point by a random amount, and the
    /// generator has run on by however much the tests before this one drew from it.
    static CVector Add(eParticleType type, const CVector& point) {
        const CParticleInstance* particle = CParticlePool::AddParticle(type, point, {}, {.size = 0.6f});
        EXPECT_NE(particle, nullptr);
        return particle != nullptr ? particle->position : point;
    }

    test::TextFixture screen;
};

} // namespace

TEST_F(ParticleDrawing, FireSmokeAndSplashesShowInTheirOwnColours) {
    Draw();
    const Desktop::Pixel empty = screen.PixelOf({0.0f, 8.0f, 2.0f});

    const CVector fireAt = Add(eParticleType::Flame, {-1.5f, 8.0f, 2.0f});
    const CVector smokeAt = Add(eParticleType::Steam, {0.0f, 8.0f, 2.0f});
    const CVector splashAt = Add(eParticleType::WaterSplash, {1.5f, 8.0f, 2.0f});
    Draw();
    const Desktop::Pixel fire = screen.PixelOf(fireAt);
    const Desktop::Pixel smoke = screen.PixelOf(smokeAt);
    // The first frame of a splash is a ring, 0.35 of its size from the centre.
    const Desktop::Pixel splash = screen.PixelOf(splashAt + CVector(0.21f, 0.0f, 0.0f));
    // The textures that other effects borrow are handed over.
    EXPECT_NE(CParticlePool::GetRainTexture(), nullptr);
    EXPECT_NE(CParticlePool::GetGlowTexture(), nullptr);
    EXPECT_NE(CParticlePool::GetHoseTexture(), nullptr);
    // Fire is warm, smoke a pale grey over the background, a splash a cool white.
    EXPECT_GT(fire[0], fire[2] + 80);
    EXPECT_GT(smoke[0] + smoke[1] + smoke[2], empty[0] + empty[1] + empty[2] + 120);
    EXPECT_LT(std::abs(smoke[0] - smoke[1]), 20);
    EXPECT_GE(splash[2], splash[0]);
    EXPECT_GT(splash[0], empty[0] + 25);
}

// The water's splashes take their colour from the light of the hour (a car's entry splash, a swimmer's ripples), so in
// a dim light that colour is dark; drawn over the water it may only add a glint, never a dark ring.
TEST_F(ParticleDrawing, SplashesInADimLightNeverDarkenTheWaterUnderThem) {
    struct Case {
        eParticleType type;
        RgbaColour colour;
    };
    const Case cases[] = {
        {eParticleType::WaterSplash, {27, 28, 38, 160}}, // A car's entry splash at night.
        {eParticleType::WaterRipple, {36, 37, 48, 72}},  // A swimmer's ripple at night.
    };
    Draw();
    const Desktop::Pixel empty = screen.PixelOf({0.0f, 8.0f, 2.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        CParticleInstance* particle =
            CParticlePool::AddParticleFull(c.type, {0.0f, 8.0f, 2.0f}, {}, c.colour, {.size = 1.0f});
        ASSERT_NE(particle, nullptr);
        const CVector at = particle->position;
        Draw();
        int brighter = 0;
        // Across the picture: its middle, the ring of the first frame and its fringes.
        for (const float dx : {-0.5f, -0.35f, -0.2f, 0.0f, 0.2f, 0.35f, 0.5f}) {
            const Desktop::Pixel pixel = screen.PixelOf(at + CVector(dx, 0.0f, 0.0f));
            for (int channel = 0; channel < 3; ++channel) {
                EXPECT_GE(int{pixel[channel]}, int{empty[channel]}) << "at " << dx << ", channel " << channel;
            }
            brighter += pixel[2] > empty[2] ? 1 : 0;
        }
        EXPECT_GT(brighter, 0) << "the splash shows";
        CParticlePool::Reset();
        CParticlePool::AssignTextures();
    }
}

// A white puff over the dark blue background: the blue that it hides gives its opacity a, and where it thins out it
// must still add white in that share, 255 a of red, not less, or its fringes darken what they cross.
TEST_F(ParticleDrawing, APuffAddsItsColourInTheShareOfItsCoverToTheFringe) {
    constexpr float kBackgroundBlue = 64.0f;
    const CParticleInstance* particle = CParticlePool::AddParticleFull(eParticleType::TyreSmoke, {0.0f, 8.0f, 2.0f}, {},
                                                                       {255, 255, 255, 196}, {.size = 1.0f});
    ASSERT_NE(particle, nullptr);
    const CVector at = particle->position;
    Draw();
    int fringes = 0;
    for (float dx = -1.2f; dx <= 1.2f; dx += 0.05f) {
        const Desktop::Pixel pixel = screen.PixelOf(at + CVector(dx, 0.0f, 0.0f));
        const float share = (static_cast<float>(pixel[2]) - kBackgroundBlue) / (255.0f - kBackgroundBlue);
        if (share > 0.1f && share < 0.6f) {
            ++fringes;
            EXPECT_NEAR(pixel[0], 255.0f * share, 8.0f) << "at " << dx;
        }
    }
    EXPECT_GT(fringes, 2);
}
