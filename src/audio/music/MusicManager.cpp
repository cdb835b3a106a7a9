/*
 * Keeps the shared music state and drives stream slot 0 through its modes. Callers ask for a mode
 * through ChangeMode, and Service, run once per audio frame, either lets the current mode do its
 * work or takes the slot through silence into the requested one; the scripted mode alone is
 * entered directly. Every track has a record of its length and of where it was left, from which a
 * station resumes as if it had played on meanwhile. Initialise must succeed before Service or
 * ChangeMode do anything, and ResetStations then moves the stations to new positions.
 */
#include "audio/music/MusicManager.h"

#include <algorithm>
#include <array>

#include "audio/device/SampleManager.h"
#include "audio/manager/AudioManager.h"
#include "audio/music/MusicState.h"
#include "audio/music/UserMusic.h"
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/Random.h"

using namespace music_manager;

namespace music_manager {

// The one state shared by all the music files. It is built on the first call and lives until the
// program ends.
State& Get() {
    static State state;
    return state;
}

bool SlotPlays(bool pausedCounts) {
    return CSampleManager::IsStreamPlaying(kRadioSlot, pausedCounts);
}

// Must be called before the stream is stopped, since the position is read from the slot.
// stationStartTime is not moved on here, so a second call would count the same time twice: with a
// start at 100 s, calls at 160 s and 161 s would add 60 and then 61 seconds. ChangeTrack and
// ServiceModeChange therefore each guard it with a flag.
void SavePlayingPosition() {
    State& s = Get();
    // kNone lies past the end of the records and has no position to save.
    if (s.playingTrack >= MusicTrack::kCount) {
        return;
    }
    MusicTrackRecord& record = s.tracks[s.playingTrack];
    record.savedPositionMs = CSampleManager::GetStreamPosition(kRadioSlot);
    record.framesSinceSaved = 0;
    if (s.playingTrack <= MusicTrack::kUserTrack) {
        s.listeningTimes[s.playingTrack] += NonScaledSeconds() - s.stationStartTime;
    }
}

uint32_t AudioFrame() {
    return gAudioManager.frameCounter;
}

// In seconds, the unit of stationStartTime and of the listening times.
float NonScaledSeconds() {
    return static_cast<float>(CFrameTimer::nonPausingTime) / 1000.0f;
}

} // namespace music_manager

