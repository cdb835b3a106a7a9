/*
 * Checks the radio station a script is told about and the music change a script can ask for. The
 * constructor defines the taxi model and creates the player, and SitInCar then puts him in a new
 * car with a chosen station. Run returns the global `result` after one step.
 */
#include "audio/music/MusicState.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "script/ScriptEngine.h"
#include "streaming/modelinfo/FixedModels.h"
#include "support/CarFixture.h"
#include "support/ScriptRunner.h"

#include <gmock/gmock.h>

namespace {

class RadioCommandsTest : public test::CarFixture {
protected:
    RadioCommandsTest() {
        DefineCar(FixedModel::CityTaxi);
        Run("CreatePlayer 0 0 0 0 result");
    }

    int32_t Run(const std::string& lines) {
        script.Start("global result \n " + lines);
        script.Step();
        return script.Int("result");
    }

    /// Seats the player in a new car of that model with that station.
    void SitInCar(int model, uint8_t station) {
        CPlayerPed* player = GetCurrentPlayerPed();
        CAutomobile* car = AddCar(EntityStatus::Player, {}, model);
        car->radioStation = station;
        // Car and player are linked in both directions, and his state is set to match.
        car->SetDriver(player);
        player->vehicle = car;
        player->inVehicle = true;
        player->state = ePedState::InVehicle;
    }

    test::ScriptRunner script{bundle};
};

TEST_F(RadioCommandsTest, TheScriptHearsOnlyBroadcastStationsAndATaxiOnlyWhileItsDispatchIsOff) {
    ASSERT_NE(GetCurrentPlayerPed(), nullptr);
    SitInCar(kSaloon, 5);
    EXPECT_EQ(Run("GetPlayerRadioStation result"), 5);
    // Station 11 is not reported to the script, which gets -1 instead.
    GetCurrentPlayerPed()->vehicle->radioStation = 11;
    EXPECT_EQ(Run("GetPlayerRadioStation result"), -1);

    SitInCar(FixedModel::CityTaxi, 3);
    EXPECT_EQ(Run("SetTaxiDispatchRadio 0 \n GetPlayerRadioStation result"), 3);
    // The dispatch channel is no broadcast station.
    EXPECT_EQ(Run("SetTaxiDispatchRadio 1 \n GetPlayerRadioStation result"), -1);
    // The car's own station survived the dispatch channel and is heard again once that is off.
    EXPECT_EQ(Run("SetTaxiDispatchRadio 0 \n GetPlayerRadioStation result"), 3);
}

TEST_F(RadioCommandsTest, AScriptedMusicTrackWaitsAsAStationChangeFromItsOffset) {
    music_manager::State& music = music_manager::Get();
    // The length makes the wrap visible: 5000 - 3000 = 2000 is the start. Track 259 is 256 + 3, so
    // its low byte picks track 3.
    music.tracks[3].lengthMs = 3000;
    Run("RequestScriptedMusicTrack 259 5000"); // The track's low byte, from 5,000 ms wrapped to its length.
    EXPECT_TRUE(music.pendingChange);
    EXPECT_EQ(music.pendingStation, 3);
    EXPECT_EQ(music.pendingStart, 2000);
    // The music state is shared, so the request and the length are put back for later tests.
    music.pendingChange = false;
    music.tracks[3].lengthMs = 0;
}

} // namespace
