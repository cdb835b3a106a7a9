#include "base/ScopedValue.h"
#include "host/LevelState.h"
#include "render/renderer/OccluderSet.h"
#include "render/renderer/Renderer.h"
#include "render/scene/SceneCamera.h"
#include "render/scene/SceneFrame.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "support/CameraFixture.h"
#include "support/ModelFixture.h"
#include "world/Dummy.h"

#include <algorithm>

namespace {

using NearbyProps = test::CameraFixture;

bool Holds(std::span<CEntity* const> list, const CEntity* entity) {
    return std::ranges::find(list, entity) != list.end();
}

/// A prop in view is listed to be drawn. One beside the camera is not drawn, but while it is within 30 units it is
/// kept with the nearby ones, whose before-draw step still runs.
TEST_F(NearbyProps, APropBesideTheCameraIsNotDrawnButKeptWhileNear) {
    Step(30);
    const ScopedValue camera(gSceneCamera, lens);
    COccluderSet::Init();
    const int model = world.AddModel(sample::CollisionShape().AddBox({-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 1.0f}));
    CSimpleModelInfo& info = *CModelInfoStore::GetSimple(model);
    info.SetLodDistances(150.0f, 0.0f, 0.0f);
    info.numElements = 1;
    info.SetLodElement(0, test::NewElement());
    info.alpha = 255;

    const CVector eye = gCamera.GetPosition();
    const auto place = [model](const CVector& at) {
        CDummy* prop = test::TestWorld::Place(new CDummy, model, at);
        prop->CreateInstance();
        return prop;
    };
    const CDummy* ahead = place(eye + CVector(0.0f, 25.0f, -eye.z));
    const CDummy* beside = place(eye + CVector(20.0f, 0.0f, -eye.z));
    const CDummy* fartherBeside = place(eye + CVector(35.0f, 0.0f, -eye.z));

    CRenderer::ClearVisibleLists();
    ASSERT_TRUE(lens->BeginUpdate()); // The view that the tests of what is on screen use.
    CRenderer::ConstructRenderList();
    lens->EndUpdate();
    EXPECT_TRUE(Holds(CRenderer::visibleList.Items(), ahead));
    EXPECT_FALSE(Holds(CRenderer::visibleList.Items(), beside));
    EXPECT_TRUE(Holds(CRenderer::nearbyList.Items(), beside));
    EXPECT_FALSE(Holds(CRenderer::visibleList.Items(), fartherBeside));
    EXPECT_FALSE(Holds(CRenderer::nearbyList.Items(), fartherBeside));
    EXPECT_TRUE(beside->flags.Test(EntityFlag::OffScreen));
    CRenderer::ClearVisibleLists();
}

/// A prop that comes into view fades in by 16 a frame through the sorted list, then takes the element of its distance.
TEST_F(NearbyProps, APropFadesInAndChangesDetailAtItsDistances) {
    Step(30);
    const ScopedValue camera(gSceneCamera, lens);
    COccluderSet::Init();
    const int model = world.AddModel(sample::CollisionShape().AddBox({-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 1.0f}));
    CSimpleModelInfo& info = *CModelInfoStore::GetSimple(model);
    info.SetLodDistances(30.0f, 150.0f, 0.0f);
    info.numElements = 2;
    SceneElement* near = test::NewElement();
    SceneElement* far = test::NewElement();
    info.SetLodElement(0, near);
    info.SetLodElement(1, far);
    info.alpha = 0;

    const CVector eye = gCamera.GetPosition();
    CDummy* prop = test::TestWorld::Place(new CDummy, model, eye + CVector(0.0f, 25.0f, -eye.z));
    const auto scan = [this] {
        CRenderer::ClearVisibleLists();
        EXPECT_TRUE(lens->BeginUpdate());
        CRenderer::ConstructRenderList();
        lens->EndUpdate();
    };
    for (int frame = 1; frame <= 15; ++frame) {
        scan();
        ASSERT_EQ(info.alpha, 16 * frame);
        EXPECT_TRUE(prop->flags.Test(EntityFlag::Fading));
        EXPECT_TRUE(CRenderer::visibleList.Items().empty()) << "drawn from the sorted list while it fades";
    }
    scan();
    EXPECT_EQ(info.alpha, 255);
    EXPECT_EQ(CRenderer::visibleList.Items().size(), 1u);
    EXPECT_EQ(prop->GetElement()->GetGeometry(), near->GetGeometry());

    // Draw distances are scaled by the camera's detail multiplier.
    prop->SetPosition(eye + CVector(0.0f, info.GetLodDistance(0) + 5.0f, -eye.z));
    scan();
    EXPECT_EQ(prop->GetElement()->GetGeometry(), far->GetGeometry());
    EXPECT_EQ(prop->GetElement()->GetMeshSet(), far->GetMeshSet());
    CRenderer::ClearVisibleLists();
}

} // namespace
