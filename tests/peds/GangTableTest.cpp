/*
 * Checks the gang table: its starting models, how it treats numbers and ped types that are not
 * gangs, and how one of a gang's two ped models is drawn. The table is static and outlives a test,
 * so each test starts with Init. Init does not cover everything: weapons survive it, and the
 * attack flags are cleared by hand where they are read.
 */
#include "peds/GangTable.h"
#include "base/Random.h"

#include <gtest/gtest.h>

namespace {

TEST(GangTable, StartsWithTheGangsOwnModelsAndANewGameResetsThemButNotTheWeapons) {
    CGangTable::Init();
    EXPECT_EQ(CGangTable::gangs[0].pedModels, (std::array<int32_t, 2>{79, 80}));
    EXPECT_EQ(CGangTable::gangs[0].carModel, 172);
    EXPECT_EQ(CGangTable::gangs[8].pedModels, (std::array<int32_t, 2>{95, 96}));
    EXPECT_EQ(CGangTable::gangs[8].carModel, 190);

    CGangTable::SetPedModels(3, 10, 11);
    CGangTable::SetCarModel(3, 140);
    CGangTable::SetWeapons(3, WeaponType::Uzi, WeaponType::BaseballBat);
    CGangTable::Init();
    EXPECT_EQ(CGangTable::gangs[3].pedModels, (std::array<int32_t, 2>{85, 86}));
    EXPECT_EQ(CGangTable::gangs[3].carModel, 174);
    EXPECT_EQ(CGangTable::gangs[3].weapons, (std::array{WeaponType::Uzi, WeaponType::BaseballBat}));
}

TEST(GangTable, NumbersOutsideTheGangsChangeNothing) {
    CGangTable::Init();
    const auto before = CGangTable::gangs;
    // The gangs are 0 to 8, so -1 and 9 sit right at the two edges and 200 lies far beyond.
    for (const int gang : {-1, 9, 200}) {
        CGangTable::SetPedModels(gang, 1, 2);
        CGangTable::SetCarModel(gang, 140);
        CGangTable::SetWeapons(gang, WeaponType::Uzi, WeaponType::Uzi);
        EXPECT_EQ(CGangTable::PickPedModel(gang), -1);
    }
    for (size_t gang = 0; gang < before.size(); ++gang) {
        EXPECT_EQ(CGangTable::gangs[gang].pedModels, before[gang].pedModels);
        EXPECT_EQ(CGangTable::gangs[gang].carModel, before[gang].carModel);
        EXPECT_EQ(CGangTable::gangs[gang].weapons, before[gang].weapons);
    }

    CGangTable::attacksPlayer = {};
    for (const ePedType type : {ePedType::Cop, ePedType::Emergency}) {
        CGangTable::SetAttacksPlayer(type, true);
        EXPECT_FALSE(CGangTable::AttacksPlayer(type));
    }
    // The whole array is compared, so a flag written to some gang's place by a type that is no
    // gang would show up too.
    EXPECT_EQ(CGangTable::attacksPlayer, (std::array<uint8_t, kNumGangs>{}));
    CGangTable::SetAttacksPlayer(ePedType::Gang9, true);
    EXPECT_TRUE(CGangTable::AttacksPlayer(ePedType::Gang9));
    EXPECT_FALSE(CGangTable::AttacksPlayer(ePedType::Gang8));
    CGangTable::SetAttacksPlayer(ePedType::Gang9, false);
    EXPECT_FALSE(CGangTable::AttacksPlayer(ePedType::Gang9));
}

TEST(GangTable, EitherModelIsPickedByTheHighBitOfADraw) {
    CGangTable::Init();
    std::array<int, 2> picked{};
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        cMersenneTwister::Seed(seed);
        const bool second = Random_Next() >= (1 << 30);
        // The same seed again makes PickPedModel draw the very number that was just compared with
        // 1 << 30: below it gives 83, from it upwards 84.
        cMersenneTwister::Seed(seed);
        EXPECT_EQ(CGangTable::PickPedModel(2), second ? 84 : 83);
        ++picked[second ? 1 : 0];
    }
    EXPECT_GT(picked[0], 0);
    EXPECT_GT(picked[1], 0);

    CGangTable::gangs[2].modelChoice = 0;
    EXPECT_EQ(CGangTable::PickPedModel(2), 83);
    // Undoes the forced choice, which would otherwise stay in the shared table.
    CGangTable::gangs[2].modelChoice = CGang::kEitherModel;
}

} // namespace
