/*
 * Sets a gang's models and weapons from a script and checks how each command reads the gang
 * number. The gang table is static, so each test starts by filling it afresh.
 */
#include "peds/GangTable.h"
#include "support/ScriptRunner.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class GangCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        CGangTable::Init();
        CGangTable::gangs[3].weapons = {WeaponType::Unarmed, WeaponType::Unarmed}; // Init leaves the weapons.
    }

    void Run(const std::string& lines) {
        script.Start(lines);
        script.Step();
    }

    test::TempBundle bundle;
    test::TestWorld world;
    test::ScriptRunner script{bundle};
};

// 65539 is 0x10003: gang 3 in its low 16 bits, and no gang as a whole number.
TEST_F(GangCommandsTest, OnlyThePedModelsTakeTheGangFromTheLow16Bits) {
    Run("SetGangPedModels 65539 10 11 \n SetGangVehicleModel 65539 140 \n SetGangWeapons 65539 2 4");
    EXPECT_EQ(CGangTable::gangs[3].pedModels, (std::array<int32_t, 2>{10, 11}));
    // The vehicle and weapon commands use the whole 65539, which matches no gang, so gang 3 keeps
    // its car 174 and its empty hands. The ped models arrive because 65539 & 0xFFFF is 3.
    EXPECT_EQ(CGangTable::gangs[3].carModel, 174);
    EXPECT_EQ(CGangTable::gangs[3].weapons, (std::array<WeaponType, 2>{WeaponType::Unarmed, WeaponType::Unarmed}));

    // The plain number 3 shows that the same values are taken once the gang is valid.
    Run("SetGangVehicleModel 3 140 \n SetGangWeapons 3 2 4");
    EXPECT_EQ(CGangTable::gangs[3].carModel, 140);
    EXPECT_EQ(CGangTable::gangs[3].weapons, (std::array<WeaponType, 2>{WeaponType(2), WeaponType(4)}));
}

} // namespace