namespace {

// Indexed by track number, so the order must follow the constants in MusicTrack. Tracks may share
// a file: 11, 14 and 17 to 23 all use CITY.AT3, and 65 and 66 both use MISCOM2.AT3. They still
// have separate records.
constexpr std::array<std::string_view, MusicTrack::kCount> MusicTrackNames = {"AUDIO/MUSIC/RADIO00.AT3",
                                                                              "AUDIO/MUSIC/RADIO01.AT3",
                                                                              "AUDIO/MUSIC/RADIO02.AT3",
                                                                              "AUDIO/MUSIC/RADIO03.AT3",
                                                                              "AUDIO/MUSIC/RADIO04.AT3",
                                                                              "AUDIO/MUSIC/RADIO05.AT3",
                                                                              "AUDIO/MUSIC/RADIO06.AT3",
                                                                              "AUDIO/MUSIC/RADIO07.AT3",
                                                                              "AUDIO/MUSIC/RADIO08.AT3",
                                                                              "AUDIO/MUSIC/RADIO09.AT3",
                                                                              "",
                                                                              "AUDIO/MUSIC/CITY.AT3",
                                                                              "AUDIO/MUSIC/WATER.AT3",
                                                                              "AUDIO/MUSIC/SAWMILL.AT3",
                                                                              "AUDIO/MUSIC/CITY.AT3",
                                                                              "AUDIO/MUSIC/WATER.AT3",
                                                                              "AUDIO/MUSIC/WATER.AT3",
                                                                              "AUDIO/MUSIC/CITY.AT3",
                                                                              "AUDIO/MUSIC/CITY.AT3",
                                                                              "AUDIO/MUSIC/CITY.AT3",
                                                                              "AUDIO/MUSIC/CITY.AT3",
                                                                              "AUDIO/MUSIC/CITY.AT3",
                                                                              "AUDIO/MUSIC/CITY.AT3",
                                                                              "AUDIO/MUSIC/CITY.AT3",
                                                                              "AUDIO/MUSIC/POLICE.AT3",
                                                                              "AUDIO/MUSIC/TAXI.AT3",
                                                                              "AUDIO/NEWS/NEWS_A.AT3",
                                                                              "AUDIO/NEWS/NEWS_B.AT3",
                                                                              "AUDIO/NEWS/NEWS_C.AT3",
                                                                              "AUDIO/NEWS/NEWS_D.AT3",
                                                                              "AUDIO/NEWS/NEWS_E.AT3",
                                                                              "AUDIO/NEWS/NEWS_F.AT3",
                                                                              "AUDIO/NEWS/NEWS_G.AT3",
                                                                              "AUDIO/NEWS/NEWS_H.AT3",
                                                                              "AUDIO/NEWS/NEWS_I.AT3",
                                                                              "AUDIO/NEWS/NEWS_J.AT3",
                                                                              "AUDIO/NEWS/NEWS_K.AT3",
                                                                              "AUDIO/NEWS/NEWS_L.AT3",
                                                                              "AUDIO/NEWS/NEWS_M.AT3",
                                                                              "AUDIO/NEWS/NEWS_N.AT3",
                                                                              "AUDIO/CUTSCENE/SCENE40.AT3",
                                                                              "AUDIO/CUTSCENE/SCENE41.AT3",
                                                                              "AUDIO/CUTSCENE/SCENE42.AT3",
                                                                              "AUDIO/CUTSCENE/SCENE43.AT3",
                                                                              "AUDIO/CUTSCENE/SCENE44.AT3",
                                                                              "AUDIO/CUTSCENE/SCENE45.AT3",
                                                                              "AUDIO/CUTSCENE/CUTTEST.AT3",
                                                                              "AUDIO/CUTSCENE/SCENE47.AT3",
                                                                              "AUDIO/CUTSCENE/SCENE48.AT3",
                                                                              "AUDIO/CUTSCENE/SCENE49.AT3",
                                                                              "AUDIO/CUTSCENE/SCENE50.AT3",
                                                                              "AUDIO/CUTSCENE/FINAL.AT3",
                                                                              "AUDIO/CUTSCENE/FINAL_2.AT3",
                                                                              "AUDIO/CUTSCENE/SCENE53.AT3",
                                                                              "AUDIO/CUTSCENE/SCENE54.AT3",
                                                                              "AUDIO/CUTSCENE/SCENE55.AT3",
                                                                              "AUDIO/CUTSCENE/SCENE56.AT3",
                                                                              "AUDIO/CUTSCENE/SCENE57.AT3",
                                                                              "AUDIO/CUTSCENE/SCENE58.AT3",
                                                                              "AUDIO/CUTSCENE/SCENE59.AT3",
                                                                              "AUDIO/CUTSCENE/SCENE60.AT3",
                                                                              "AUDIO/CUTSCENE/SCENE61.AT3",
                                                                              "AUDIO/CUTSCENE/SCENE62.AT3",
                                                                              "AUDIO/CUTSCENE/INTRO.AT3",
                                                                              "AUDIO/MUSIC/FINALE.AT3",
                                                                              "AUDIO/MUSIC/MISCOM2.AT3",
                                                                              "AUDIO/MUSIC/MISCOM2.AT3"};

// Milliseconds added to the station positions by ResetStations, one entry per call and the same
// entry for all stations. An entry may be far longer than a track, as the sum is wrapped by the
// track's length: 34,000,000 in a track of 3,600,000 ms moves it by 1,600,000.
constexpr int32_t StationStartOffsets[CMusicManager::kOffsetCount] = {
    15000000, 22000000, 6000000,  19000000, 33000000, 18000000, 26000000, 2000000,  14000000, 29000000,
    10000000, 20000000, 34000000, 4000000,  17000000, 25000000, 31000000, 8000000,  16000000, 5000000,
    24000000, 30000000, 7000000,  11000000, 21000000, 12000000, 3000000,  23000000, 0};

// Length in milliseconds entered for tracks above the user track, whose streams are not asked.
// SetTrackLength can replace it.
constexpr int32_t kShortTrackLength = 100;
constexpr int32_t kFadeModes = 4; ///< Mode changes and track picks happen on every fourth audio frame.

/// A random position step, a multiple of 1,024 ms below 2^27.
int32_t RandomPositionStep() {
    // The product needs up to 48 bits, hence the 64-bit operand. The mask clears the low ten bits
    // and everything from bit 27 up. For r = 1,048,576 the shift gives 32,767 and the mask leaves
    // 31,744.
    const uint32_t r = static_cast<uint32_t>(Random_Next());
    return static_cast<int32_t>(((uint64_t{r} * 0xFFFF) >> 21) & 0x7FFFC00);
}

/// One of the audio manager's random numbers of the frame, by a track's number.
int64_t AudioRandomOf(int32_t track) {
    // This reads a number and does not draw one, so repeated calls see the same value until the
    // audio manager changes it. The remainder keeps any track number inside the array.
    return gAudioManager.random[static_cast<size_t>(track) % gAudioManager.random.size()];
}

// Forgets what is playing, wanted or under way. The modes, the track records and the request saved
// for the front end are kept, and the stream itself is not stopped.
void ClearPlayState(State& s) {
    s.pendingReset = false;
    s.pendingChange = false;
    s.wantedTrack = MusicTrack::kNone;
    s.playingTrack = MusicTrack::kNone;
    s.nextTrack = MusicTrack::kNone;
    s.requestedTrack = MusicTrack::kNone;
    s.requested = false;
    s.changing = false;
    s.starting = false;
    s.fadeInCounter = kNoFadeIn;
    s.stepCounter = 0;
    s.stepCountdown = 0;
    s.confirmStep = false;
    s.modeChangePending = false;
    s.keepWanted = false;
}

void SetUpTracks(State& s) {
    // The result is dropped; the call just moves the generator on by one, which shifts every draw
    // below.
    Random_Next();
    for (int32_t t = 0; t < MusicTrack::kCount; ++t) {
        MusicTrackRecord& record = s.tracks[t];
        // Drawn for every track, including those that do not use it, so the generator advances
        // equally for each.
        const int64_t step = RandomPositionStep();
        const int64_t a = AudioRandomOf(t);
        if (t <= MusicTrack::kUserTrack) {
            record.lengthMs = CSampleManager::GetStreamLength(t);
            // With a = 7, a step of 31,744 and a length of 180,000 ms, the product 222,208 gives a
            // position of 42,208. A stream without a length starts at 0, which also avoids a
            // division by zero.
            record.savedPositionMs = record.lengthMs > 0 ? static_cast<int32_t>((a * step) % record.lengthMs) : 0;
        } else if (t <= MusicTrack::kTaxi) {
            record.lengthMs = kShortTrackLength;
            record.savedPositionMs = static_cast<int32_t>((a * step) % kShortTrackLength);
        } else {
            // News, cutscenes and the tracks after them begin at their start.
            record.lengthMs = kShortTrackLength;
            record.savedPositionMs = 0;
        }
        record.framesSinceSaved = 0;
    }
}

// The scripted mode has no tracks to manage here, since the script's own calls start and stop
// them; its volume is set again on every frame. Idle leaves the slot alone.
void RunModeService(MusicMode mode) {
    switch (mode) {
    case MusicMode::FrontEnd:
        ServiceFrontEnd();
        break;
    case MusicMode::GameRadio:
        ServiceGameRadio();
        break;
    case MusicMode::Scripted:
        CSampleManager::SetStreamVolume(kFullVolume, kCentrePan, true, kRadioSlot);
        break;
    case MusicMode::Idle:
        break;
    }
}

/// A mode change waits for slot 0 to fall silent, on every fourth frame.
void ServiceModeChange(State& s) {
    // While this is set, Service holds on to pendingMode, so a mode requested in the meantime
    // waits until this change is complete.
    s.modeChangePending = true;
    if (AudioFrame() % kFadeModes != 0) {
        return;
    }
    s.stepCounter = 0;
    s.stepCountdown = 0;
    s.confirmStep = false;
    if (SlotPlays(false)) {
        // The slot may need more than one round to fall silent; the position and listening time
        // are saved in the first.
        if (!s.modeChangeSaved) {
            SavePlayingPosition();
            s.modeChangeSaved = true;
        }
        // The switch comes in a later round at the earliest: a stream stopped on frame 100 lets
        // the mode change on frame 104.
        CSampleManager::StopStream(kRadioSlot);
        return;
    }
    s.modeChangeSaved = false;
    s.currentMode = s.pendingMode;
    s.modeChangePending = false;
    s.changing = false;
    s.starting = false;
    // With both tracks at none, the new mode starts from silence and sees no track change under
    // way.
    s.nextTrack = MusicTrack::kNone;
    s.playingTrack = MusicTrack::kNone;
    // RequestTrack sets keepWanted when a track is asked for on the way into the front end.
    // Without it, the wanted track belongs to the mode being left and is dropped.
    if (!s.keepWanted) {
        s.wantedTrack = MusicTrack::kNone;
    }
    s.keepWanted = false;
}

} // namespace

