/*
 * Checks the parts of a ped's record that need hardly any world: flag bits, the choice of fall and
 * flinch animations, long guns, and the test for being active. Most work on plain values, and only
 * the activity test builds a world for its ped. The player lookups at the end require that no
 * player exists when they run.
 */
#include <gtest/gtest.h>

#include <set>

#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "support/TestWorld.h"

namespace {

// The script switches flags by word and bit, so the numbering is part of its interface.
TEST(PedRecord, FlagsReachBeyondTheFirstWordWithoutOverlapping) {
    PedFlags flags = {PedFlag::Ducking, PedFlag::KillCountedApart, PedFlag::GestureDue, PedFlag::SilentFootsteps};
    // Each word holds 64 flags. Bits 63 and 36 are set in the first, and bits 0 and 56 in the
    // second, which are flags 64 and 120.
    EXPECT_EQ(flags.Raw(0), 0x8000'0010'0000'0000u);
    EXPECT_EQ(flags.Raw(1), 0x0100'0000'0000'0001u);
}

TEST(PedRecord, FallsAndFlinchesFollowTheSideOfTheHit) {
    EXPECT_EQ(KnockDownAnim(HitQuadrant::Left), AnimId::KoSpinRight);
    EXPECT_EQ(KnockDownAnim(HitQuadrant::Back), AnimId::KoSkidBack);
    EXPECT_EQ(KnockDownAnim(HitQuadrant::Right), AnimId::KoSpinLeft);
    EXPECT_EQ(FlinchAnim(HitQuadrant::Left), AnimId::ShotLeft);
    EXPECT_EQ(FlinchAnim(HitQuadrant::Right), AnimId::ShotRight);
}

TEST(PedRecord, OnlyTwoHandedWeaponsAreLongGuns) {
    // These are the raw values of WeaponType, so renumbering that type changes this list. The loop
    // covers the values left out as well, such as 30 and 34, which must not count as long guns.
    const std::set<int> longGuns = {19, 20, 21, 26, 27, 28, 29, 31, 32, 33, 35};
    for (int type = 0; type < kNumWeaponTypes; ++type) {
        CWeaponSlot slot;
        slot.type = static_cast<WeaponType>(type);
        EXPECT_EQ(slot.IsLongGun(), longGuns.contains(type)) << type;
    }
}

TEST(PedRecord, IsActiveOnlyOnItsFeetAndAlive) {
    struct Case {
        ePedState state;
        PedFlags flags;
        float health;
        bool active;
    };
    const Case cases[] = {
        {ePedState::Idle, {}, 100.0f, true},
        {ePedState::StandInGroup, {PedFlag::Ducking}, 0.5f, true},
        {ePedState::RopeDescent, {}, 100.0f, false},
        {ePedState::InVehicle, {}, 100.0f, false},
        {ePedState::Wander, {PedFlag::Falling}, 100.0f, false},
        {ePedState::Wander, {PedFlag::Landing}, 100.0f, false},
        {ePedState::Idle, {}, 0.0f, false},
    };
    // Declared before the ped so that it is destroyed after it.
    const test::TestWorld world;
    CPed ped(ePedType::CivMale);
    for (const Case& c : cases) {
        ped.state = c.state;
        ped.pedFlags = c.flags;
        ped.health = c.health;
        EXPECT_EQ(ped.IsAliveAndActive(), c.active) << &c - cases;
    }
}

TEST(PedRecord, FindingThePlayerIsSafeBeforeHeExists) {
    EXPECT_EQ(GetCurrentPlayerVehicle(), nullptr);
    EXPECT_EQ(GetCurrentPlayerTrain(), nullptr);
    EXPECT_EQ(GetCurrentPlayerEntity(), nullptr);
    EXPECT_EQ(GetPlayerInfoOfPed(nullptr), nullptr);
    EXPECT_EQ(GetCurrentPlayerPosition(), CVector());
    EXPECT_EQ(GetCurrentPlayerVelocity(), CVector());
}

} // namespace
