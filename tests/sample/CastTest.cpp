/*
 * Streams sample models into a running game through CResourceStreamer and checks what arrives: a
 * render object and collision for people and cars, and for three models the animation group that
 * comes with them. Both tests request one model at a time and load it at once, so a failure names
 * the model at fault.
 */
#include "streaming/ResourceStreamer.h"
#include "streaming/anim/AnimIds.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(SampleCastThread, EveryPersonAndCarLoadsWithItsCollision) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    int loaded = 0;
    for (int model = FixedModel::Player; model <= FixedModel::LastCar; ++model) {
        CBaseModelInfo* info = CModelInfoStore::Get(model);
        // Skips ids without model info and the special characters, from FirstSpecialCharacter up
        // to but not including FirstCar.
        if (info == nullptr || (model >= FixedModel::FirstSpecialCharacter && model < FixedModel::FirstCar)) {
            continue;
        }
        CResourceStreamer::RequestResource(model, {ResourceFlag::Wanted});
        // The request alone only queues the model; the checks below need it loaded by now.
        CResourceStreamer::LoadAllRequested(false);
        EXPECT_NE(info->GetRenderObject(), nullptr) << model;
        EXPECT_NE(info->GetColModel(), nullptr) << model;
        ++loaded;
    }
    // Without this floor the test would pass even if nearly every id were skipped above.
    EXPECT_GE(loaded, 38);
}

// Some animations are in files of their own, which only their models bring in.
TEST(SampleCast, TheMedicAndTheBikesStreamInWithTheirOwnAnimations) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    const struct {
        int model;
        AnimGroupId group;
        AnimId anim;
    } cases[] = {
        {FixedModel::Medic, AnimGroupId::Medic, AnimId::FirstAid},
        {FixedModel::SportBike, AnimGroupId::BikeStandard, AnimId::BikeJumpOnRight},
        {FixedModel::ScooterA, AnimGroupId::BikeScooter, AnimId::BikeJumpOnRight},
    };
    for (const auto& c : cases) {
        CResourceStreamer::RequestResource(c.model, {ResourceFlag::Wanted});
        CResourceStreamer::LoadAllRequested(false);
        ASSERT_NE(CModelInfoStore::Get(c.model)->GetRenderObject(), nullptr) << c.model;
        EXPECT_NE(CAnimStore::GetGroupAssoc(c.group, c.anim), nullptr) << c.model;
    }
}

} // namespace