// Returns false when the music is disabled, and then changes nothing but that flag. It may be
// called again: the play state is cleared, but lengths and positions survive because the tracks
// are set up once.
bool CMusicManager::Initialise(bool disabled) {
    State& s = Get();
    s.disabled = disabled;
    if (disabled) {
        return false;
    }
    if (!s.initialised) {
        SetUpTracks(s);
    }
    ClearPlayState(s);
    // All three modes must agree, or the next Service would begin a mode change.
    s.requestedMode = MusicMode::Idle;
    s.currentMode = MusicMode::Idle;
    s.pendingMode = MusicMode::Idle;
    s.initialised = true;
    return true;
}

// Gives every station and the user track a new position, so that the radio does not carry on where
// it was. The play state is cleared first, while the mode stays as it is.
void CMusicManager::ResetStations() {
    State& s = Get();
    if (s.disabled) {
        return;
    }
    ClearPlayState(s);
    const int64_t offset = StationStartOffsets[s.offsetIndex];
    // Wraps after the last of the 29 entries, so successive resets use different offsets.
    s.offsetIndex = (s.offsetIndex + 1) % kOffsetCount;
    for (int32_t k = 0; k <= MusicTrack::kUserTrack; ++k) {
        MusicTrackRecord& record = s.tracks[k];
        const int64_t length = record.lengthMs;
        // The step is drawn before the fraction.
        const int64_t step = RandomPositionStep();
        const int64_t share = static_cast<int64_t>(static_cast<double>(length) * Random_Float());
        // Summed in 64 bits and then wrapped. With a length of 180,000 ms, a saved position of
        // 42,208, an offset of 15,000,000, a random number of 7, a step of 31,744 and a share of
        // 90,000, the sum is 15,163,959 and the new position 43,959.
        const int64_t moved = int64_t{record.savedPositionMs} + offset + AudioRandomOf(k) + step + share;
        record.savedPositionMs = length > 0 ? static_cast<int32_t>(moved % length) : 0;
        record.framesSinceSaved = 0;
    }
    ReloadListeningTimes();
}

