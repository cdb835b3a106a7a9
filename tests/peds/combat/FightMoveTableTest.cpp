/*
 * Writes small fight move files, loads them and checks which rows of the table they fill. The
 * table is shared by all peds, so the fixture blanks it after each test. Rows are filled in the
 * order of the lines, and the tests look at bad names, surplus lines and a file that is not there.
 */
#include <string>

#include "peds/combat/FightMoves.h"
#include "support/PedFixture.h"

namespace {

class FightMoveTable : public test::PedFixture {
protected:
    // Without these blank rows, moves read by one test would still be there in the next, where
    // unread rows are expected to be empty.
    ~FightMoveTable() override {
        static CFightMove empty[kNumFightMoves];
        CPed::LoadFightMoveTable(empty);
    }
};

// The default times are frames at 30 a second: 3, 6 and 9 become 0.1, 0.2 and 0.3 s.
std::string Line(const char* anim, const char* level = "M", const char* times = "3 6 9") {
    return std::string("MOVE ") + times + " 0.3 1.5 " + level + " " + anim + " 266 7\n";
}

TEST_F(FightMoveTable, ReadsFramesNamesAndLevels) {
    // The comment line and the blank line use up no row, so l_hook, the third move, lands in
    // StepForward and NoSuchClip in LeftHook.
    bundle.WriteText("Data/FISTFITE.DAT", "  # moves\n\n" + Line("null") + Line("FIGHTIDLE", "N") +
                                              Line("l_hook", "G") + Line("NoSuchClip", "Q") + Line("default") +
                                              Line("default") + Line("default") + Line("default") + Line("default") +
                                              Line("default") + "ENDWEAPONDATA\n" + Line("r_hook"));
    CPed::LoadFightMoveTable();

    const CFightMove& hook = GetFightMove(FightMoveId::StepForward);
    EXPECT_EQ(hook.animId, AnimId::LeftHook);
    EXPECT_NEAR(hook.startTime, 0.1f, 1e-6f);
    EXPECT_NEAR(hook.endTime, 0.2f, 1e-6f);
    EXPECT_NEAR(hook.chainTime, 0.3f, 1e-6f);
    EXPECT_FLOAT_EQ(hook.hitRadius, 0.3f);
    EXPECT_FLOAT_EQ(hook.reach, 1.5f);
    EXPECT_EQ(hook.hitLevel, FightHitLevel::Ground);
    EXPECT_EQ(hook.damage, 10); // The low byte of 266.
    EXPECT_EQ(hook.flags, 7);
    EXPECT_EQ(GetFightMove(FightMoveId::Stance).animId, AnimId::FightIdle);
    EXPECT_EQ(GetFightMove(FightMoveId::Stance).hitLevel, FightHitLevel::None);

    // An unknown name and an unknown letter keep what was there.
    EXPECT_EQ(GetFightMove(FightMoveId::LeftHook).animId, static_cast<AnimId>(0));
    EXPECT_EQ(GetFightMove(FightMoveId::LeftHook).hitLevel, FightHitLevel::None);
    // The weapon blows keep their preset animations; nothing is read after the end word.
    EXPECT_EQ(GetFightMove(FightMoveId::FirstWeaponBlow).animId, AnimId::WeaponFire);
    EXPECT_EQ(GetFightMove(FightMoveId::ThirdWeaponBlow).animId, AnimId::WeaponSpecial);
    EXPECT_EQ(GetFightMove(FightMoveId::FirstWeaponBlow).hitLevel, FightHitLevel::Medium);
    EXPECT_EQ(GetFightMove(FightMoveId::ThirdWeaponBlow).hitLevel, FightHitLevel::None);
    EXPECT_EQ(GetFightMove(FightMoveId::GroundKick).animId, static_cast<AnimId>(0));
}

TEST_F(FightMoveTable, SurplusLinesFindNoRowToWriteTo) {
    std::string text;
    // The five lines too many carry other times. Had one overwritten the row checked below, its
    // start would read 1.0 and not 0.1.
    for (int i = 0; i < kNumFightMoves + 5; ++i) {
        text += Line("r_hook", "H", i < kNumFightMoves ? "3 6 9" : "30 60 90");
    }
    bundle.WriteText("Data/FISTFITE.DAT", text);
    CPed::LoadFightMoveTable();
    EXPECT_NEAR(GetFightMove(FightMoveId::LeaveFight).startTime, 0.1f, 1e-6f);
    // An id past either end of the table yields a blank move.
    EXPECT_EQ(GetFightMove(static_cast<FightMoveId>(kNumFightMoves)).hitLevel, FightHitLevel::None);
    EXPECT_EQ(GetFightMove(static_cast<FightMoveId>(-1)).animId, static_cast<AnimId>(0));
}

TEST_F(FightMoveTable, WithoutTheFileOnlyTheWeaponBlowsHaveAnimations) {
    // No file was written, yet the load still sets the presets of the weapon blows.
    CPed::LoadFightMoveTable();
    EXPECT_EQ(GetFightMove(FightMoveId::SecondWeaponBlow).animId, AnimId::WeaponCrouchFire);
    EXPECT_EQ(GetFightMove(FightMoveId::LeftHook).hitLevel, FightHitLevel::None);
}

} // namespace
