/*
 * Starts a real display for most of its tests and checks shared index lists, depth surfaces,
 * clears, restarts and scratch buffers. Drawing tests ask for state, draw flat quads and read
 * pixels back, so a state request that never reaches GL shows up as a wrong colour. The fixture or
 * scene object owns the display for its scope, and calls that need GL have to stay inside that
 * scope.
 */
#include "display/Display.h"
#include "display/DrawCalls.h"
#include "display/Format.h"
#include "display/PassThrough.h"
#include "display/RenderState.h"
#include "display/RenderTarget.h"
#include "display/ScratchBuffer.h"
#include "display/Texture.h"
#include "display/gl/Gles.h"
#include "support/FlatScene.h"

#include <gmock/gmock.h>

#include <cstring>

namespace {

using namespace Display;
using test::ColourIs;
using testing::ElementsAre;

// Both first and count are in indices of two bytes each. The data comes from the buffer's CPU
// copy, so nothing is read back from GL.
std::vector<uint16_t> SharedIndices(ESharedIndices list, size_t first, size_t count) {
    const std::vector<uint8_t>& bytes = GetSharedIndexBuffer(list)->cpuCopy;
    std::vector<uint16_t> indices(count);
    EXPECT_LE((first + count) * 2, bytes.size());
    std::memcpy(indices.data(), bytes.data() + first * 2, count * 2);
    return indices;
}

TEST(DisplayDevice, SharedIndexListsReachTheLastVertex) {
    const test::DisplayFixture display;
    EXPECT_THAT(SharedIndices(ESharedIndices::Sequential, 65534, 2), ElementsAre(65534, 65535));
    // Each quad takes six indices in the pattern 0, 1, 3, 1, 2, 3. Index 98298 starts quad 16383,
    // whose first vertex is 65532, so the list ends exactly at the 16-bit limit.
    EXPECT_THAT(SharedIndices(ESharedIndices::Quads, 98298, 6), ElementsAre(65532, 65533, 65535, 65533, 65534, 65535));
    EXPECT_THAT(SharedIndices(ESharedIndices::Fan, 196599, 3), ElementsAre(0, 65534, 65535));
    // Triangle n of a strip uses vertices n to n + 2, and even triangles swap the last two to keep
    // one winding. Triangle 65533 is odd, so the last three come out in plain order.
    EXPECT_THAT(SharedIndices(ESharedIndices::Strip, 0, 6), ElementsAre(0, 2, 1, 1, 2, 3));
    EXPECT_THAT(SharedIndices(ESharedIndices::Strip, 196599, 3), ElementsAre(65533, 65534, 65535));
}

TEST(DisplayDevice, ScaledTargetIsDepthTestedAndCopiedToTheScreen) {
    test::FlatScene scene({.width = 2048, .height = 1536, .renderScale = 0.75f});
    EXPECT_EQ(GetScreenWidth(), 2048);
    EXPECT_EQ(GetScreenHeight(), 1536);
    const auto target = CreateRenderTarget({.widthScale = 1536, .heightScale = 1152, .format = EFormat::Rgba8888});
    // At scale 0.75 the back buffer's depth surface is 1536 by 1152, the size given to the colour
    // target above.
    ASSERT_TRUE(SetRenderTargetWithDepth(0, target->target, GetBackBufferDepthSurface()));

    Clear(kClearColour | kClearDepth, {0, 0, 1, 1});
    SetCullMode(ECullMode::None);
    SetDepthMode(EDepthMode::TestAndWrite);
    scene.Draw({.colour = test::kFullRed, .depth = -0.5f, .right = 0, .bottom = 0});
    // Green covers the whole top half but lies behind red and is drawn later, so red survives on
    // the left only if the depth surface is really in use. The bottom half keeps the blue clear.
    scene.Draw({.colour = test::kFullGreen, .depth = 0.5f, .bottom = 0});
    scene.BindBackBuffer();
    DrawPassThrough(target->texture, true);

    const Desktop::Picture picture = scene.Capture();
    EXPECT_TRUE(ColourIs(picture.At(1020, 760), 255, 0, 0));
    EXPECT_TRUE(ColourIs(picture.At(1028, 760), 0, 255, 0));
    EXPECT_TRUE(ColourIs(picture.At(2047, 1535), 0, 0, 255));
}

TEST(DisplayDevice, RenderScaleRemakesOnlyTheScaledDepth) {
    const test::DisplayFixture display({.width = 200, .height = 100, .renderScale = 0.75f});
    EXPECT_EQ(GetAspectRatio(), 2.0f);
    // The return value tells whether the scale changed, so asking for the current 0.75 gives
    // false.
    EXPECT_FALSE(SetRenderScale(0.75f));
    EXPECT_TRUE(SetRenderScale(0.5f));

    GLint width = 0;
    glBindRenderbuffer(GL_RENDERBUFFER, GetScaledDepthSurface()->renderbuffer);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
    EXPECT_EQ(width, 100);
    // This surface keeps its start-up size, 200 * 0.75 = 150, while the scaled one follows the new
    // scale.
    EXPECT_EQ(GetBackBufferDepthSurface()->desc.GetWidth(), 150);

    // 100 * 0.001 is less than one pixel, so the size has to be held at 1 or more.
    SetRenderScale(0.001f);
    EXPECT_EQ(GetScaledDepthSurface()->desc.GetHeight(), 1);
}

TEST(DisplayDevice, DepthModeOfBeforeAClearIsSentAgain) {
    test::FlatScene scene;
    SetDepthMode(EDepthMode::TestAndWrite);
    scene.Draw({});

    Clear(kClearColour | kClearDepth, {});
    // Repeats the mode that was asked for before the clear. Red is nearer and drawn first, so it
    // stays visible only if both the test and the writes are in force again.
    SetDepthMode(EDepthMode::TestAndWrite);
    scene.Draw({.colour = test::kFullRed, .depth = -0.5f});
    scene.Draw({.colour = test::kFullGreen, .depth = 0.5f});
    EXPECT_TRUE(ColourIs(scene.Centre(), 255, 0, 0));
}

TEST(DisplayDevice, ClearDepthWorksWithWritesOffAndKeepsTheMode) {
    test::FlatScene scene;
    SetDepthMode(EDepthMode::TestOnly);
    scene.Draw({.colour = test::kFullRed});

    // Depth 0.5 here is a depth-buffer value, while quads use -1 to 1. A quad at 0.1 becomes 0.55
    // and fails, and one at -0.1 becomes 0.45 and passes.
    ClearDepth(0.5f);
    EXPECT_TRUE(GetStateCapture());
    EXPECT_EQ(GetCurrentDepthMode(), EDepthMode::TestOnly);
    scene.Draw({.colour = test::kFullGreen, .depth = 0.1f});
    EXPECT_TRUE(ColourIs(scene.Centre(), 255, 0, 0));
    scene.Draw({.colour = test::kFullGreen, .depth = -0.1f});
    EXPECT_TRUE(ColourIs(scene.Centre(), 0, 255, 0));
}

TEST(DisplayDevice, StartsAgainAfterAShutDown) {
    for (int run = 0; run < 2; ++run) {
        test::FlatScene scene;
        scene.Draw({.colour = test::kFullGreen});
        EXPECT_TRUE(ColourIs(scene.Centre(), 0, 255, 0));
    }
    EXPECT_FALSE(IsInitialised());
}

TEST(DisplayDevice, PvrPixelTypesMapToFormats) {
    EXPECT_EQ(EFormatFromPvrPixelType(0x18, false), EFormat{65537});
    EXPECT_EQ(EFormatFromPvrPixelType(0x19, true), EFormat{65540});
    EXPECT_EQ(EFormatFromPvrPixelType(0x24, false), EFormat{65546});
    EXPECT_EQ(EFormatFromPvrPixelType(0x13, false), EFormat::None);
}

TEST(DisplayDevice, ScratchBuffersAreReusedAndGrow) {
    ScratchBuffer* first = AcquireScratchBuffer(16);
    ScratchBuffer* second = AcquireScratchBuffer(16);
    EXPECT_NE(first, second);
    ReleaseScratchBuffer(first);
    // A second release must not list the buffer as free twice. Otherwise the third request below
    // would be handed first while it is still in use.
    ReleaseScratchBuffer(first);

    // Reuse takes the released buffer even though it is too small and enlarges it in place, so the
    // pointer stays the same.
    EXPECT_EQ(AcquireScratchBuffer(1 << 20), first);
    EXPECT_GE(first->capacity, 1 << 20);
    ScratchBuffer* third = AcquireScratchBuffer(16);
    EXPECT_NE(third, first);
    for (ScratchBuffer* buffer : {first, second, third}) {
        ReleaseScratchBuffer(buffer);
    }
}

} // namespace