// The argument is not the value of MusicMode: 3 means Idle, whose enum value is 4, so it must not
// be cast. Front end, game radio and idle are merely requested here and reached through Service.
// Numbers from 4 up are ignored.
void CMusicManager::ChangeMode(uint8_t mode) {
    State& s = Get();
    if (!s.initialised || mode >= 4) {
        return;
    }
    switch (mode) {
    case 1:
        s.requestedMode = MusicMode::GameRadio;
        RestoreSavedRequest();
        s.frontEndActive = false;
        break;
    case 2:
        s.requestedMode = MusicMode::Scripted;
        // The position has to be read before the slot is stopped below.
        if (SlotPlays(false)) {
            SavePlayingPosition();
        }
        StopSlotUntilQuiet();
        // Entered at once and not through Service, so that PlayScriptedTrack is accepted directly
        // after this call.
        s.currentMode = MusicMode::Scripted;
        s.changing = false;
        s.starting = false;
        s.nextTrack = s.playingTrack = s.wantedTrack = s.requestedTrack = MusicTrack::kNone;
        s.requested = false;
        break;
    case 3:
        s.requestedMode = MusicMode::Idle;
        break;
    default:
        s.requestedMode = MusicMode::FrontEnd;
        // A request already set aside is not overwritten when the front end is asked for again.
        // RestoreSavedRequest brings it back on the way to the game radio.
        if (!s.saved) {
            s.savedTrack = s.requestedTrack;
            s.saved = s.requested;
        }
        s.frontEndActive = true;
        break;
    }
}

