// The pause map and the credits in the running game.

#include "base/ScopedValue.h"
#include "control/camera/Camera.h"
#include "frontend/CreditsRoll.h"
#include "frontend/hud/Radar.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/menus/MapView.h"
#include "frontend/text/Text.h"
#include "peds/player/PlayerInfo.h"
#include "support/GameFixture.h"
#include "world/ZoneTable.h"

#include <gtest/gtest.h>

namespace {

using Desktop::TouchPhase;

// Runs the new game until the camera's fade has gone, since the tests send touches right after
// this. The assertion's failure leaves only this helper, so the calling test goes on to its next
// line.
void StartPlaying(test::GameFixture& game) {
    game.StartNewGame();
    ASSERT_TRUE(game.StepUntil([] { return gCamera.m_fadeAlpha == 0.0f; }));
}

// Gives both fingers the same phase at the same height, so their distance is purely horizontal,
// and runs two frames so that the game sees this phase before the next is posted.
void Fingers(test::GameFixture& game, TouchPhase phase, float left, float right) {
    game.Post(Desktop::TouchEvent{0, phase, left, 0.5f});
    game.Post(Desktop::TouchEvent{1, phase, right, 0.5f});
    game.Step(2);
}

TEST(PauseMap, TapsSetAndClearTheWaypointButNotTheFirstAfterOpening) {
    test::GameFixture game({.pixels = false});
    StartPlaying(game);
    ASSERT_NE(gMapView, nullptr);
    MapView_Reset(*gMapView);
    game.Step(2);
    game.Tap(0.5f, 0.4f);
    EXPECT_FALSE(gMapView->waypointSet);
    game.Tap(0.5f, 0.4f);
    EXPECT_TRUE(gMapView->waypointSet);
    game.Tap(0.5f, 0.4f);
    EXPECT_FALSE(gMapView->waypointSet);
    // A hold is no tap.
    game.Post(Desktop::TouchEvent{0, TouchPhase::Began, 0.5f, 0.4f});
    // Twenty frames between down and up make this a hold. The waypoint was cleared just before, so
    // a hold mistaken for a tap would set it and be noticed.
    game.Step(20);
    game.Post(Desktop::TouchEvent{0, TouchPhase::Ended, 0.5f, 0.4f});
    game.Step(2);
    EXPECT_FALSE(gMapView->waypointSet);
    EXPECT_EQ(gMapView->zoneText, nullptr);
}

TEST(PauseMap, APinchKeepsTheZoomWithinItsRangeAndZoomOneCannotBeDragged) {
    test::GameFixture game({.pixels = false});
    StartPlaying(game);
    MapView_Reset(*gMapView);
    game.Step(2);
    // The fingers go from 0.1 to 0.9 of the width apart, nine times the distance, so a zoom of
    // exactly 3 shows the upper limit at work.
    Fingers(game, TouchPhase::Began, 0.45f, 0.55f);
    Fingers(game, TouchPhase::Moved, 0.2f, 0.8f);
    Fingers(game, TouchPhase::Moved, 0.05f, 0.95f);
    EXPECT_FLOAT_EQ(gMapView->zoom, 3.0f);
    // Both fingers must be lifted before the drag below, or the second would still be down and the
    // drag would not be a one-finger one.
    Fingers(game, TouchPhase::Ended, 0.05f, 0.95f);

    // Zoomed in, one finger drags the map with it: a tenth of the window is 64 units of the virtual screen.
    const float centreX = gMapView->centreX;
    game.Post(Desktop::TouchEvent{0, TouchPhase::Began, 0.4f, 0.5f});
    game.Step(2);
    game.Post(Desktop::TouchEvent{0, TouchPhase::Moved, 0.5f, 0.5f});
    game.Step(2);
    game.Post(Desktop::TouchEvent{0, TouchPhase::Ended, 0.5f, 0.5f});
    game.Step(2);
    EXPECT_NEAR(gMapView->centreX, centreX + 64.0f, 2.0f);

    gMapView->zoom = 1.0f;
    MapView_Reset(*gMapView);
    EXPECT_FLOAT_EQ(gMapView->centreX, 400.0f);
    EXPECT_FLOAT_EQ(gMapView->centreY, 200.0f);

    // At the scale of the drag above, this one would move the centre by 0.3 * 640 = 192 units
    // across and 0.3 * 448 = 134.4 down. At zoom 1 it has to stay exactly where the reset put it.
    game.Post(Desktop::TouchEvent{0, TouchPhase::Began, 0.3f, 0.3f});
    game.Step(2);
    game.Post(Desktop::TouchEvent{0, TouchPhase::Moved, 0.6f, 0.6f});
    game.Step(2);
    game.Post(Desktop::TouchEvent{0, TouchPhase::Ended, 0.6f, 0.6f});
    game.Step(2);
    EXPECT_FLOAT_EQ(gMapView->centreX, 400.0f);
    EXPECT_FLOAT_EQ(gMapView->centreY, 200.0f);
}

TEST(PauseMap, TheLegendButtonShowsAndHidesTheLegend) {
    test::GameFixture game({.pixels = false});
    StartPlaying(game);
    MapView_Reset(*gMapView);
    game.Step(2);
    // The two checks below see the legend flip, so they need it shown to begin with.
    ASSERT_TRUE(gFrontEnd.showMapLegend);
    // Inside x 19 to 142 and y 388 to 404 of the virtual screen.
    game.Tap(80.0f / 640.0f, 396.0f / 448.0f);
    // The very first tap after the reset already works the button; only the waypoint passes that
    // one over.
    EXPECT_FALSE(gFrontEnd.showMapLegend);
    game.Tap(80.0f / 640.0f, 396.0f / 448.0f);
    EXPECT_TRUE(gFrontEnd.showMapLegend);
}

TEST(PauseMap, AHeldFingerNamesTheZoneUnderItAndATapSetsTheWaypointThere) {
    test::GameFixture game({.pixels = false});
    StartPlaying(game);
    MapView_Reset(*gMapView);
    game.Step(3);
    const CVector player = GetCurrentPlayerPosition();
    const CZone* zone = CZoneTable::FindMapOrInfoZoneAt(player, true, true);
    ASSERT_NE(zone, nullptr);
    CVector2D screen;
    {
        // The flag is raised for this block alone, so that the conversion gives the player's place
        // on the full map and not on the radar of the HUD. It drops back before the game runs on.
        const ScopedValue drawing(gFrontEnd.drawingMap, true);
        CRadar::BeginMapScreen();
        screen = CRadar::RadarToScreen(CRadar::WorldToRadar({player.x, player.y}));
    }
    // Touches are posted as fractions of the window, so the virtual screen's 640 by 448 units are
    // divided out.
    const float x = screen.x / 640.0f;
    const float y = screen.y / 448.0f;
    game.Tap(x, y); // The first after opening does not count.
    game.Post(Desktop::TouchEvent{0, TouchPhase::Began, x, y});
    // Half a second and two frames more, with the finger still down: the zone's name must be there
    // during the hold, and lifting the finger takes it away.
    game.Step(test::GameFixture::kFramesPerSecond / 2 + 2);
    EXPECT_EQ(gMapView->zoneText, CText::LookupGlobal(zone->name.data()));
    game.Post(Desktop::TouchEvent{0, TouchPhase::Ended, x, y});
    game.Step(2);
    EXPECT_EQ(gMapView->zoneText, nullptr);

    // The tap that does not count was spent before the hold, so this one sets the waypoint.
    game.Tap(x, y);
    ASSERT_TRUE(gMapView->waypointSet);
    // Within a few units: the touch is whole pixels of a small window.
    EXPECT_NEAR(gMapView->waypointX, player.x, 40.0f);
    EXPECT_NEAR(gMapView->waypointY, player.y, 40.0f);
}

TEST(Credits, TheRollMovesAUnitAFrameAndEndsByItself) {
    test::GameFixture game({.pixels = false});
    StartPlaying(game);
    EXPECT_TRUE(CCreditsRoll::IsFinished());
    CCreditsRoll::Start(0);
    ASSERT_FALSE(CCreditsRoll::IsFinished());
    game.Step();
    // The starting value is read after one frame, so the ten frames that follow are measured on a
    // roll already under way.
    const float scroll = CCreditsRoll::scroll;
    game.Step(10);
    EXPECT_FLOAT_EQ(CCreditsRoll::scroll, scroll + 10.0f);
    // A finger held on the screen speeds it up to 20 a frame.
    game.Post(Desktop::TouchEvent{0, TouchPhase::Began, 0.5f, 0.5f});
    // Two frames let the touch take hold before the next reading; the three after it then give 3 *
    // 20 = 60.
    game.Step(2);
    const float held = CCreditsRoll::scroll;
    game.Step(3);
    EXPECT_FLOAT_EQ(CCreditsRoll::scroll, held + 60.0f);
    game.Post(Desktop::TouchEvent{0, TouchPhase::Ended, 0.5f, 0.5f});
    // Six lines and their gaps, then the screen's height.
    ASSERT_TRUE(game.StepUntil(CCreditsRoll::IsFinished, 40 * test::GameFixture::kFramesPerSecond));
    EXPECT_GT(CCreditsRoll::scroll, 448.0f);
}

} // namespace
