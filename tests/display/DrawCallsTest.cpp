/*
 * Draws two quads, or the two halves of a line, through every draw call and reads one pixel on
 * each side to see which vertices were used. The same sequence runs with and without vertex arrays
 * and buffer mapping. Further tests cover ranges that do not fit their buffers, using gDrawCounter
 * to tell a refused draw from a shortened one.
 */
#include "display/DrawCalls.h"
#include "display/Display.h"
#include "support/FlatScene.h"

#include <limits>

namespace {

using namespace Display;
using test::ColourIs;
using test::FlatQuad;

/// A red quad on the left, then a green one on the right.
VertexBuffer* MakeTwoQuads(test::FlatScene& scene) {
    auto vertices = FlatQuad{.colour = test::kFullRed, .right = 0}.Vertices();
    const auto right = FlatQuad{.colour = test::kFullGreen, .left = 0}.Vertices();
    vertices.insert(vertices.end(), right.begin(), right.end());
    return scene.MakeVertices(EVertexFormat::Immediate3D, vertices);
}

void DrawEveryPrimitive(const test::DisplayOptions& options) {
    test::FlatScene scene(options);
    VertexBuffer* quads = MakeTwoQuads(scene);
    // Takes the expected red value on the left and green value on the right, then clears so that
    // the next draw starts from black.
    const auto expectOnly = [&scene](int left, int right) {
        EXPECT_TRUE(ColourIs(scene.PixelAt(8, 32), left, 0, 0));
        EXPECT_TRUE(ColourIs(scene.PixelAt(56, 32), 0, right, 0));
        Clear(kClearColour, {});
    };

    DrawQuads(quads, 4, 4);
    expectOnly(0, 255);
    DrawIndexedTriangles(quads, GetSharedIndexBuffer(ESharedIndices::Fan), 4, 2, 0);
    expectOnly(255, 0);
    // Starts at index 3, which skips the red triangle 0, 1, 3 and draws 4, 5, 6 of the green quad.
    DrawIndexedTriangles(quads, scene.MakeIndices({0, 1, 3, 4, 5, 6}), 8, 1, 3);
    expectOnly(0, 255);

    // The centre of pixel row 32 out of 64: 1 - 32.5 / 32 = -1/64. A line on the edge between two
    // rows could land in either.
    const float y = -1.0f / 64.0f;
    VertexBuffer* line =
        scene.MakeVertices<test::EffectVertex>(EVertexFormat::Immediate3D, {{-1, y, 0, 0, 0, test::kFullRed},
                                                                            {0, y, 0, 0, 0, test::kFullRed},
                                                                            {0, y, 0, 0, 0, test::kFullGreen},
                                                                            {1, y, 0, 0, 0, test::kFullGreen}});
    DrawLineStrip(line, 4);
    expectOnly(255, 255);
    DrawIndexedLines(line, scene.MakeIndices({2, 3}), 2);
    expectOnly(0, 255);
}

TEST(DrawCalls, EveryPrimitiveWithVertexArrays) {
    DrawEveryPrimitive({});
}

TEST(DrawCalls, EveryPrimitiveWithoutVertexArrays) {
    DrawEveryPrimitive({.hiddenExtensions = {GLExtension::VertexArrayObject, GLExtension::MapBuffer}});
}

TEST(DrawCalls, RangesOutsideTheBuffersAreCutOrRefused) {
    test::FlatScene scene;
    VertexBuffer* quads = MakeTwoQuads(scene);
    IndexBuffer* indices = scene.MakeIndices({0, 1, 2});
    constexpr int32_t kHuge = std::numeric_limits<int32_t>::max();

    // None of these may draw: too few vertices for a quad, a start at or past the end, a negative
    // start, a sum that overflows int32_t, a null buffer, a single line vertex, and index ranges
    // outside the three indices.
    DrawQuads(quads, 3, 0);
    DrawQuads(quads, 4, 8);
    DrawQuads(quads, 8, -4);
    DrawQuads(quads, kHuge, kHuge);
    DrawQuads(nullptr, 4, 0);
    DrawLineStrip(quads, 1);
    DrawIndexedTriangles(quads, indices, 8, 1, 3);
    DrawIndexedTriangles(quads, indices, 8, 1, -1);
    DrawIndexedTriangles(quads, nullptr, 8, 1, 0);
    EXPECT_EQ(gDrawCounter, 0);

    // A count that is too large is cut to what the buffer holds: four vertices remain after the
    // fourth, and three indices make one triangle. Green therefore fills the right, while red
    // covers only the lower part of its quad.
    DrawQuads(quads, 70000, 4);
    DrawIndexedTriangles(quads, indices, 8, kHuge, 0);
    EXPECT_EQ(gDrawCounter, 2);
    EXPECT_TRUE(ColourIs(scene.PixelAt(28, 60), 255, 0, 0));
    EXPECT_TRUE(ColourIs(scene.PixelAt(4, 4), 0, 0, 0));
    EXPECT_TRUE(ColourIs(scene.PixelAt(56, 32), 0, 255, 0));
}

TEST(DrawCalls, CounterRestartsAtTheFiveHundredthDraw) {
    test::FlatScene scene;
    gDrawCounter = 498;
    scene.Draw({});
    EXPECT_EQ(gDrawCounter, 499);
    scene.Draw({});
    EXPECT_EQ(gDrawCounter, 0);
}

} // namespace
