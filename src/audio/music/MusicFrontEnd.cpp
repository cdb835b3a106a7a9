// What slot 0 plays in the front end, and the requests of the menus and the script.

#include <algorithm>

#include "audio/device/SampleManager.h"
#include "audio/manager/AudioManager.h"
#include "audio/music/MusicState.h"
#include "audio/music/UserMusic.h"
#include "frontend/Stats.h"

namespace music_manager {
namespace {

constexpr int32_t kStopAttempts = 8; ///< A stopped stream reports silence at once; this only bounds the wait.

// The third argument is true for the mission-complete track alone, here and in StartNextTrack, so
// the two calls must agree on it.
void ApplyVolume(State& s) {
    CSampleManager::SetStreamVolume(s.volume, kCentrePan, s.playingTrack == MusicTrack::kMissionComplete, kRadioSlot);
}

/// Applied every frame once the delay is over, so that a change of the music volume in the menu is heard at once.
void FadeIn(State& s) {
    // The volume stays where StartNextTrack put it until the delay has run down, one count per
    // frame.
    if (s.fadeDelay > 0) {
        --s.fadeDelay;
        return;
    }
    // A volume at or above the target is left alone, so this never lowers it. The sum is formed in
    // 32 bits and capped before the cast, so it cannot wrap in a byte.
    if (s.volume < s.targetVolume) {
        s.volume = static_cast<uint8_t>(std::min<int32_t>(s.volume + kFadeStep, s.targetVolume));
    }
    ApplyVolume(s);
}

// Runs on every front-end frame while a request is still marked, and finishes once slot 0 is
// silent. Until then it counts the frame as time away, so that the stations seem to play on, and
// leaves the request in place to come back next frame. A saved track of kNone (68) fails the range
// check and gives a start of 0.
void DropPendingRequest(State& s) {
    CSampleManager::StopStream(kRadioSlot);
    s.requestStart = s.savedTrack < MusicTrack::kCount ? s.tracks[s.savedTrack].savedPositionMs : 0;
    if (SlotPlays(false)) {
        CMusicManager::CountFramesAway();
        return;
    }
    s.requestedTrack = MusicTrack::kNone;
    s.requested = false;
    s.nextTrack = s.wantedTrack = s.playingTrack = MusicTrack::kNone;
}

// Reached when the current track is also the next one but slot 0 is silent, meaning that it has
// run out. Tracks without a branch, such as kNone and the user track, stay silent. A StartStream
// that fails here is repeated next frame, because the slot is still silent then.
void RestartFinishedTrack(State& s) {
    const uint8_t track = s.playingTrack;
    if (track <= MusicTrack::kLastStation || track == MusicTrack::Finale) {
        s.tracks[track].savedPositionMs = 0;
        s.tracks[track].framesSinceSaved = 0;
        CSampleManager::StartStream(track, 0, kRadioSlot);
    } else if (track == MusicTrack::kMissionComplete) {
        // While the game is muted the jingle does not hand slot 0 back to the radio.
        if (gAudioManager.muted) {
            return;
        }
        // The jingle is over: ask for the game radio and put back the request that ChangeMode set
        // aside on entering the front end. Service carries out the change itself.
        s.requestedMode = MusicMode::GameRadio;
        RestoreSavedRequest();
        if (s.singletonWanted) {
            cCustomSoundTrack::Instance();
        }
    } else if (track == MusicTrack::kAfterFinale) {
        s.finalePlayed = true;
        CSampleManager::StartStream(track, 0, kRadioSlot);
    }
}

void StartNextTrack(State& s) {
    const uint8_t track = s.nextTrack;
    if (track == MusicTrack::kUserTrack && !UserMusic_HasTracks()) {
        // Nothing to play: the change is over, so that the next track asked for is taken up.
        s.playingTrack = track;
        s.changing = false;
        return;
    }
    // GetResumePosition answers 0 for anything above the user track, so tracks 11 to 24 start at
    // the beginning as well.
    const int32_t start = track <= MusicTrack::kPolice ? CMusicManager::GetResumePosition(track) : 0;
    if (!CSampleManager::StartStream(track, start, kRadioSlot)) {
        return; // Tried again next frame.
    }
    if (s.nextLooping) {
        CSampleManager::SetStreamLooping(kRadioSlot);
    }
    s.fadeDelay = kFadeDelayFrames;
    s.targetVolume = kTargetVolume;
    // The jingle starts at its target volume. Every other track starts at 0 and is raised by
    // FadeIn, which does not run before ChangeTrack has confirmed the start.
    s.volume = track == MusicTrack::kMissionComplete ? kTargetVolume : 0;
    CSampleManager::SetStreamVolume(s.volume, kCentrePan, track == MusicTrack::kMissionComplete, kRadioSlot);
    // SavePlayingPosition later measures the listening time from this moment.
    if (track <= MusicTrack::kUserTrack) {
        s.stationStartTime = NonScaledSeconds();
    }
    // The stream is started but not yet confirmed. ChangeTrack sees the flag next frame and does
    // not take the new stream for the old one and stop it.
    s.starting = true;
}

// Carries a track change over several frames: stop the old stream, wait for silence, start the
// next track, then confirm that it plays. The flags changing and starting hold the progress, and
// ServiceFrontEnd takes no new wanted track while either is set.
void ChangeTrack(State& s) {
    s.changing = true;
    if (SlotPlays(false) && !s.starting) {
        // Save once per change. A second save would add the same listening time again.
        if (!s.trackChangeSaved) {
            SavePlayingPosition();
            s.trackChangeSaved = true;
        }
        CSampleManager::SetStreamVolume(0, kCentrePan, false, kRadioSlot);
        CSampleManager::StopStream(kRadioSlot);
        return;
    }
    s.trackChangeSaved = false;
    // The slot plays and the start was ours, so the next track now counts as the playing one.
    if (s.starting && SlotPlays(false)) {
        s.playingTrack = s.nextTrack;
        s.starting = false;
        s.changing = false;
        return;
    }
    if (s.nextTrack == MusicTrack::kNone) {
        // Silence is reached: the change is over, or no later track would ever be taken up.
        s.playingTrack = s.nextTrack;
        s.changing = false;
        return;
    }
    StartNextTrack(s);
}

} // namespace

// Copies the track together with its loop flag. Call it only between changes, since ChangeTrack
// reads nextTrack again in each step.
void TakeWantedTrack(State& s) {
    s.nextTrack = s.wantedTrack;
    s.nextLooping = s.startValue != 0;
}

// Stops the slot within the call instead of over several frames. It returns after the last attempt
// even if the slot still reports playing.
void StopSlotUntilQuiet() {
    for (int32_t i = 0; i < kStopAttempts && SlotPlays(false); ++i) {
        CSampleManager::StopStream(kRadioSlot);
    }
}

// Counterpart of the front-end case in ChangeMode. Without a saved request the current one is left
// as it is, and the saved track is forgotten either way.
void RestoreSavedRequest() {
    State& s = Get();
    if (s.saved) {
        s.requestedTrack = s.savedTrack;
        s.requested = true;
    }
    s.saved = false;
    s.savedTrack = MusicTrack::kNone;
}

void ReloadListeningTimes() {
    State& s = Get();
    std::array<float, kStationCount> times = {};
    bool any = false;
    for (int32_t k = 0; k < kStationCount; ++k) {
        times[k] = gStats.GetListeningTime(k);
        any = any || times[k] != 0.0f;
    }
    // If all the stored times are zero, the times counted so far are kept.
    if (any) {
        s.listeningTimes = times;
    }
}

void ServiceFrontEnd() {
    State& s = Get();
    if (s.requested) {
        DropPendingRequest(s);
    } else if (s.requestStart != 0) {
        s.requestedTrack = MusicTrack::kNone;
    }
    // The wanted track is looked at on every fourth audio frame, so several requests in quick
    // succession lead to one change, to the last of them.
    if (AudioFrame() % 4 == 0 && !s.changing && !s.starting) {
        TakeWantedTrack(s);
    }
    // No change is due: fade the track in while it plays, or deal with its end.
    if (s.nextTrack == s.playingTrack) {
        if (SlotPlays(false)) {
            FadeIn(s);
        } else {
            RestartFinishedTrack(s);
        }
        return;
    }
    ChangeTrack(s);
}

} // namespace music_manager

