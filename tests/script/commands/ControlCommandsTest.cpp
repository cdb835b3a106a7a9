/*
 * Gives control back to a player who has no ped and checks that the front end's raised selections
 * are still taken away. The flags are global, so the test copies them first and restores them at
 * the end.
 */
#include "control/touch/TouchscreenControls.h"
#include "frontend/menus/FrontEnd.h"
#include "peds/player/PlayerInfo.h"
#include "support/ScriptRunner.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>

namespace {

TEST(ControlCommandsTest, ControlGivenBackWithoutAPlayerPedStillTakesTheChoicesAway) {
    test::TempBundle bundle;
    test::TestWorld world;
    ASSERT_EQ(GetCurrentPlayerPed(), nullptr);
    const DelayedSelectionFlag keptBuy = gFrontEnd.buySelection;
    const DelayedSelectionFlag keptFirst = gFrontEnd.firstConfirmSelection;
    const DelayedSelectionFlag keptConfirm = gFrontEnd.secondConfirmSelection;
    gFrontEnd.buySelection = {.raised = true};
    // With no touch controls there is no group on show, so the raised choice cannot linger.
    ASSERT_EQ(gTouchControls, nullptr);
    gFrontEnd.firstConfirmSelection = {.raised = true, .lowerTimer = 2.0f};
    gFrontEnd.secondConfirmSelection = {.raised = true, .lowerTimer = 2.0f};

    test::ScriptRunner script{bundle};
    script.Start("SetPlayerControl 0 1");
    script.Step();
    // The buy selection is only scheduled to go down, 0.1 from now. The two confirm selections
    // drop at once, and their running 2.0 timers are cleared, so nothing is left to lower later.
    EXPECT_FLOAT_EQ(gFrontEnd.buySelection.lowerTimer, 0.1f);
    EXPECT_FALSE(gFrontEnd.secondConfirmSelection.raised);
    EXPECT_FLOAT_EQ(gFrontEnd.secondConfirmSelection.lowerTimer, 0.0f);
    EXPECT_FALSE(gFrontEnd.firstConfirmSelection.raised);
    EXPECT_FLOAT_EQ(gFrontEnd.firstConfirmSelection.lowerTimer, 0.0f);
    gFrontEnd.buySelection = keptBuy;
    gFrontEnd.firstConfirmSelection = keptFirst;
    gFrontEnd.secondConfirmSelection = keptConfirm;
}

} // namespace
