/*
 * Runs the pad, the cheats and the frame's stick and button states against a simulated controller,
 * checking what each query answers after whole frames have passed. Input goes into the fixture's
 * controller, a step carries it into the pad, and the test then reads the pad's answers. Answers
 * that mean "just pressed" depend on the frame before, so the order of holding, stepping and
 * releasing is part of each case. Cheats, scores and swaps live in globals, which the tests mostly
 * wrap in scoped values so that one test does not colour the next.
 */
#include "control/Pad.h"
#include "base/FrameTimer.h"
#include "base/ScopedValue.h"
#include "control/Cheats.h"
#include "control/PadControlId.h"
#include "frontend/Stats.h"
#include "peds/PedTypeTable.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/cutscene/Cutscene.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/PedModelInfo.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "support/ControlsFixture.h"

namespace {

using Desktop::Axis;
using Desktop::Button;

class Pad : public test::ControlsFixture {
protected:
    // The button set is replaced, not added to, so any button left out of the list is released.
    // The axes are left alone, and a stick pushed earlier stays pushed through later calls.
    void Hold(std::initializer_list<Button> buttons) {
        controller.buttons = {};
        for (const Button button : buttons) {
            controller[button] = 1.0f;
        }
        Step();
    }

    // Every button gets a frame down and a frame up. The history is fed while the button is down,
    // and the frame up lets the same button count as a new press if it follows again.
    void Type(std::initializer_list<Button> buttons) {
        for (const Button button : buttons) {
            Hold({button});
            pad.FeedCheatHistory();
            Hold({});
        }
    }
};

TEST_F(Pad, ButtonsMeanWhatTheControlModeSays) {
    struct Case {
        PadControlMode mode;
        std::initializer_list<Button> held;
        ePadControlId query;
        int answer;
    };
    using Mode = PadControlMode;
    using Id = ePadControlId;
    // Each row is a mode, the buttons held, a query and its exact answer. D-pad left gives -127,
    // not -128, and a held attack or accelerate reads 255. Under mode 4 the jump reads 0 although
    // X is down, while A still accelerates.
    for (const Case& c : {Case{Mode::Standard, {Button::X}, Id::JumpPressed, 1},
                          {Mode::Standard, {Button::X}, Id{99}, 255},
                          {Mode::Standard, {Button::B}, Id::AttackValue, 255},
                          {Mode::Standard, {Button::DPadLeft}, Id::VehicleGunX, -127},
                          {Mode::Standard, {Button::DPadDown}, Id::HornHeld, 1},
                          {Mode::StandardHornUp, {Button::DPadDown}, Id::HornHeld, 0},
                          {Mode::Standard, {Button::RightShoulder}, Id::HandbrakeHeld, 1},
                          {Mode::Alternate, {Button::RightShoulder}, Id::HandbrakeHeld, 0},
                          {Mode::Alternate, {Button::A, Button::X}, Id::HandbrakeHeld, 1},
                          {Mode::Standard, {Button::RightShoulder, Button::Y}, Id::TargetHeld, 1},
                          {Mode::Alternate, {Button::RightShoulder, Button::Y}, Id::TargetHeld, 0},
                          {Mode::Standard, {Button::DPadUp, Button::RightShoulder}, Id::CameraModePressed, 0},
                          {Mode{4}, {Button::X}, Id::JumpPressed, 0},
                          {Mode{4}, {Button::A}, Id::AccelerateValue, 255}}) {
        pad.ControlMode = c.mode;
        // An empty frame separates the rows. The first two both hold X, and a query for a fresh
        // press needs to see the button go down from released.
        Hold({});
        Hold(c.held);
        EXPECT_EQ(pad.ReadControl(c.query), c.answer) << "query " << static_cast<int>(c.query);
    }
}

TEST_F(Pad, DisabledControlsStillServeMenusAndPrompts) {
    pad.DisableMask.Set(PadDisabler::Garage);
    // A full push is 128, so -0.3 gives -38.4, which the menu reads as -38.
    controller[Axis::LeftX] = -0.3f;
    Hold({Button::A});
    EXPECT_EQ(pad.WalkX(), 0);
    EXPECT_EQ(pad.AccelerateValue(), 0);
    EXPECT_TRUE(pad.ContinuePressed());
    EXPECT_TRUE(pad.MenuLeftPressed());
    // The stick is still pushed on this second frame. The menu press is reported only for the
    // frame in which the stick went over, while MenuX goes on giving the position.
    Step();
    EXPECT_FALSE(pad.MenuLeftPressed()) << "the stick has not come back";
    EXPECT_EQ(pad.MenuX(), -38);
}

TEST_F(Pad, TheButtonThatClosedTheMenuWaitsToBeReleased) {
    Hold({Button::A});
    pad.WaitForRelease();
    // The reset comes after the wait is set and must not cancel it: A stays down for three more
    // frames and still reads 0, until it has been released and pressed again.
    pad.Reset(false);
    Step(3);
    EXPECT_EQ(pad.AccelerateValue(), 0);
    Hold({});
    Hold({Button::A});
    EXPECT_EQ(pad.AccelerateValue(), 255);
}

TEST_F(Pad, ScriptValuesOutOfRangeAreHarmless) {
    // The delay of 1000 is cut down to nine frames: the stick at full right reads 0 nine times,
    // and the tenth frame gives 128.
    pad.SetSteeringDelay(1000);
    controller[Axis::LeftX] = 1.0f;
    for (int frame = 0; frame < 9; ++frame) {
        Step();
        EXPECT_EQ(pad.SteerX(), 0);
    }
    Step();
    EXPECT_EQ(pad.SteerX(), 128);
    // An index outside the range still yields a pad that can be read, and its state is the empty
    // one.
    EXPECT_EQ(CPad::PadByIndex(-7).NewState, CPadState());
}

TEST_F(Pad, InvertedAndSwappedControls) {
    // The value is chosen to come out whole: 0.78125 x 128 = 100, which inversion turns into -100.
    controller[Axis::LeftX] = 0.78125f;
    {
        // The inversion ends with this block, so the swap below is tried without it.
        const ScopedValue inverted(CCheats::InvertControls, true);
        Hold({Button::A});
        EXPECT_EQ(pad.WalkX(), -100);
        EXPECT_TRUE(pad.ExitVehicleHeld());
    }
    const ScopedValue swapped(CPad::StickDPadSwap, true);
    // The left stick is still pushed to the right here, since only the buttons are replaced. With
    // the swap on, D-pad up walks at -127.
    Hold({Button::DPadUp});
    EXPECT_TRUE(pad.NextWeaponPressed());
    EXPECT_EQ(pad.WalkY(), -127);
}

TEST_F(Pad, TheMoneySequencePaysOnceAndNotInACutscene) {
    const auto money = {Button::LeftShoulder, Button::RightShoulder, Button::LeftShoulder, Button::RightShoulder,
                        Button::DPadUp,       Button::DPadDown,      Button::DPadUp,       Button::DPadDown};
    const ScopedValue cash(GetCurrentPlayerInfo().money, 0);
    const ScopedValue penalty(gStats.ratingPenalty, 0);
    const ScopedValue used(CCheats::CheatsUsed, false);
    {
        // The whole sequence is typed during a cutscene first, and it must leave the cheat flag
        // untouched.
        const ScopedValue cutscene(CutsceneRunning, true);
        Type(money);
        EXPECT_FALSE(CCheats::CheatsUsed);
    }
    Type(money);
    // One more press after the finished sequence must not complete it a second time: the money
    // stays at 250,000 and the penalty at 1000.
    Type({Button::DPadDown});
    EXPECT_EQ(GetCurrentPlayerInfo().money, 250'000);
    EXPECT_EQ(gStats.ratingPenalty, 1000);
    EXPECT_TRUE(CCheats::CheatsUsed);
}

TEST_F(Pad, CheatsStepTheSpeedAndCanBeUndone) {
    // Faster doubles from 1 to 2 to 4 and then wraps to 1, which is where the slow steps below
    // start. Slow motion halves to 0.5 and 0.25 and stays there.
    for (const float expected : {2.0f, 4.0f, 1.0f}) {
        CCheats::RunCheatByIndex(CheatPageEntry::FasterGame);
        EXPECT_EQ(CFrameTimer::timeScale, expected);
    }
    for (const float expected : {0.5f, 0.25f, 0.25f}) {
        CCheats::RunCheatByIndex(CheatPageEntry::SlowMotion);
        EXPECT_EQ(CFrameTimer::timeScale, expected);
    }
    CCheats::ResetAll();
    EXPECT_EQ(CFrameTimer::timeScale, 1.0f);

    // The first call sets all twenty low bits, and the second has to bring back the mask that was
    // there before, 0x140, not a fixed default.
    const ScopedValue mask(CPedTypeTable::ThreatMask(ePedType::Gang1), 0x140u);
    CCheats::EveryoneHostile();
    EXPECT_EQ(CPedTypeTable::ThreatMask(ePedType::Gang1), 0xFFFFFu);
    CCheats::EveryoneHostile();
    EXPECT_EQ(CPedTypeTable::ThreatMask(ePedType::Gang1), 0x140u);
}

TEST_F(Pad, TheVehicleSpawnerPassesOverPlanesAndTheModelsItMayNotBuild) {
    constexpr int kPlane = 180;
    // Only 180 is made a plane. The call that meets it goes on to 181 in the same run, so 181 is
    // tried and charged and 182 comes next.
    CModelInfoStore::AddVehicleModel(kPlane)->vehicleType = eVehicleType::Plane;
    const ScopedValue next(CCheats::nextVehicleModel, 0);
    const ScopedValue penalty(gStats.ratingPenalty, 0);
    const ScopedValue used(CCheats::CheatsUsed, false);
    // Any other model is tried, and charged, whether or not it can be built.
    const struct {
        int model;
        int after;
        bool tried;
    } cases[] = {{169, 170, false}, {209, 210, false}, {210, 211, false}, {kPlane, 182, true}, {215, 130, true}};
    for (const auto& [model, after, tried] : cases) {
        CCheats::nextVehicleModel = model;
        // The charge adds up from call to call, so it starts at 0 for each row.
        gStats.ratingPenalty = 0;
        CCheats::SpawnNextVehicle();
        EXPECT_EQ(CCheats::nextVehicleModel, after) << model;
        EXPECT_EQ(gStats.ratingPenalty, tried ? 1000 : 0) << model;
    }
}

TEST_F(Pad, TheRandomModelCheatBecomesOnlyAPersonAndMayFindNone) {
    // Neither the person at 0 nor the simple model at 20 may be chosen. With no candidate the
    // cheat leaves the player's model as it was and charges nothing.
    CModelInfoStore::AddPedModel(0)->SetName("player");
    CModelInfoStore::AddSimpleModel(20); // No person, though in the people's range.
    const int before = ped->modelIndex;
    const ScopedValue penalty(gStats.ratingPenalty, 0);
    CCheats::RandomPlayerModel();
    EXPECT_EQ(ped->modelIndex, before);
    EXPECT_EQ(gStats.ratingPenalty, 0);
}

} // namespace
