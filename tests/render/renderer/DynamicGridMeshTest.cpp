#include "render/renderer/DynamicGridMesh.h"

#include "base/ScopedValue.h"
#include "effects/sky/SkyBackground.h"
#include "render/scene/SceneCamera.h"
#include "render/world/WorldRender.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

using test::SceneFixture;

constexpr int32_t kSide = 3; ///< Vertices a side: four cells, so that the rows have ends to skip.

/// A 2 x 2 square upright in the plane y = 0, centred on the origin, that a camera looking north sees whole.
void MakeSquare(cDynamicGridMesh& mesh) {
    mesh.BeginEdit();
    for (int32_t row = 0; row < kSide; ++row) {
        for (int32_t column = 0; column < kSide; ++column) {
            // The cursor counts vertices row by row, so row 0 reaches them all.
            mesh.SetCursor(0, column + row * kSide);
            mesh.SetPosition({static_cast<float>(column - 1), 0.0f, 0.0f});
            mesh.SetPositionComponent(2, static_cast<float>(row - 1));
            mesh.SetPositionComponent(3, 20.0f); // w is not drawn.
            mesh.SetTexCoord({0.0f, 0.0f});
        }
    }
    mesh.EndEdit();
    mesh.SetBounds({-1.0f, -0.1f, -1.0f}, {1.0f, 0.1f, 1.0f});
}

TEST(DynamicGridMesh, DrawsEveryCellOfEachQueuedCopyAndDropsThoseBeyondItsCapacity) {
    SceneFixture scene({.width = 128, .height = 128});
    const ScopedValue upper(CSkyBackground::upperColour, RgbaColour(255, 255, 255));
    const ScopedValue lower(CSkyBackground::lowerColour, RgbaColour(255, 255, 255));
    cDynamicGridMesh mesh(kSide, kSide, 2, false);
    MakeSquare(mesh);

    scene.BeginFrame();
    const ScopedValue worldView(gWorldViewMatrix, gSceneViewMatrix);
    EXPECT_TRUE(mesh.QueueInstance(CMatrix::Translation({-5.0f, 0.0f, 0.0f})));
    EXPECT_TRUE(mesh.QueueInstance(CMatrix::Translation({5.0f, 0.0f, 0.0f})));
    // Seen, but the mesh has room for two copies only.
    EXPECT_TRUE(mesh.QueueInstance(CMatrix::Translation({0.0f, 0.0f, 0.0f})));
    EXPECT_FALSE(mesh.QueueInstance(CMatrix::Translation({0.0f, -50.0f, 0.0f})));
    EXPECT_EQ(mesh.GetQueuedTriangleCount(), 16u);
    mesh.Draw();
    EXPECT_EQ(mesh.GetQueuedTriangleCount(), 0u);

    for (const float copy : {-5.0f, 5.0f}) {
        for (const float x : {-0.5f, 0.5f}) {
            for (const float z : {-0.5f, 0.5f}) {
                EXPECT_TRUE(scene.IsCovered({copy + x, 0.0f, z})) << copy + x << ", " << z;
            }
        }
        // A triangle from the end of one row to the start of the next would leave a cell empty; none joins two copies.
        EXPECT_FALSE(scene.IsCovered({copy + 1.5f, 0.0f, 0.0f}));
        EXPECT_FALSE(scene.IsCovered({copy - 1.5f, 0.0f, 0.0f}));
    }
    EXPECT_FALSE(scene.IsCovered({0.0f, 0.0f, 0.0f}));
}

} // namespace
