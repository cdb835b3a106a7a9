/*
 * Checks the player's record in two ways. The first tests use local records: one reads a block of
 * 168 bytes laid out by hand and writes it back, others feed it faulty blocks or tick it without a
 * ped. The tests on PlayerAndCars use the global record, the pad and real cars, and drive the game
 * by setting buttons and stepping the world. Whether a button counts as freshly pressed depends on
 * the pad's old state, so some tests set that as well.
 */
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "gameplay/GameEventList.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "support/CarFixture.h"
#include "world/WorldGrid.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the bytes in the host's order and works for offsets that are not aligned for T. Just the
// first byte is checked by at(), so the caller must leave sizeof(T) bytes from the offset on. T
// has to be trivially copyable.
template <class T>
void Put(Bytes& bytes, size_t offset, T value) {
    std::memcpy(&bytes.at(offset), &value, sizeof(value));
}

/// A block laid out by hand, field by field, as the save format has it.
Bytes HandLaidBlock() {
    // Bytes 70 to 127 stay zero, and the round trip expects them back as zero.
    Bytes block(168, 0);
    // Each byte holds its index plus one, so a block read or written one place off shows at once.
    for (size_t i = 0; i < 70; ++i) {
        block[i] = static_cast<uint8_t>(i + 1);
    }
    // From here the fields follow without gaps: four-byte values up to 151, two of two bytes, then
    // single bytes. The values differ from one another, so two fields that change places are
    // noticed.
    Put<int32_t>(block, 128, 1'234'567);
    Put<uint32_t>(block, 132, 99'000);
    Put<int32_t>(block, 136, 1'230'000);
    Put<int32_t>(block, 140, 7);
    Put<int32_t>(block, 144, 100);
    Put<float>(block, 148, 1.25f);
    Put<int16_t>(block, 152, 23);
    Put<uint16_t>(block, 154, 17);
    block[156] = 150;
    block[157] = 200;
    block[158] = 1; // Killed.
    block[159] = 2;
    // The six flags; only their lowest bit counts.
    const uint8_t flags[] = {1, 3, 0, 1, 0, 2};
    std::memcpy(&block[160], flags, sizeof(flags));
    return block;
}

TEST(PlayerSaveBlock, ReadsEveryFieldFromItsPlaceAndWritesThemBack) {
    CPlayerInfo player;
    const Bytes block = HandLaidBlock();
    ByteReader in(block);
    ASSERT_TRUE(player.ReadSaveBlock(in));
    EXPECT_EQ(player.savedOpaqueBytes[0], 1);
    EXPECT_EQ(player.savedOpaqueBytes[69], 70);
    EXPECT_EQ(player.money, 1'234'567);
    EXPECT_EQ(player.stateTime, 99'000u);
    EXPECT_EQ(player.displayedMoney, 1'230'000);
    EXPECT_EQ(player.packagesCollected, 7);
    EXPECT_EQ(player.totalPackages, 100);
    EXPECT_EQ(player.densityFactor, 1.25f);
    EXPECT_EQ(player.arrestLineCounter, 23);
    EXPECT_EQ(player.localTrafficDensity, 17);
    EXPECT_EQ(player.maxHealth, 150);
    EXPECT_EQ(player.maxArmour, 200);
    EXPECT_EQ(player.state, ePlayerState::Killed);
    EXPECT_EQ(player.arrestLineState, ArrestLineState::Done);
    EXPECT_TRUE(player.infiniteSprint);
    EXPECT_TRUE(player.fastReload);
    EXPECT_FALSE(player.fireProof);
    EXPECT_TRUE(player.freeArrest);
    EXPECT_FALSE(player.freeHospital);
    EXPECT_FALSE(player.canUseVehicleWeapons);

    ByteWriter out;
    player.WriteSaveBlock(out);
    Bytes expected = block;
    // Flags are written back as plain 0 or 1: the 3 at 161 has its lowest bit set and becomes 1,
    // while the 2 at 165 has it clear and becomes 0.
    expected[161] = 1;
    expected[165] = 0;
    EXPECT_EQ(out.Bytes(), expected);
}

TEST(PlayerSaveBlock, ANewGameSavesNoMoneyAndTheFirstArrestLine) {
    CPlayerInfo player;
    // A sum other than zero, so that the zero in the block can only come from the reset.
    player.money = 500;
    player.Reset();
    ByteWriter out;
    player.WriteSaveBlock(out);
    ASSERT_EQ(out.Size(), CPlayerInfo::kSaveBlockSize);
    ByteReader in(out.Bytes());
    // 128 bytes lead to the money. Reading its four and skipping 20 more gives 152, the place of
    // the arrest line counter.
    in.Skip(128);
    EXPECT_EQ(in.ReadI32(), 0);
    in.Skip(20);
    EXPECT_EQ(in.ReadI16(), 20);
    EXPECT_EQ(out.Bytes()[165], 1); // The control flag is on after a reset.
}

TEST(PlayerSaveBlock, AShortOrImpossibleBlockChangesNothing) {
    struct Case {
        const char* fault;
        size_t size;
        size_t offset;
        // Bytes written over the good block at the offset; empty where just the length is at
        // fault.
        Bytes patch;
    };
    const auto floatBytes = [](float value) {
        Bytes bytes(4);
        std::memcpy(bytes.data(), &value, 4);
        return bytes;
    };
    // 167 is one byte short, 4 is no player state, and the density factor at 148 has to be a
    // finite number. The rest of the block is good in each case, so the named fault is the reason
    // for the refusal.
    const Case cases[] = {
        {"short", 167, 0, {}},
        {"state", 168, 158, {4}},
        {"not a number", 168, 148, floatBytes(std::numeric_limits<float>::quiet_NaN())},
        {"infinite", 168, 148, floatBytes(std::numeric_limits<float>::infinity())},
    };
    for (const Case& test : cases) {
        Bytes block = HandLaidBlock();
        std::ranges::copy(test.patch, block.begin() + static_cast<std::ptrdiff_t>(test.offset));
        block.resize(test.size);
        CPlayerInfo player;
        player.money = 42;
        ByteReader in(block);
        EXPECT_FALSE(player.ReadSaveBlock(in)) << test.fault;
        // Money comes before the density factor in the block, so a reader that filled fields as it
        // went would already have changed it. The checked fields hold other values in the good
        // block than in a new record, which makes a partial read visible.
        EXPECT_EQ(player.money, 42) << test.fault;
        EXPECT_EQ(player.state, ePlayerState::Playing) << test.fault;
        EXPECT_EQ(player.densityFactor, 1.0f) << test.fault;
        EXPECT_EQ(player.savedOpaqueBytes[0], 0) << test.fault;
    }
}

TEST(PlayerRecordTick, WithoutAPedTheMoneyStillCountsUpAndIsClampedAndNoRunSurvives) {
    CPlayerInfo player;
    player.money = 2'000'000'000;
    player.displayedMoney = 1'000'000'000;
    player.stunts.wheelie.time = 1500;
    player.stunts.grace = 100;
    // The record has no ped, so the stunt run and its grace are dropped, but the money part must
    // still run.
    player.Tick();
    EXPECT_EQ(player.money, CPlayerInfo::kMaxMoney);
    // 1,000,000,000 + 12,345 is past the cap, and is cut like the money.
    EXPECT_EQ(player.displayedMoney, CPlayerInfo::kMaxMoney);
    EXPECT_EQ(player.stunts.wheelie.time, 0u);
    EXPECT_EQ(player.stunts.grace, 0u);
}

class PlayerAndCars : public test::CarFixture {
protected:
    // The event list, the player record and the pad's old state are global and could carry
    // something over from an earlier test.
    PlayerAndCars() {
        InitVehicleAnimOffsets();
        CGameEventList::Clear();
        GetCurrentPlayerInfo().Reset();
        CPad::Player().OldState = {};
    }
    ~PlayerAndCars() override { GetCurrentPlayerInfo().ped = nullptr; }

    CPlayerPed* AddPlayer(const CVector& feet, float heading = 0.0f) {
        return GetCurrentPlayerInfo().ped = Place(new CPlayerPed, feet, heading);
    }

    // Holds the button down for a single step. A test that needs it held longer sets the pad and
    // its old state itself.
    void PressEnter() {
        pad.ButtonY = CPadState::kButtonDown;
        Step();
        pad.ButtonY = 0;
    }
};

TEST_F(PlayerAndCars, TheCarAheadWinsOverOneBesideHimAcrossTheTurnOfTheCompass) {
    // He faces east; one car lies 20 degrees to his right, the other as far off to his left side.
    AddPlayer({}, -kHalfPi);
    const float off = DegToRad(20.0f);
    // Both cars are 5 away, so the angle decides: 20 degrees off against 90. Heading -90, the car
    // ahead lies at bearing -110, which is also 250; taken as 250 without wrapping, it would seem
    // 340 degrees off and lose to the one beside him.
    CAutomobile* ahead = AddCar(EntityStatus::Abandoned, {5.0f * std::cos(off), -5.0f * std::sin(off), 0.0f});
    AddCar(EntityStatus::Abandoned, {0.0f, 5.0f, 0.0f});
    Step(5);
    ASSERT_TRUE(GetCurrentPlayerInfo().FindVehicleInReach());
    EXPECT_EQ(GetCurrentPlayerInfo().vehicleInReach.Get(), ahead);
}

TEST_F(PlayerAndCars, EnterTakesTheCarTheServicesFollowItAndExitAtRestLeavesIt) {
    CAutomobile* car = AddCar(EntityStatus::Abandoned);
    car->creationType = eVehicleCreationType::Parked;
    CPlayerPed* player = AddPlayer({-4.0f, 0.0f, 0.0f});
    Step(5);
    PressEnter();
    EXPECT_EQ(player->objective.current, ePedObjective::EnterAsDriver);
    EXPECT_EQ(player->objective.vehicle.Get(), car);
    ASSERT_TRUE(StepUntil([&] { return player->state == ePedState::InVehicle; }));
    Step(10);
    // Once he is seated, the services that stand for the player must answer with the car and its
    // position, not with the ped.
    EXPECT_EQ(GetCurrentPlayerVehicle(), car);
    EXPECT_EQ(GetCurrentPlayerEntity(), car);
    EXPECT_EQ(GetCurrentPlayerPosition(), car->GetPosition());
    EXPECT_EQ(GetCurrentPlayerFocusPoint(), car->GetPosition());

    PressEnter();
    EXPECT_EQ(player->objective.current, ePedObjective::LeaveVehicle);
}

TEST_F(PlayerAndCars, HoldingExitInACarThatSomebodyIsTakingOverStillGetsHimOut) {
    CAutomobile* car = AddCar(EntityStatus::Abandoned);
    car->creationType = eVehicleCreationType::Parked;
    CPlayerPed* player = AddPlayer({-4.0f, 0.0f, 0.0f});
    Step(5);
    PressEnter();
    ASSERT_TRUE(StepUntil([&] { return player->state == ePedState::InVehicle; }));
    Step(10);

    // Held since the frame before: no fresh press, so he does not look for another vehicle, but leaves this one.
    car->vehicleFlags.Set(VehicleFlag::BeingTakenOver);
    CPad::Player().OldState.ButtonY = CPadState::kButtonDown;
    pad.ButtonY = CPadState::kButtonDown;
    Step();
    EXPECT_EQ(player->objective.current, ePedObjective::LeaveVehicle);
}

TEST_F(PlayerAndCars, TheWalkToACarEndsAtTheStickOrAFreshPressOfTargetOrADPadButton) {
    struct Case {
        const char* what;
        // Points to the member of the pad state that the row sets; null for rows without a button.
        int16_t CPadState::*button;
        int16_t stickX;
        bool heldBefore;
        bool cancels;
    };
    const Case cases[] = {
        {"nothing", nullptr, 0, false, false},
        {"the stick", nullptr, 60, false, true},
        {"target pressed", &CPadState::RightShoulder1, 0, false, true},
        {"target held from before", &CPadState::RightShoulder1, 0, true, false},
        {"up pressed", &CPadState::DPadUp, 0, false, true},
        {"down pressed", &CPadState::DPadDown, 0, false, true},
        {"left pressed", &CPadState::DPadLeft, 0, false, true},
        {"right pressed", &CPadState::DPadRight, 0, false, true},
        {"right held from before", &CPadState::DPadRight, 0, true, false},
    };
    CAutomobile* car = AddCar(EntityStatus::Abandoned);
    car->creationType = eVehicleCreationType::Parked;
    // Either state counts as still walking to the car.
    const auto approaching = [](const CPlayerPed* player) {
        return IsAnyOf(player->state, ePedState::GoToVehicle, ePedState::GoToEmptyVehicle);
    };
    for (const Case& test : cases) {
        // Each row gets a new player at the same place, and he is destroyed at its end, so a walk
        // cancelled in one row cannot affect the next.
        CPlayerPed* player = AddPlayer({-8.0f, 0.0f, 0.0f});
        Step(5);
        PressEnter();
        ASSERT_TRUE(StepUntil([&] { return approaching(player); }, 20)) << test.what;

        CPadState input;
        input.LeftStickX = test.stickX;
        if (test.button != nullptr) {
            input.*test.button = CPadState::kButtonDown;
        }
        // With the same input in the old state the button counts as held and not as pressed, so
        // the walk goes on.
        CPad::Player().OldState = test.heldBefore ? input : CPadState{};
        pad = input;
        Step();
        EXPECT_EQ(approaching(player), !test.cancels) << test.what;
        // State and objective are checked together: a cancelled walk must also drop the wish to
        // enter, and one that goes on must keep it.
        EXPECT_EQ(player->objective.current == ePedObjective::EnterAsDriver, !test.cancels) << test.what;

        pad = {};
        CPad::Player().OldState = {};
        CWorldGrid::DestroyEntity(player);
        GetCurrentPlayerInfo().ped = nullptr;
    }
}

TEST_F(PlayerAndCars, ARunOnTwoWheelsCountsFromTwoSecondsAndSurvivesAShortLanding) {
    CAutomobile* car = AddCar(EntityStatus::Player);
    CPlayerPed* player = AddPlayer({-4.0f, 0.0f, 0.0f});
    // He is put in the seat by hand, without the walk or the entry animation; the tick needs just
    // the ped's vehicle and state.
    player->inVehicle = true;
    player->vehicle = car;
    player->state = ePedState::InVehicle;
    CPlayerInfo& info = GetCurrentPlayerInfo();
    CFrameTimer::timeStep = 1.0f; // 20 ms a frame.
    // The springs are set before each tick and the world is not stepped, so physics cannot change
    // the wheels in between.
    const auto drive = [&](int frames, std::array<float, 4> springs) {
        for (int frame = 0; frame < frames; ++frame) {
            car->springRatio = springs;
            info.Tick();
        }
    };
    // A ratio of 1 is a wheel hanging free, less than 1 one that touches the ground. The first two
    // entries are the left wheels.
    const std::array<float, 4> leftOnly{0.5f, 0.5f, 1.0f, 1.0f};
    const std::array<float, 4> allDown{0.5f, 0.5f, 0.5f, 0.5f};
    const std::array<float, 4> rightOnly{1.0f, 1.0f, 0.5f, 0.5f};

    // 99 frames of 20 ms make 1,980 ms, just under the 2,000 needed, so the landing in the next
    // frame records nothing.
    drive(99, leftOnly);
    drive(1, allDown);
    EXPECT_EQ(info.stunts.lastTwoWheels.time, 0u) << "1,980 ms is too short";

    // Both right wheels come down and go up again within the grace; the run goes on to 2,000 ms.
    drive(50, leftOnly);
    // These ten frames are 200 ms. They neither end the run nor count towards it: 50 + 50 frames
    // of 20 ms give 2,000, where counting them would give 2,200.
    drive(10, rightOnly);
    drive(50, leftOnly);
    EXPECT_EQ(info.stunts.twoWheels.time, 2000u);
    // With the four wheels down the run ends: its time moves to the last run and the running count
    // returns to zero.
    drive(1, allDown);
    EXPECT_EQ(info.stunts.lastTwoWheels.time, 2000u);
    EXPECT_EQ(info.stunts.twoWheels.time, 0u);
}

} // namespace
