// The game radio's bookkeeping that does not depend on the player's vehicle.

#include "audio/device/SampleManager.h"
#include "audio/music/MusicState.h"
#include "base/Random.h"

namespace music_manager {

void ServiceGameRadio() {
    State& s = Get();
    // Without a radio vehicle a pending request stops slot 0 and is dropped once it is quiet.
    if (s.requested) {
        CSampleManager::StopStream(kRadioSlot);
        if (!SlotPlays(false)) {
            s.requested = false;
            s.requestedTrack = MusicTrack::kNone;
        }
    }
    CMusicManager::CountFramesAway();
}

} // namespace music_manager

using namespace music_manager;

namespace {

constexpr uint8_t kRadioOff = 11;

struct EventPosition {
    int32_t event = 0;
    uint8_t track = 0;
    int32_t baseMs = 0; ///< Milliseconds.
};

constexpr EventPosition kEventPositions[] = {
    {40, 19, 8640}, {41, 19, 286720}, {42, 19, 509120}, {43, 18, 0}, {44, 18, 320200}, {45, 18, 672000},
};

} // namespace

uint8_t CMusicManager::GetRadioStation() {
    const State& s = Get();
    return s.menuStation == MusicTrack::kNone ? kRadioOff : s.menuStation;
}

void CMusicManager::SetVehicleRadioStation(uint8_t station) {
    Get().menuStation = station;
}

void CMusicManager::SetPositionForEvent(int32_t event) {
    State& s = Get();
    const int32_t r = static_cast<int32_t>(static_cast<uint32_t>(Random_Next()) % 128);
    for (const EventPosition& row : kEventPositions) {
        if (row.event != event || s.playingTrack == row.track || s.nextTrack == row.track) {
            continue;
        }
        s.tracks[row.track].savedPositionMs = r + row.baseMs;
        s.tracks[row.track].framesSinceSaved = 0;
    }
}

void CMusicManager::ForgetVehicle(const CVehicle*) {}

void CMusicManager::DrawStationName() {}
