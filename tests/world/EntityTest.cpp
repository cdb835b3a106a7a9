/*
 * Checks that an entity's own placement, its bounds and the frame it is drawn with agree where
 * they should and differ where they must. Setting a model can create an instance, which holds a
 * reference on the model and takes its placement from the entity; world steps then fade it and
 * BeforeDraw tilts it. The swaying tests compare the drawn frame with the entity's own matrix.
 */
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/ScopedValue.h"
#include "effects/sky/WeatherCycle.h"
#include "render/scene/SceneFrame.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using sample::CollisionShape;

class Entity : public testing::Test {
protected:
    /// A model that has an element, so that entities get an instance.
    int AddLoadedModel(std::string_view name = {}) {
        // The half-sizes 1, 2 and 3 differ, so a mixed-up axis shows in the expected bounds.
        const int model = world.AddModel(CollisionShape().AddBox({-1, -2, -3}, {1, 2, 3}), name);
        SceneElement* element = SceneElement::Create();
        element->SetFrame(SceneFrame::Create());
        CSimpleModelInfo* info = CModelInfoStore::GetSimple(model);
        info->numElements = 1;
        info->SetLodElement(0, element);
        return model;
    }

    test::TestWorld world;
};

} // namespace

TEST_F(Entity, BoundsFollowThePlacementAndSurviveAMissingModel) {
    CBuilding building;
    building.SetPosition({10, 20, 0});
    // Nothing is registered under this index, so the bounds shrink to the position itself instead
    // of reading a missing collision model.
    building.SetModelIndex(4000);
    EXPECT_EQ(building.Bounds2D(), CRect2D(10, 20, 10, 20));
    // The larger X and Y come first and the point lies on the edges, so corners may come in either
    // order and the edges count as inside.
    EXPECT_TRUE(building.InsideBox(10, 30, 0, 0, 20, 0));
    EXPECT_FALSE(building.InsideRect(11, 0, 30, 30));

    building.SetModelIndexNoInstance(AddLoadedModel());
    building.SetHeading(kQuarterPi);
    // At 45 degrees the half-width 1 and half-length 2 project to (1 + 2) / sqrt(2), about 2.121,
    // on each axis. That puts right at 12.121 and top at 17.879: top is the smaller Y.
    EXPECT_NEAR(building.Bounds2D().right, 10 + 3 / std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(building.Bounds2D().top, 20 - 3 / std::sqrt(2.0f), 1e-4f);
    EXPECT_EQ(building.HeightAboveBase(), 3);
}

TEST_F(Entity, AnInstanceCarriesThePlacementAndOneModelReference) {
    const int model = AddLoadedModel();
    const CBaseModelInfo& info = *CModelInfoStore::Get(model);
    auto* dummy = new CDummy;
    dummy->SetPosition({1, 2, 3});
    dummy->SetModelIndex(model);
    ASSERT_NE(dummy->GetElement(), nullptr);
    EXPECT_EQ(dummy->GetElement()->GetFrame()->GetWorldMatrix().position, CVector(1, 2, 3));
    EXPECT_EQ(info.refCount, 1);

    // The heir keeps its own placement and hands it to the frame.
    auto* heir = new CDummy;
    heir->SetPosition({4, 5, 6});
    heir->SetModelIndexNoInstance(model);
    // The instance is handed over before the old owner lets go of it, so deleting the dummy does
    // not destroy it. The model reference moves along: the count is still 1 afterwards and drops
    // to 0 only with the heir.
    heir->AttachRenderObject(dummy->renderObject);
    dummy->DetachRenderObject();
    delete dummy;
    EXPECT_EQ(heir->GetPosition(), CVector(4, 5, 6));
    EXPECT_EQ(heir->GetElement()->GetFrame()->localMatrix.position, CVector(4, 5, 6));
    heir->SetPosition({7, 8, 9});
    heir->UpdateRenderFrame();
    EXPECT_EQ(heir->GetElement()->GetFrame()->GetWorldMatrix().position, CVector(7, 8, 9));
    EXPECT_EQ(info.refCount, 1);
    delete heir;
    EXPECT_EQ(info.refCount, 0);
}

TEST_F(Entity, FramesFadeDummiesInAndOutButNotBuildings) {
    const int model = AddLoadedModel();
    CEntity* dummy = world.Place(new CDummy, model, {20, 20, 0});
    CEntity* building = world.Place(new CBuilding, model, {20, 20, 0});
    for (CEntity* entity : {dummy, building}) {
        entity->CreateInstance();
        entity->GetElement()->alpha = 200;
    }
    world.Step();
    // Fading in adds 32 a step: 200 becomes 232, and the next step would give 264 but stops at
    // 255.
    EXPECT_EQ(dummy->GetElement()->alpha, 232);
    world.Step();
    EXPECT_EQ(dummy->GetElement()->alpha, 255);
    EXPECT_EQ(building->GetElement()->alpha, 200);

    // A sector that was found empty is visited again once something enters it.
    CWorldGrid::RemoveEntity(dummy);
    world.Step();
    CWorldGrid::AddEntity(dummy);
    dummy->flags.Set(EntityFlag::Fading);
    // Fading out takes 16 a step: 255 - 15 x 16 leaves 15, and the sixteenth step stops at 0
    // instead of going to -1.
    world.Step(15);
    EXPECT_EQ(dummy->GetElement()->alpha, 15);
    world.Step();
    EXPECT_EQ(dummy->GetElement()->alpha, 0);
}

TEST_F(Entity, ATreeSwaysWhereItIsDrawnButNotWhereItCollides) {
    CBuilding tree;
    tree.SetModelIndex(AddLoadedModel("veg_treenew06"));
    tree.randomSeed = 2048;
    const ScopedValue gale(CWeatherCycle::wind, 1.0f);
    tree.BeforeDraw();
    // Half-way between the first two gusts, 1 and 0.5.
    EXPECT_FLOAT_EQ(tree.GetElement()->GetFrame()->GetWorldMatrix().at.x, -0.015f * 1.75f);
    // The tilt goes into the render frame alone. The entity's own matrix stays upright, and with
    // it the shape that others collide with.
    EXPECT_EQ(tree.GetUp(), CVector(0, 0, 1));

    // The tree's instance goes before the model changes. The plain model must then clear the sway
    // flags, or the building would go on moving like a tree.
    tree.DestroyInstance();
    tree.SetModelIndex(AddLoadedModel());
    EXPECT_FALSE(tree.flags.TestAny({EntityFlag::SwaysInWind, EntityFlag::HasPreDrawEffects}));
    EXPECT_TRUE(tree.flags.Test(EntityFlag::DrawSorted));
}

TEST_F(Entity, ALightWindRocksEachTreeOnAPhaseOfItsOwnAndNotOfItsSeed) {
    CBuilding tree;
    tree.SetModelIndex(AddLoadedModel("veg_treenew06"));
    // The clock is set so that the tree stands a quarter turn into its rocking, where the sine is all but 1.
    const auto address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(static_cast<CEntity*>(&tree)));
    // The phase is the clock plus the entity's address. The unsigned subtraction may wrap, but
    // adding the address back still gives 1024, a quarter of a 4096 cycle.
    const ScopedValue time(CFrameTimer::gameTime, 1024u - address);
    struct Case {
        float wind;
        float lean;
    };
    for (const Case& weather : {Case{0.3f, -0.008f}, Case{0.1f, -0.005f}}) {
        const ScopedValue wind(CWeatherCycle::wind, weather.wind);
        // Both seeds must give the same lean, which shows that the seed plays no part in a light
        // wind.
        for (const uint16_t seed : {0, 2048}) {
            tree.randomSeed = seed;
            tree.BeforeDraw();
            const CVector& up = tree.GetElement()->GetFrame()->GetWorldMatrix().at;
            EXPECT_NEAR(up.x, weather.lean, 1e-6f) << weather.wind << " " << seed;
            EXPECT_NEAR(up.y, weather.lean, 1e-6f);
        }
    }
}
