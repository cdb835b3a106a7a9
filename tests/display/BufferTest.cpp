/*
 * Fills vertex and index buffers with quads, draws them and reads pixels back to see which bytes
 * took effect. The Buffers tests run with the full driver and again without buffer mapping or
 * vertex array objects, and each run must give the same pictures. The last test compares vertex
 * layouts with fixed numbers and draws nothing.
 */
#include "display/DrawCalls.h"
#include "display/IndexBuffer.h"
#include "display/VertexBuffer.h"
#include "display/gl/Gles.h"
#include "support/GlLayerTest.h"

#include <cstring>

namespace {

using namespace Display;

// Four vertices of 16 bytes, so a second quad starts at vertex 4.
constexpr int32_t kQuadBytes = 64;

enum class Driver { Full, WithoutMapping, WithoutVertexArrays };

class Buffers : public test::GlLayerTest, public testing::WithParamInterface<Driver> {
protected:
    Buffers() {
        if (GetParam() != Driver::Full) {
            RestartWithout(
                {GetParam() == Driver::WithoutMapping ? GLExtension::MapBufferRange : GLExtension::VertexArrayObject});
        }
        // Comes after the restart so that it clears what the test will draw into.
        Clear();
    }
};

TEST_P(Buffers, ALockWritesItsRangeAndNoOther) {
    VertexBuffer* buffer = CreateVertexBuffer(2 * kQuadBytes, EVertexFormat::PostProcess, kUsageDynamic);
    WriteStripe(buffer->Lock(0, 0), -1.0f, -0.5f);
    buffer->Unlock(kQuadBytes);
    WriteStripe(buffer->Lock(kQuadBytes, kQuadBytes), 0.5f, 1.0f);
    // More than the 64 bytes locked, yet the quad must arrive whole and the unlock must not fail.
    buffer->Unlock(1000);

    DrawFilled(buffer, kRed);
    EXPECT_EQ(PixelAtX(-0.75f), kRed);
    EXPECT_EQ(PixelAtX(0.75f), kBlack);
    DrawQuads(buffer, 4, 4);
    EXPECT_EQ(PixelAtX(0.75f), kRed);
    EXPECT_EQ(PixelAtX(0.0f), kBlack);

    // 64 + 65 = 129 bytes would pass the end at 128. A refused lock must also leave the buffer
    // unlocked.
    EXPECT_EQ(buffer->Lock(kQuadBytes, kQuadBytes + 1), nullptr);
    EXPECT_EQ(buffer->Lock(-4, 8), nullptr);
    EXPECT_FALSE(buffer->locked);
    buffer->Unlock(kWholeLock);
    DestroyVertexBuffer(buffer);
}

TEST_P(Buffers, IndicesAreWrittenFromTheStartOfTheLock) {
    VertexBuffer* vertices = CreateVertexBuffer(2 * kQuadBytes, EVertexFormat::PostProcess, kUsageStatic);
    WriteStripe(vertices->Lock(kQuadBytes, 0), 0.0f, 1.0f);
    vertices->Unlock(kWholeLock);
    IndexBuffer* indices = CreateIndexBuffer(24, kUsageStatic);
    const uint16_t secondQuad[] = {4, 5, 6, 4, 6, 7};
    // 14 + 12 = 26 is past the 24 bytes of the buffer, while the next lock ends exactly at 24.
    EXPECT_EQ(indices->Lock(14, sizeof secondQuad), nullptr);
    std::memcpy(indices->Lock(12, sizeof secondQuad), secondQuad, sizeof secondQuad);
    indices->Unlock(kWholeLock);

    DrawFilled(vertices, kGreen);
    EXPECT_EQ(PixelAtX(0.5f), kBlack) << "a new vertex buffer holds zeros";
    // Two triangles from index 6 on, which is byte 12, where the second quad's indices were
    // written.
    DrawIndexedTriangles(vertices, indices, 8, 2, 6);
    EXPECT_EQ(PixelAtX(0.5f), kGreen);
    DestroyIndexBuffer(indices);
    DestroyVertexBuffer(vertices);
}

TEST_P(Buffers, ARingAlternatesAndEachBufferKeepsItsOwnPointers) {
    VertexBufferRing ring;
    ring.Init(kQuadBytes, EVertexFormat::PostProcess, kUsageDynamic);
    std::vector<VertexBuffer*> used;
    for (const float left : {-1.0f, -0.5f, 0.0f}) {
        WriteStripe(ring.Lock(0, 0), left, left + 0.5f);
        ring.Unlock(kWholeLock);
        used.push_back(ring.GetCurrent());
        DrawFilled(ring.GetCurrent(), kBlue);
        EXPECT_EQ(PixelAtX(left + 0.25f), kBlue);
        EXPECT_EQ(PixelAtX(left + 0.75f), kBlack);
    }
    EXPECT_NE(used[0], used[1]);
    // The ring holds two buffers, so the third lock comes back to the first.
    EXPECT_EQ(used[0], used[2]);

    ring.Init(kQuadBytes, EVertexFormat::PostProcess, kUsageStatic);
    EXPECT_NE(ring.Lock(0, 0), nullptr);
    ring.Unlock(0);
    // A static ring can be filled once, and the first lock counts even though it was released with
    // 0 bytes.
    EXPECT_EQ(ring.Lock(0, 0), nullptr);
}

TEST_P(Buffers, AQueuedBufferDrawsOnlyAfterItsUpload) {
    std::vector<uint8_t> contents(kQuadBytes);
    WriteStripe(contents.data(), -1.0f, 1.0f);
    auto* buffer = new VertexBuffer;
    buffer->Init(kQuadBytes, EVertexFormat::PostProcess, kUsageStatic);
    buffer->UploadStatic(std::move(contents));

    DrawFilled(buffer, kRed);
    // The contents are only queued so far; PumpFrame carries out the upload.
    EXPECT_EQ(PixelAtX(0.0f), kBlack);
    PumpFrame();
    DrawFilled(buffer, kRed);
    EXPECT_EQ(PixelAtX(0.0f), kRed);
    DestroyVertexBuffer(buffer);
}

INSTANTIATE_TEST_SUITE_P(Drivers, Buffers,
                         testing::Values(Driver::Full, Driver::WithoutMapping, Driver::WithoutVertexArrays));

TEST(VertexFormat, LayoutsAreTightlyPacked) {
    // Pairs of format number and bytes per vertex; a stride of 0 stands for a number without a
    // layout.
    const std::pair<int32_t, int32_t> strides[] = {{0, 16},  {6, 52},  {18, 16}, {23, 0},  {27, 32}, {30, 12}, {32, 16},
                                                   {33, 24}, {36, 28}, {39, 24}, {46, 20}, {47, 0},  {-1, 0}};
    for (const auto& [format, stride] : strides) {
        EXPECT_EQ(GetVertexStride(static_cast<EVertexFormat>(format)), stride) << format;
    }

    const std::vector<VertexAttribute> skinned = BuildVertexLayout(EVertexFormat::ModelSkinned);
    ASSERT_EQ(skinned.size(), 5u);
    EXPECT_EQ(skinned[4].kind, EVertexAttribute::TexCoord2);
    EXPECT_EQ(skinned[4].type, GLenum{GL_UNSIGNED_SHORT});
    EXPECT_EQ(skinned[4].offset, 24);
    EXPECT_EQ(skinned[4].stride, 32);
    EXPECT_TRUE(BuildVertexLayout(EVertexFormat::None).empty());
}

} // namespace
