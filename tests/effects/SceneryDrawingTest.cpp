#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "desktop/Screenshot.h"
#include "effects/WorldSprite.h"
#include "effects/scenery/GlassShards.h"
#include "effects/scenery/ScrollingBoards.h"
#include "effects/sky/CoronaList.h"
#include "frontend/text/DrawSettings.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneRenderState.h"
#include "render/world/WorldRender.h"
#include "streaming/TexDictionaryPool.h"
#include "support/TextFixture.h"

#include <gtest/gtest.h>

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

    Desktop::Picture Draw() {
        screen.Begin2D();
        gWorldViewMatrix = gSceneViewMatrix;
        SetDefaultRenderStates();
        CScrollingBoards::RenderAll();
        CGlassShards::Render();
        Desktop::Picture picture = Desktop::CaptureFramebuffer(640, 448);
        screen.EndFrame();
        return picture;
    }

    test::TextFixture screen;
};

/// Pixels of the board's orange: strong red, half as much green, little blue.
int CountOrange(const Desktop::Picture& picture) {
    int count = 0;
    for (const Desktop::Pixel& pixel : picture.pixels) {
        count += pixel[0] > 150 && pixel[1] > 40 && pixel[1] < pixel[0] - 40 && pixel[2] < 100;
    }
    return count;
}

} // namespace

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
