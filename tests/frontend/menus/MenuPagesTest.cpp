#include "frontend/menus/MenuPages.h"
#include "control/Pad.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/menus/MenuState.h"
#include "frontend/menus/Options.h"

#include <set>
#include <vector>

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAreArray;

/// Every page that a player can reach: from the top pages and those that the code opens, along the entries that open
/// pages and along the back rule of both menus.
std::set<int32_t> ReachablePages() {
    std::vector<int32_t> open = {1, 14, 26, 44, 46, 57, 66, 13, 19, 51, 52, 69};
    std::set<int32_t> seen(open.begin(), open.end());
    while (!open.empty()) {
        const CMenuPage& page = menuPages[static_cast<size_t>(open.back())];
        open.pop_back();
        std::vector<int32_t> next = {page.parentMain, page.parentPause};
        for (int32_t i = 0; i < page.CountEntries(); ++i) {
            const CMenuEntry& entry = page.entries[static_cast<size_t>(i)];
            if (entry.action == eMenuAction::TextLine) {
                continue;
            }
            if (entry.action == eMenuAction::OpenJoinPage) {
                next.push_back(MenuPage::JoinGame);
            } else if (entry.action == eMenuAction::OpenAudioPage) {
                next.push_back(MenuPage::Audio);
            } else if (entry.target > 0) {
                next.push_back(entry.target);
            }
        }
        for (const int32_t page : next) {
            if (page > 0 && seen.insert(page).second) {
                open.push_back(page);
            }
        }
    }
    return seen;
}

TEST(MenuPages, TheReachablePagesAreThoseOfTheGame) {
    const std::set<int32_t> expected = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 19, 26,
                                        27, 35, 41, 43, 44, 45, 46, 51, 52, 57, 62, 66, 67, 68, 69};
    EXPECT_THAT(ReachablePages(), ElementsAreArray(expected));
}

TEST(MenuPages, TheMissionAndVehicleListsAreFilledAtStart) {
    const CMenuPage& missions = menuPages[MenuPage::MissionJump];
    EXPECT_EQ(gMissionListLength, 70);
    EXPECT_EQ(missions.CountEntries(), 90);
    EXPECT_EQ(missions.entries[1].action, eMenuAction::TextLine);
    EXPECT_EQ(missions.entries[2].action, eMenuAction::MissionJump);
    EXPECT_EQ(missions.entries[2].param, 2);
    EXPECT_EQ(missions.entries[88].param, 71);
    EXPECT_TRUE(missions.entries[89].IsBack());

    const CMenuPage& vehicles = menuPages[MenuPage::Vehicles];
    EXPECT_EQ(vehicles.CountEntries(), 58);
    EXPECT_EQ(vehicles.entries[1].param, 130);
    EXPECT_EQ(vehicles.entries[1].target, MenuPage::Loading);
    EXPECT_TRUE(vehicles.entries[57].IsBack());
}

class MenuInput : public ::testing::Test {
protected:
    void SetUp() override {
        gFrontEnd = {};
        gMenu.ready = true;
        gOptions = {};
        gFrontEnd.menuActive = true;
        gFrontEnd.pageFade = 255;
    }

    /// One frame of input with one button going down.
    static void Push(int16_t CPadState::*button) {
        CPad& pad = CPad::Player();
        pad.OldState = {};
        pad.NewState = {};
        pad.NewState.*button = CPadState::kButtonDown;
        FrontEnd_ProcessInput(gFrontEnd);
        pad.OldState = pad.NewState;
        pad.NewState = {};
    }

    static void Show(int32_t page, int32_t entry) {
        gFrontEnd.currentPage = page;
        gFrontEnd.selectedEntry = entry;
        gFrontEnd.pageFade = 255;
    }
};

TEST_F(MenuInput, UpAndDownWrapAndNeverStopOnTheBackEntry) {
    // The audio page: five entries, then its back entry.
    Show(MenuPage::Audio, 4);
    Push(&CPadState::DPadDown);
    EXPECT_EQ(gFrontEnd.selectedEntry, 0);
    Push(&CPadState::DPadUp);
    EXPECT_EQ(gFrontEnd.selectedEntry, 4);
    // A page that starts with a text line starts its selection at entry 1.
    Show(MenuPage::NewGameConfirm, 2);
    Push(&CPadState::DPadDown);
    EXPECT_EQ(gFrontEnd.selectedEntry, 1);
}

