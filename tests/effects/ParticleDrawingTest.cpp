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
