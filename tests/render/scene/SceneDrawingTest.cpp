/*
 * Draws small shapes through the immediate 2D and 3D calls and reads pixels back to see what
 * reached the frame, and checks the matrices, fog and culling that a camera update sets up. The
 * drawing tests share a fixture that builds two shaders and begins a frame, and a shader is
 * applied before anything is drawn. A 3D draw takes its vertices from the Transform before it,
 * while a 2D draw is handed its own. Render states and the camera's results live in globals, so
 * the order of the calls matters.
 */
#include "base/ScopedValue.h"
#include "control/Cheats.h"
#include "display/Culling.h"
#include "display/RenderState.h"
#include "display/Shader.h"
#include "display/gl/Gles.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneImmediate.h"
#include "render/scene/SceneRenderState.h"
#include "support/SceneFixture.h"

#include <gmock/gmock.h>

namespace {

using test::ColourIs;
using test::IsNear;
using test::SceneFixture;

constexpr RgbaColour kRed{255, 0, 0};
constexpr RgbaColour kGreen{0, 255, 0};

/// The left half of the virtual screen.
std::array<SceneVertex2D, 4> LeftHalf(RgbaColour colour) {
    return {{{0, 0, colour, 0, 0}, {0, 0, colour, 320, 0}, {0, 0, colour, 320, 448}, {0, 0, colour, 0, 448}}};
}

// The corners go round the square in the plane y = 0: vertices 0, 1 and 2 cover the half where x
// is at least z, and the last corner completes the other half.
constexpr std::array<SceneVertex3D, 4> kSquare = {
    {{0, 0, kGreen, -1, 0, -1}, {0, 0, kGreen, 1, 0, -1}, {0, 0, kGreen, 1, 0, 1}, {0, 0, kGreen, -1, 0, 1}}};

class SceneImmediate : public testing::Test {
protected:
    // A failed ASSERT in here makes GoogleTest skip the test body, so no test goes on to draw with
    // a shader that did not build.
    void SetUp() override {
        ASSERT_TRUE(flat.Build("Flat", "Sprite2DVs", "Sprite2DPs"));
        ASSERT_TRUE(solid.Build("Solid", "Line3DVs", "Line3DPs"));
        scene.BeginFrame();
    }

