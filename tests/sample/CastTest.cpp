#include "streaming/ResourceStreamer.h"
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

} // namespace