using namespace music_manager;

// Takes effect in the front end or on the way into it; elsewhere the track is ignored. kNone is
// rejected by the range check, so silence is asked for through ClearRequest. Of startValue it
// matters only whether it is zero, as TakeWantedTrack turns it into the loop flag.
void CMusicManager::RequestTrack(uint8_t track, uint8_t startValue) {
    State& s = Get();
    s.singletonWanted = false;
    cCustomSoundTrack::Instance();
    if (!s.initialised || track >= MusicTrack::kCount) {
        return;
    }
    if (s.requestedMode == MusicMode::FrontEnd || s.currentMode == MusicMode::FrontEnd) {
        s.wantedTrack = track;
        s.startValue = startValue;
        if (s.requestedMode == MusicMode::FrontEnd && s.currentMode != MusicMode::FrontEnd) {
            s.keepWanted = true; // The change to the front end under way keeps this track.
        }
    }
}

void CMusicManager::StartWantedTrack() {
    State& s = Get();
    const bool frontEnd = s.requestedMode == MusicMode::FrontEnd || s.currentMode == MusicMode::FrontEnd;
    // Replacing nextTrack in the middle of a start would make ChangeTrack record the wrong track
    // as playing.
    if (s.initialised && frontEnd && !s.changing && !s.starting) {
        TakeWantedTrack(s);
    }
}