// To be called once per audio frame. A noted reset is applied first, even when the music is
// disabled or not initialised.
void CMusicManager::Service() {
    State& s = Get();
    if (s.pendingReset) {
        s.stationStartTime = s.pendingResetTime;
        s.pendingReset = false;
    }
    if (!s.initialised || s.disabled) {
        return;
    }
    MusicMode mode = s.requestedMode;
    // A change under way keeps its target; otherwise the requested mode becomes the target.
    if (s.modeChangePending) {
        mode = s.pendingMode;
    } else {
        s.pendingMode = mode;
    }
    const bool justMuted = gAudioManager.muted && !gAudioManager.wasMuted;
    if (mode == s.currentMode) {
        if (mode == MusicMode::FrontEnd && justMuted) {
            // Muting in the front end pretends that the mode is idle. From the next frame the
            // modes differ, so ServiceModeChange saves and stops the track and then enters the
            // front end afresh.
            s.currentMode = MusicMode::Idle;
        } else {
            RunModeService(mode);
        }
    } else {
        // Stays set once it has been set, because the change takes several frames and the
        // comparison may no longer hold by its end.
        s.leavingMute = s.leavingMute || (!gAudioManager.muted && gAudioManager.wasMuted);
        ServiceModeChange(s);
    }
}

// A station is treated as if it had played on while it was not heard. Tracks above the user track
// have no such position and give 0.
int32_t CMusicManager::GetResumePosition(int32_t track) {
    const State& s = Get();
    if (track < 0 || track > MusicTrack::kUserTrack) {
        return 0;
    }
    const MusicTrackRecord& record = s.tracks[track];
    // Left at 60,000 ms and away for 300 frames, a station is at 60,000 + 9,900 + 500 = 70,400 ms;
    // with a length of 65,000 it resumes at 5,400. The product is formed in 64 bits so that a long
    // absence cannot overflow.
    const int64_t p = int64_t{record.framesSinceSaved} * kMsPerFrame + record.savedPositionMs + kResumeLeadMs;
    // Without a length yet the stream itself wraps the position by its duration.
    return SaturatingCast<int32_t>(record.lengthMs > 0 ? p % record.lengthMs : p);
}

// One call stands for one frame. Calling it twice in a frame would make the stations run ahead at
// double speed.
void CMusicManager::CountFramesAway() {
    State& s = Get();
    for (int32_t t = 0; t <= MusicTrack::kLastNews; ++t) {
        ++s.tracks[t].framesSinceSaved;
    }
}

std::string_view CMusicManager::GetTrackName(int32_t track) {
    return track >= 0 && track < MusicTrack::kCount ? MusicTrackNames[track] : std::string_view();
}

// The saved position is not wrapped to the new length here; GetResumePosition does that when the
// track is resumed.
void CMusicManager::SetTrackLength(int32_t track, int32_t lengthMs) {
    if (track >= 0 && track < MusicTrack::kCount) {
        Get().tracks[track].lengthMs = lengthMs;
    }
}

// Numbers outside the table are clamped: -1 gives track 0 and kNone gives track 66. The reference
// is to the live record, whose values go on changing.
const MusicTrackRecord& CMusicManager::GetTrack(int32_t track) {
    return Get().tracks[std::clamp<int32_t>(track, 0, MusicTrack::kCount - 1)];
}

bool CMusicManager::IsInitialised() {
    return Get().initialised;
}

// The mode in effect, which can lag behind the requested one while a change waits for silence.
MusicMode CMusicManager::GetCurrentMode() {
    return Get().currentMode;
}

// During a front-end track change this still names the old track until the new one is confirmed as
// playing.
uint8_t CMusicManager::GetPlayingTrack() {
    return Get().playingTrack;
}
