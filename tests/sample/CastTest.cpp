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
        if (info == nullptr || (model >= FixedModel::FirstSpecialCharacter && model < FixedModel::FirstCar)) {
            continue;
        }
        CResourceStreamer::RequestResource(model, {ResourceFlag::Wanted});
        CResourceStreamer::LoadAllRequested(false);
        EXPECT_NE(info->GetRenderObject(), nullptr) << model;
        EXPECT_NE(info->GetColModel(), nullptr) << model;
        ++loaded;
    }
    EXPECT_GE(loaded, 38);
}

// The first aid is in a file of its own, which only the medic brings in.
TEST(SampleCast, AMedicStreamsInWithHisFirstAid) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    CResourceStreamer::RequestResource(FixedModel::Medic, {ResourceFlag::Wanted});
    CResourceStreamer::LoadAllRequested(false);
    ASSERT_NE(CModelInfoStore::Get(FixedModel::Medic)->GetRenderObject(), nullptr);
    EXPECT_NE(CAnimStore::GetGroupAssoc(AnimGroupId::Medic, AnimId::FirstAid), nullptr);
}

} // namespace
