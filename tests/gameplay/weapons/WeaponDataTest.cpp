/*
 * Writes small weapon files into a temporary bundle, loads them with CWeaponData::Load and checks
 * the entries that result. The tests cover the conversion of animation frames to seconds and
 * milliseconds, the lines that are skipped, and the weapon type stamped on each model. Models must
 * be registered before the load, because reading a line may stamp the model it names.
 */
#include "gameplay/weapons/WeaponData.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "support/LogCapture.h"
#include "support/TempBundle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kPistolModel = 274;
constexpr int kPlainModel = 500; ///< A simple model of no weapon.

/// One line of the weapon file; the animation frames and the last columns vary.
std::string Line(const std::string& name, const std::string& loop, const std::string& model = "-1",
                 const std::string& tail = "8000 3") {
    // The loop text holds start, end and shot frame for each of two animations. The fixed interval
    // of 777 differs from what the test loops would give, so a test can tell whether the column or
    // the loop was used. The tail holds the flags and the slot.
    return name + " INSTANT_HIT 30.0 777 1100 12 25 0 0 0 0 0.3 0.0 0.05 colt45 " + loop + " 25 " + model + " -1 " +
           tail + "\n";
}

// Registers three weapon models and a plain one before each test. Afterwards it replaces the
// loaded table with a static one and shuts the model store down.
class WeaponDataFile : public testing::Test {
protected:
    WeaponDataFile() {
        CModelInfoStore::Init();
        CModelInfoStore::AddWeaponModel(kPistolModel);
        CModelInfoStore::AddWeaponModel(FixedModel::Detonator);
        CModelInfoStore::AddWeaponModel(FixedModel::PhotoCamera);
        CModelInfoStore::AddSimpleModel(kPlainModel);
    }
    ~WeaponDataFile() override {
        static WeaponTables fresh;
        CWeaponData::Load(&fresh);
        CModelInfoStore::Shutdown();
    }

    // Follows the pointer from GetWeapon without a check, so it suits registered weapon models; a
    // plain model gives null there.
    static WeaponType StampOf(int model) { return CModelInfoStore::GetWeapon(model)->GetWeaponType(); }

    test::TempBundle bundle;
    LogCapture log;
};

} // namespace

TEST_F(WeaponDataFile, ReadsTimesInFramesAndTakesTheIntervalFromTheFireLoop) {
    // The comment line and the blank line ahead of the first weapon must not stop the reading.
    bundle.WriteText("Data/WEAPON.DAT", "  # a comment after blanks\n\n" + Line("Colt45", "10 20 10 5 12 5") +
                                            Line("Shotgun", "10 20 11 5 12 6", "-1", "8000 4") +
                                            Line("Python", "0 98 1 0 98 1"));
    bundle.WriteText("Data/WEAPON_MULTI.DAT", Line("RocketLauncher", "0 98 1 0 98 1", "-1", "0 7"));
    CWeaponData::Load();

    const CWeaponDataEntry& pistol = CWeaponData::Get(WeaponType::Colt45);
    // Frames run at 30 a second, so start frame 10 becomes 10 / 30 = 0.33333 seconds.
    EXPECT_NEAR(pistol.animLoopStart, 0.33333f, 1e-5f);
    // A shot moment on the loop start moves a thousandth of a second past it.
    EXPECT_NEAR(pistol.animFireTime, 0.33433f, 1e-5f);
    // Shot frame 5 of the second animation also equals its start frame, so it gets the same extra
    // thousandth.
    EXPECT_NEAR(pistol.anim2FireTime, 5 / 30.0f + 0.001f, 1e-5f);
    EXPECT_EQ(pistol.firingInterval, 300); // (20 - 10) frames of 30 ms.
    EXPECT_EQ(pistol.fireOffset.w, 1.0f);
    EXPECT_EQ(pistol.animGroup, AnimGroupId::Colt45);
    EXPECT_TRUE(pistol.flags.Test(WeaponFlag::HasReloadAnim));
    EXPECT_EQ(pistol.slot, 3);
    // The shotgun has the pistol's loop of 10 to 20 and still keeps the column's 777. So does the
    // Python, whose 98 frames would come to 2940 ms.
    EXPECT_EQ(CWeaponData::Get(WeaponType::Shotgun).firingInterval, 777);
    EXPECT_EQ(CWeaponData::Get(WeaponType::Python).firingInterval, 777);
    // The second file is read, but the game only sees the first.
    EXPECT_EQ(CWeaponData::Get(WeaponType::RocketLauncher).range, 0.0f);
}