    // Declared before the shaders, so it is constructed first and destroyed last.
    SceneFixture scene;
    Display::Shader flat;
    Display::Shader solid;
};

// The draw distance scales the far clip and the fog start: 0.75 * 500 = 375 and 0.75 * 100 = 75,
// which leaves 375 - 75 = 300 units for the fog to thicken. The projection has a far plane of its
// own at 2000, so 375 limits culling and fog but not the depth range.
TEST(SceneCamera, ProjectsTo2000ButCullsAndFogsAtTheDrawDistance) {
    SceneFixture scene;
    const ScopedValue drawDistance(gDrawDistance, 0.75f);
    const ScopedValue fogColour(gFogColour);
    SceneCamera& camera = *scene.camera;
    scene.LookAt({10, 20, 30}, {10, 21, 30});
    camera.SetViewWindow({0.0f, 0.5f});
    camera.SetNearClip(0.05f);
    camera.SetFarClip(500.0f);
    camera.SetFogDistance(100.0f);
    // Set returns false for this state, yet the colour arrives, lowest byte first: 0x10 is 16 in
    // x, 0x20 is 32 in y and 0x40 is 64 in z.
    EXPECT_FALSE(SceneRenderState::Set(SceneState::FogColour, 0x80402010));
    // Not zero beforehand, so the zero expected below has to come from BeginUpdate.
    gRenderOffset = {1, 2, 3};
    ASSERT_TRUE(camera.BeginUpdate());

    EXPECT_EQ(SceneCamera::GetCurrent(), &camera);
    EXPECT_TRUE(gRenderOffset.IsZero());
    EXPECT_TRUE(IsNear(gSceneFogParameters, {75.0f, 300.0f, 0.1f}));
    EXPECT_EQ(gSceneFogParameters.w, 375.0f);
    EXPECT_TRUE(IsNear(gSceneFogColour * 255.0f, {16, 32, 64}));

    const auto project = [](const CVector& point) {
        const CVector clip = TransformVector4(gSceneViewMatrix.TransformPoint(point), gSceneProjectionMatrix);
        return clip / clip.w;
    };
    // The near clip was set to 0.05, but it is the point at depth 0.1 that lands on the near
    // plane, z = -1.
    EXPECT_TRUE(IsNear(project({10, 20.1f, 30}), {0, 0, -1}));
    // The point is 2000 to the side, 2000 ahead and 1000 up. The slope 1000 / 2000 matches the
    // window's height of 0.5, while the sideways slope of 1 shows that a window width of 0 is not
    // used as it stands.
    EXPECT_TRUE(IsNear(project({2010, 2020, 1030}), {1, 1, 1}));
    // The camera's own matrix mirrors x and puts depth last: the offset (1, 2, 3) from the camera
    // becomes (-1, 3, 2).
    EXPECT_TRUE(IsNear(camera.GetViewMatrix().TransformPoint({11, 22, 33}), {-1, 3, 2}));

    const auto isCulled = [](float distance) {
        return PerformSphereCullCheck({10, 20 + distance, 30, 1}, 1.0f, ECullSpace::World) == ECullResult::Outside;
    };
    // With a radius of 1, the sphere at 373 ends at 374 and lies inside the limit of 375; the one
    // at 377 starts at 376 and lies wholly beyond it.
    EXPECT_FALSE(isCulled(373.0f));
    EXPECT_TRUE(isCulled(377.0f));

    const ScopedValue flip(CCheats::InvertControls, true);
    // A second update is needed for the cheat to reach the matrices. It turns the picture by half
    // a turn: x and y change sign and depth stays.
    camera.BeginUpdate();
    EXPECT_TRUE(IsNear(project({2010, 2020, 1030}), {-1, -1, 1}));
}

TEST_F(SceneImmediate, ClearsTheDepthBufferOnlyWhenItsBitIsSet) {
    struct Case {
        uint8_t flags;
        bool depthCleared;
    };
    // Depth is expected to go where the bit of value 2 is set: 6 is 4 + 2 and 7 is 4 + 2 + 1, but
    // 5 is 4 + 1.
    constexpr Case kCases[] = {{0, false}, {1, false}, {2, true}, {4, false}, {5, false}, {6, true}, {7, true}};
    solid.Apply();
    for (const Case& test : kCases) {
        SCOPED_TRACE(static_cast<int>(test.flags));
        scene.BeginFrame();
        // A square at the origin fills the depth buffer in front of one two units behind it.
        ASSERT_TRUE(SceneImmediate3D::Transform(kSquare));
        EXPECT_TRUE(SceneImmediate3D::Draw(ScenePrimitive::TriangleList));
        SceneImmediate3D::End();

        scene.camera->Clear(kRed, static_cast<SceneClear>(test.flags));
        // The colour is cleared whatever the flags are, even for 0.
        EXPECT_TRUE(ColourIs(scene.PixelOf({0, 0, 0}), 255, 0, 0));
        SetDefaultRenderStates();

        const SceneMatrix behind = SceneMatrix::From(CMatrix::Translation({0, 2, 0}));
        ASSERT_TRUE(SceneImmediate3D::Transform(kSquare, &behind));
        EXPECT_TRUE(SceneImmediate3D::Draw(ScenePrimitive::TriangleList));
        SceneImmediate3D::End();
        // If the old depth is still there, the farther square fails the depth test and the pixel
        // stays red from the clear.
        EXPECT_EQ(ColourIs(scene.PixelOf({0, 2, 0}), 0, 255, 0), test.depthCleared);
    }
}

TEST_F(SceneImmediate, EveryPrimitiveReachesTheFrameBuffer) {
    flat.Apply();
    SceneRenderState::Set(SceneState::DepthTest, false);
    EXPECT_TRUE(SceneImmediate2D::DrawPrimitive(ScenePrimitive::TriangleFan, LeftHalf(kRed)));
    EXPECT_TRUE(ColourIs(scene.PixelAt(2, 60), 255, 0, 0));
    EXPECT_TRUE(ColourIs(scene.PixelAt(30, 2), 255, 0, 0));
    // Indices 0, 1, 2 repaint one of the fan's two triangles, so a pixel in the other one must
    // stay red.
    EXPECT_TRUE(SceneImmediate2D::DrawIndexed(ScenePrimitive::TriangleList, LeftHalf(kGreen),
                                              std::array<uint16_t, 3>{0, 1, 2}));
    EXPECT_TRUE(ColourIs(scene.PixelAt(2, 60), 255, 0, 0));
    EXPECT_TRUE(ColourIs(scene.PixelAt(30, 2), 0, 255, 0));
    EXPECT_FALSE(scene.IsCovered({1, 0, 0}));

    solid.Apply();
    const SceneMatrix place = SceneMatrix::From(CMatrix::Translation({3, 0, 3}));
    ASSERT_TRUE(SceneImmediate3D::Transform(kSquare, &place));
    EXPECT_TRUE(SceneImmediate3D::Draw(ScenePrimitive::TriangleList));
    // The two points lie on either side of the square's diagonal, so a triangle list of four
    // vertices has to fill both halves, not just the triangle 0, 1, 2.
    EXPECT_TRUE(ColourIs(scene.PixelOf({3.5f, 0, 2.5f}), 0, 255, 0));
    EXPECT_TRUE(ColourIs(scene.PixelOf({2.5f, 0, 3.5f}), 0, 255, 0));

    // Through the middles of pixels, which are 10 / 64 units wide.
    constexpr float kLow = -3.046875f;
    // A pixel is 0.15625 units wide and kLow is -19.5 of them, so both segments run along pixel
    // centres, where rounding cannot push them into a neighbouring row or column.
    const std::array<SceneVertex3D, 3> corner = {
        {{0, 0, kGreen, 1, 0, kLow}, {0, 0, kGreen, -kLow, 0, kLow}, {0, 0, kGreen, -kLow, 0, 0}}};
    ASSERT_TRUE(SceneImmediate3D::Transform(corner));
    EXPECT_TRUE(SceneImmediate3D::DrawLineStrip());
    SceneImmediate3D::End();
    EXPECT_TRUE(scene.IsCovered({2, 0, kLow}));
    EXPECT_TRUE(scene.IsCovered({-kLow, 0, -1}));
    EXPECT_FALSE(scene.IsCovered({2, 0, -1}));
}

TEST_F(SceneImmediate, DrawsNothingThatDoesNotFit) {
    flat.Apply();
    EXPECT_FALSE(SceneImmediate2D::DrawPrimitive(ScenePrimitive::TriangleFan, std::vector<SceneVertex2D>(40000)));
    EXPECT_FALSE(SceneImmediate2D::DrawPrimitive(ScenePrimitive::LineList, LeftHalf(kRed)));

    solid.Apply();
    std::vector<uint16_t> indices = {0, 1, 2, 0, 2, 3};
    SceneImmediate3D::Transform(kSquare);
    EXPECT_TRUE(SceneImmediate3D::DrawIndexed(ScenePrimitive::LineList, indices));
    // Starts a new picture after the accepted line list, so the coverage check further down sees
    // the refused draws alone.
    scene.BeginFrame();
    indices.resize(kMaxImmediateIndices + 1);
    EXPECT_FALSE(SceneImmediate3D::DrawIndexed(ScenePrimitive::TriangleList, indices));
    // An empty Transform also drops the square given earlier: the six indices drawn next are good
    // ones, but there are no vertices left for them.
    EXPECT_EQ(SceneImmediate3D::Transform({}), nullptr);
    EXPECT_FALSE(SceneImmediate3D::DrawIndexed(ScenePrimitive::TriangleList, std::span(indices).first(6)));
    EXPECT_FALSE(scene.IsCovered({0.5f, 0, 0}));

    const std::vector<SceneVertex3D> eightMegabytes(8 * 1024 * 1024 / sizeof(SceneVertex3D));
    // Two batches of about 8 MB fit into one frame and a third does not; Present makes room again.
    EXPECT_TRUE(SceneImmediate3D::Transform(eightMegabytes));
    EXPECT_TRUE(SceneImmediate3D::Transform(eightMegabytes));
    EXPECT_FALSE(SceneImmediate3D::Transform(eightMegabytes));
    scene.camera->Present();
    EXPECT_TRUE(SceneImmediate3D::Transform(eightMegabytes));
}

TEST_F(SceneImmediate, CreatesNoBufferAfterTheThirdEqualFrame) {
    const auto countBuffers = [] {
        int count = 0;
        for (GLuint name = 1; name < 3000; ++name) {
            count += glIsBuffer(name);
        }
        return count;
    };
    // The hundred index buffers are all made at the first draw, not one by one as indexed draws need them.
    constexpr int kIndexBuffers = 100;
    // Counted before the first draw, so the index buffers made there are part of the difference.
    const int atStart = countBuffers();
    for (int frame = 1; frame <= 1000; ++frame) {
        flat.Apply();
        SceneImmediate2D::DrawPrimitive(ScenePrimitive::TriangleFan, LeftHalf(kRed));
        SceneImmediate2D::DrawPrimitive(ScenePrimitive::TriangleStrip, LeftHalf(kRed));
        SceneImmediate2D::DrawIndexed(ScenePrimitive::TriangleList, LeftHalf(kRed), std::array<uint16_t, 3>{0, 1, 2});
        SceneImmediate_NextFrame();
        // Each frame draws three times and adds three buffers until three frames' worth exist:
        // 103, 106, 109, then 109 at frame 4 and still at frame 1000.
        if (frame <= 4 || frame == 1000) {
            EXPECT_EQ(countBuffers() - atStart, kIndexBuffers + 3 * std::min(frame, 3)) << frame;
        }
    }
}

TEST_F(SceneImmediate, BlendsByTheLastPairOfFactorsThatMeansSomething) {
    // The source is red 200 with alpha 128, over a background whose blue is 64. SrcAlpha gives 200
    // * 128 / 255 = 100, and InvSrcAlpha leaves 64 * 127 / 255 = 32 of the blue. With blending off
    // the source simply replaces the background, whatever the factors.
    const struct {
        bool enabled;
        SceneBlend source, destination;
        int red, blue;
    } cases[] = {
        {true, SceneBlend::SrcAlpha, SceneBlend::InvSrcAlpha, 100, 32},
        {true, SceneBlend::SrcAlpha, SceneBlend::One, 100, 64},
        {true, SceneBlend::One, SceneBlend::One, 200, 64},
        {true, SceneBlend::One, SceneBlend::InvSrcAlpha, 100, 32}, // Keeps the default states' mode.
        {false, SceneBlend::One, SceneBlend::One, 200, 0},
    };
    for (const auto& c : cases) {
        scene.BeginFrame();
        flat.Apply();
        SceneRenderState::Set(SceneState::BlendEnable, c.enabled);
        SceneRenderState::SetBlendFactors(c.source, c.destination);
        SceneImmediate2D::DrawPrimitive(ScenePrimitive::TriangleList, LeftHalf({200, 0, 0, 128}));
        EXPECT_TRUE(ColourIs(scene.PixelAt(10, 10), c.red, 0, c.blue)) << "case " << &c - cases;
    }
}

TEST_F(SceneImmediate, NoTextureMeansTheWhiteOne) {
    const ScopedValue white(gNullWhiteTexture, scene.MakeTexture(RgbaColour(255, 255, 255)));
    SceneRenderState::SetTexture(scene.MakeTexture(kRed));
    EXPECT_TRUE(gSceneTextureBound);
    // Null clears the bound flag but still leaves a real texture in the state key. Binding the red
    // one first shows that the white one is put there by this call.
    SceneRenderState::SetTexture(nullptr);
    EXPECT_FALSE(gSceneTextureBound);
    EXPECT_EQ(Display::GetStateKey().texture, gNullWhiteTexture);
}

} // namespace