void CMusicManager::SetRadioStation(uint8_t track) {
    State& s = Get();
    // A marked request wins over the station set here.
    if (!s.requested) {
        s.requestedTrack = track;
    }
}

// The music stops when the next service picks up kNone and ChangeTrack runs the slot down to
// silence.
void CMusicManager::ClearRequest() {
    State& s = Get();
    if (s.requestedMode == MusicMode::FrontEnd || s.currentMode == MusicMode::FrontEnd) {
        s.wantedTrack = MusicTrack::kNone;
    }
}

void CMusicManager::StopRequestedTrack() {
    State& s = Get();
    if (s.requested) {
        s.requested = false;
        s.requestedTrack = MusicTrack::kNone;
    }
}

bool CMusicManager::QueueStationChange(uint8_t station, int32_t startMs) {
    State& s = Get();
    if (station >= MusicTrack::kCount) {
        return false;
    }
    const int32_t length = s.tracks[station].lengthMs;
    s.pendingChange = true;
    s.pendingStation = station;
    // A start of -1 is passed on as it is, and an unknown length gives 0. Otherwise the start is
    // wrapped: 400,000 ms in a track of 180,000 ms becomes 40,000.
    s.pendingStart = startMs == -1 || length <= 0 ? (startMs == -1 ? -1 : 0) : startMs % length;
    return true;
}

bool CMusicManager::IsPlayingTrack(uint8_t track) {
    return SlotPlays(false) && Get().playingTrack == track;
}

// Needs ChangeMode(2) first, which sets the scripted mode at once. The track is preloaded here and
// begins with StartScriptedTrack, though playingTrack names it already.
void CMusicManager::PlayScriptedTrack(uint8_t track) {
    State& s = Get();
    if (s.currentMode != MusicMode::Scripted || track >= MusicTrack::kCount) {
        return;
    }
    gAudioManager.scanner.Stop();
    StopSlotUntilQuiet();
    CSampleManager::PreloadStream(track, kRadioSlot);
    CSampleManager::SetStreamVolume(kFullVolume, kCentrePan, true, kRadioSlot);
    s.playingTrack = track;
}

void CMusicManager::StartScriptedTrack() {
    State& s = Get();
    if (s.currentMode != MusicMode::Scripted) {
        return;
    }
    s.requested = false;
    CSampleManager::StartPreloadedStream(kRadioSlot, 0);
}

// The mode stays scripted, so another track can be preloaded afterwards.
void CMusicManager::StopScriptedMusic() {
    State& s = Get();
    if (s.currentMode != MusicMode::Scripted) {
        return;
    }
    StopSlotUntilQuiet();
    s.playingTrack = MusicTrack::kNone;
}

// The span refers to the shared state itself: writing through it changes the counted times.
std::span<float> CMusicManager::GetListeningTimes() {
    return Get().listeningTimes;
}

// On a tie the lowest station number wins, so with no listening time at all the answer is 0.
int32_t CMusicManager::GetFavouriteStation() {
    const auto& times = Get().listeningTimes;
    return static_cast<int32_t>(std::max_element(times.begin(), times.end()) - times.begin());
}

// Only notes the time, in seconds (90,500 ms becomes 90.5). The next Service makes it the new
// start of the listening time.
void CMusicManager::ResetHook(uint32_t gameTimeMs) {
    State& s = Get();
    s.pendingReset = true;
    s.pendingResetTime = static_cast<float>(gameTimeMs) / 1000.0f;
}

// playingTrack is left unchanged, and RestartFinishedTrack has no branch for the user track, so
// the front end does not start it again.
void CMusicManager::StopUserTrack() {
    if (Get().playingTrack == MusicTrack::kUserTrack) {
        CSampleManager::StopStream(kRadioSlot);
    }
}