TEST_F(WeaponDataFile, SkipsLinesThatItCannotTrustAndStopsAtTheEndMarker) {
    const std::string longName(300, 'x');
    // Each line after the first fails in its own way: an unknown name, slot 12, slot -1, too few
    // columns, and a name of 300 characters. The Tec9 line is well formed but stands after the end
    // marker.
    bundle.WriteText("Data/WEAPON.DAT", Line("Colt45", "10 20 10 5 12 5") + Line("Martian", "0 0 0 0 0 0") +
                                            Line("Python", "0 0 0 0 0 0", "-1", "0 12") +
                                            Line("Shotgun", "0 0 0 0 0 0", "-1", "0 -1") +
                                            "Uzi INSTANT_HIT 40.0 100 1100\n" + Line(longName, "0 0 0 0 0 0") +
                                            "ENDWEAPONDATA\n" + Line("Tec9", "0 0 0 0 0 0"));
    CWeaponData::Load();

    // An unknown name no longer lands in the fists' entry.
    EXPECT_EQ(CWeaponData::Get(WeaponType::Unarmed).range, 0.0f);
    // Shows that the file was read, so the empty entries below come from skipped lines and not
    // from a failed load.
    EXPECT_EQ(CWeaponData::Get(WeaponType::Colt45).range, 30.0f);
    for (const WeaponType skipped : {WeaponType::Python, WeaponType::Shotgun, WeaponType::Uzi, WeaponType::Tec9}) {
        const CWeaponDataEntry& entry = CWeaponData::Get(skipped);
        EXPECT_EQ(entry.range, 0.0f) << static_cast<int>(skipped);
        EXPECT_EQ(entry.slot, 0) << static_cast<int>(skipped);
        // These are the flags of an entry that no line has filled, so a skipped line must not
        // leave part of its values behind.
        EXPECT_EQ(entry.flags.Raw(), 0x3Bu) << static_cast<int>(skipped);
    }
    // Types outside the table read as a fresh entry.
    EXPECT_EQ(CWeaponData::Get(static_cast<WeaponType>(42)).fireType, WeaponFireType::INSTANT_HIT);
    EXPECT_EQ(CWeaponData::Get(static_cast<WeaponType>(-3)).animGroup, AnimGroupId::Unarmed);
}

TEST_F(WeaponDataFile, StampsOnlyWeaponModels) {
    // The pistol's model is named by two lines, and the stamp must remain that of the Colt45.
    bundle.WriteText("Data/WEAPON.DAT", Line("Colt45", "0 0 0 0 0 0", std::to_string(kPistolModel)) +
                                            Line("DetonateGrenade", "0 0 0 0 0 0", std::to_string(kPistolModel)) +
                                            Line("Detonator", "0 0 0 0 0 0", "292") +
                                            Line("Python", "0 0 0 0 0 0", std::to_string(kPlainModel)) +
                                            Line("Uzi", "0 0 0 0 0 0", "99999"));
    CWeaponData::Load();

    // The remote grenade marks the detonator's model whatever its line names; the detonator marks none.
    EXPECT_EQ(StampOf(kPistolModel), WeaponType::Colt45);
    EXPECT_EQ(StampOf(FixedModel::Detonator), WeaponType::DetonateGrenade);
    EXPECT_EQ(StampOf(FixedModel::PhotoCamera), WeaponType{});
    EXPECT_EQ(CModelInfoStore::GetWeapon(kPlainModel), nullptr);
    // The number is kept in the entry although no model was registered under it.
    EXPECT_EQ(CWeaponData::Get(WeaponType::Uzi).modelId, 99999);
}
