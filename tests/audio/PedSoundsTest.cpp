/*
 * Checks the requests that ProcessPed queues for a ped's events, with the camera two units away.
 * Hear posts one event on a fixed entity of the global manager and returns what landed in the
 * active queue. The manager's sample counter and its playerWeaponSoundGroup carry over from one
 * call to the next, and some tests rely on that.
 */
#include "audio/manager/AudioManager.h"
#include "control/camera/Camera.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "support/PedFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t kEntity = 11;

class PedSoundsTest : public test::PedFixture {
protected:
    PedSoundsTest() {
        ped = AddPed();
        gAudioManager.queueCount = {0, 0};
        gAudioManager.activeQueue = 0;
        gAudioManager.random = {0, 0, 0, 0, 0};
        gAudioManager.request.entityIndex = kEntity;
        gCamera.m_matrix.position = ped->GetPosition() + CVector(2.0f, 0.0f, 0.0f);
    }

    // The entity belongs to the global manager, so it is blanked again and no posted event stays
    // behind for later tests.
    ~PedSoundsTest() override { gAudioManager.entities[kEntity] = CAudioEntity{}; }

    /// Posts one event and returns the requests that it queued.
    std::vector<CSoundRequest> Hear(uint16_t event) {
        CAudioEntity& entity = gAudioManager.entities[kEntity];
        entity.eventIds[0] = event;
        entity.eventCount = 1;
        // Emptied before each event, so that the result holds this event's requests alone.
        gAudioManager.queueCount = {0, 0};
        gAudioManager.ProcessPed(ped);
        const uint8_t queue = gAudioManager.activeQueue;
        // Copied in the order of queueing and not by queueOrder, so a pair keeps its first sample
        // at index 0.
        return {gAudioManager.queues[queue].begin(),
                gAudioManager.queues[queue].begin() + gAudioManager.queueCount[queue]};
    }

    CPed* ped = nullptr;
};

TEST_F(PedSoundsTest, FootstepsTakeTheBankOfTheGroundOnlyWhileItIsLoaded) {
    struct Case {
        SurfaceKind surface;
        int32_t loadedGroup;
        int32_t firstSample;
        int32_t bank;
    };
    const Case cases[] = {
        {static_cast<SurfaceKind>(2), 61, 5633, 61},  // Grass, its bank loaded.
        {static_cast<SurfaceKind>(2), 64, 178, 0},    // Grass, another bank loaded: the plain steps.
        {static_cast<SurfaceKind>(19), 65, 5653, 65}, // Sand.
        {static_cast<SurfaceKind>(25), 0, 139, 0},    // Its own samples in the common bank.
        {static_cast<SurfaceKind>(1), 61, 178, 0},    // Tarmac.
    };
    for (const Case& c : cases) {
        ped->groundSurface = c.surface;
        // This names the extra bank that is loaded. Grass wants 61; with 64 there it falls back on
        // sample 178 of bank 0.
        gAudioManager.playerWeaponSoundGroup = c.loadedGroup;
        const std::vector<CSoundRequest> heard = Hear(33);
        ASSERT_EQ(heard.size(), 1u) << static_cast<int>(c.surface);
        EXPECT_EQ(heard[0].sampleId, c.firstSample) << static_cast<int>(c.surface); // All random numbers are 0.
        EXPECT_EQ(heard[0].bank, c.bank) << static_cast<int>(c.surface);
        EXPECT_EQ(heard[0].counter, 1); // The left foot.
    }
}

TEST_F(PedSoundsTest, ThePlayersWeaponPicksTheExtraBank) {
    CPlayerPed* player = Place(new CPlayerPed, {}, 0.0f);
    GetCurrentPlayerInfo().ped = player;
    player->groundSurface = static_cast<SurfaceKind>(1); // The ground has no say in it.
    player->weapons.currentSlot = 0;
    gAudioManager.playerWeaponSoundGroup = 0;
    // The order matters: weapon 5 comes straight after 19, so an unchanged group shows as 65.
    for (const auto& [weapon, group] : {std::pair{2, 61}, std::pair{19, 65}, std::pair{5, 65}, std::pair{33, 66}}) {
        player->weapons.slots[0].type = static_cast<WeaponType>(weapon);
        gAudioManager.UpdatePlayerState();
        EXPECT_EQ(gAudioManager.playerWeaponSoundGroup, group) << weapon; // 5 has no group and keeps the last.
    }
    GetCurrentPlayerInfo().ped = nullptr;
}

TEST_F(PedSoundsTest, ThePairsRightSampleTakingSixtyStartsTheCounterAgain) {
    // Guards against a run in which no right sample takes 60, which would otherwise pass without
    // checking anything.
    bool seen = false;
    int32_t previousRight = 0;
    for (int pair = 0; pair < 60; ++pair) {
        const std::vector<CSoundRequest> heard = Hear(58); // the flame thrower's start, close by: a pair
        ASSERT_EQ(heard.size(), 2u);
        EXPECT_EQ(heard[1].pan, 127);
        if (previousRight == 60) {
            // The left sample after a right one with 60 takes 21, not 61.
            EXPECT_EQ(heard[0].counter, 21);
            seen = true;
        }
        previousRight = heard[1].counter;
    }
    EXPECT_TRUE(seen);
}

TEST_F(PedSoundsTest, SilentFeetMakeNoSteps) {
    ped->pedFlags.Set(PedFlag::SilentFootsteps);
    EXPECT_TRUE(Hear(34).empty());
    EXPECT_TRUE(Hear(35).empty());
}

} // namespace