TEST_F(MenuInput, BackFollowsTheParentOfTheMenuInUse) {
    Show(MenuPage::LoadConfirm, 1);
    Push(&CPadState::ButtonB);
    EXPECT_EQ(gFrontEnd.currentPage, MenuPage::LoadList);
    // The load list's parent is the start page, which selects its load card on return.
    Push(&CPadState::ButtonB);
    EXPECT_EQ(gFrontEnd.currentPage, MenuPage::StartGame);
    EXPECT_EQ(gFrontEnd.selectedEntry, 1);
    // The loading page has no way back.
    Show(MenuPage::Loading, 0);
    Push(&CPadState::ButtonB);
    EXPECT_EQ(gFrontEnd.currentPage, MenuPage::Loading);
}

TEST_F(MenuInput, OpeningAPageDoesNotChangeTheOptionOfItsFirstEntry) {
    // The options carousel's second card opens the game settings, whose first entry is the aiming mode.
    gFrontEnd.mainMenuMode = true;
    Show(MenuPage::Options, 1);
    Push(&CPadState::ButtonA);
    ASSERT_EQ(gFrontEnd.currentPage, MenuPage::GameSettings);
    EXPECT_EQ(gOptions.autoTarget, AutoTarget::On);
    // Confirmed on its own page, the entry does step.
    Show(MenuPage::GameSettings, 0);
    Push(&CPadState::ButtonA);
    EXPECT_NE(gOptions.autoTarget, AutoTarget::On);
}

TEST_F(MenuInput, ACarouselBetweenCardsConfirmsNothing) {
    Show(MenuPage::Options, -1);
    Push(&CPadState::ButtonA);
    EXPECT_EQ(gFrontEnd.currentPage, MenuPage::Options);
}

TEST_F(MenuInput, StepsChangeVolumesAndBrightnessByTheirAmounts) {
    struct Case {
        int32_t entry; ///< On the audio page, or the display page for brightness.
        float amount;
        int32_t expected;
    };
    // 100 + 8 x 0.15 = 101.2 and 100 - 1.2 = 98.8; 336 + 32 x 0.15 = 340.8 and 336 - 4.8 = 331.2.
    const Case cases[] = {{0, 1.0f, 108},  {0, -1.0f, 92},  {0, 0.1f, 101},  {0, -0.1f, 98},
                          {-1, 1.0f, 368}, {-1, 0.1f, 340}, {-1, -0.1f, 331}};
    for (const Case& c : cases) {
        gOptions.musicVolume = 100;
        gOptions.brightness = 336;
        Show(c.entry < 0 ? MenuPage::Display : MenuPage::Audio, c.entry < 0 ? 0 : c.entry);
        FrontEnd_StepSlider(gFrontEnd, c.amount);
        EXPECT_EQ(c.entry < 0 ? gOptions.brightness : gOptions.musicVolume, c.expected) << c.amount;
    }
    gOptions.brightness = 690;
    Show(MenuPage::Display, 0);
    FrontEnd_StepSlider(gFrontEnd, 1.0f);
    EXPECT_EQ(gOptions.brightness, 700);
}

TEST_F(MenuInput, WithoutForceTouchTheSteeringCyclesPastItsPressureScheme) {
    Show(MenuPage::Controls, 3);
    std::vector<SteeringScheme> seen;
    for (int step = 0; step < 4; ++step) {
        FrontEnd_CycleSelected(gFrontEnd, 1);
        seen.push_back(gOptions.steeringScheme);
    }
    EXPECT_THAT(seen, ElementsAreArray({SteeringScheme::Buttons, SteeringScheme::Flick, SteeringScheme::Analogue,
                                        SteeringScheme::Buttons}));
}

TEST_F(MenuInput, TheControllerPageRestoresItsOwnDefaults) {
    gOptions.invertLook = true;
    gOptions.lookSensitivity = 0.9f;
    Show(MenuPage::ControllerSettings, 3);
    Push(&CPadState::ButtonA);
    EXPECT_FALSE(gOptions.invertLook);
    EXPECT_FLOAT_EQ(gOptions.lookSensitivity, 0.5f);
}

} // namespace
