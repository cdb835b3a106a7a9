/*
 * Turns the events queued on an audio entity into flat, unpositioned sound requests for menus,
 * pickups, garages, the radio and similar. CAudioManager::ProcessFrontEnd walks the entity's
 * events in order, and OneEvent finds the row of each in kFrontEndRows, asks Guarded whether it
 * may sound now, and calls the row's play function. Those functions choose sample, frequency,
 * volume and pan and end in Play, which fills the manager's one shared request and queues it. The
 * repeat guards, the request counter and the last tuning sample live in gFrontEnd and carry over
 * from frame to frame.
 */
#include <algorithm>
#include <iterator>

#include "audio/SoundEvent.h"
#include "audio/device/SampleManager.h"
#include "audio/entities/EntitySounds.h"
#include "audio/manager/AudioManager.h"
#include "audio/music/MusicManager.h"
#include "effects/sky/WeatherCycle.h"

namespace {

constexpr uint8_t kLeftPan = 0;
constexpr uint8_t kCentrePan = 63;
constexpr uint8_t kRightPan = 127;
constexpr uint8_t kMenuBank = 3;
constexpr uint8_t kFullVolume = 127;
constexpr uint32_t kRepeatFrames = 5;
constexpr uint32_t kOwnFrequency = 0; ///< In a row: the sample's own frequency.

/// What the front-end sounds keep between frames.
struct FrontEndState {
    // Wraps from 255 to 0. Two requests made in a row, such as the halves of a pair, therefore
    // differ in their counter.
    uint8_t counter = 0;         ///< Runs freely.
    uint32_t guard = 0;          ///< Frame before which guarded sounds stay quiet.
    uint32_t countdownGuard = 0; ///< The same for the countdown.
    // Holds the sample played last, so the next one can be a step away from it.
    int32_t tuningSample = 255;  ///< 255 to 257.
};

FrontEndState gFrontEnd;

// Writes into the manager's shared request rather than a fresh one, so a field not set here keeps
// its earlier value. Two calls in a row queue two sounds, and the second has to set every field
// again that differs from the first.
void Play(int32_t sample, uint8_t bank, uint32_t frequency, uint8_t volume, uint8_t pan, int32_t priority = 0,
          float distance = 1.0f) {
    CSoundRequest& r = gAudioManager.request;
    r.sampleId = sample;
    r.bank = bank;
    r.frequency = frequency;
    r.volume = volume;
    r.is2D = true;
    r.pan = pan;
    r.counter = gFrontEnd.counter++;
    r.loopCount = 1;
    r.restart = true;
    r.priority = priority;
    r.distance = distance;
    r.reflect = false;
    r.releaseFrames = 0;
    r.dopplerFactor = 0.0f;
    gAudioManager.AddRequest();
}

uint32_t Hz(int32_t sample) {
    return CSampleManager::GetSampleFrequency(sample);
}

enum class Guard : uint8_t { None = 0, Menu = 1, Countdown = 2 };

struct FrontEndRow;
using PlayFn = void (*)(const FrontEndRow& row, eSoundEvent event, float value);

/// One front-end event: its sample, how it is played, and whether it waits five frames between plays.
struct FrontEndRow {
    eSoundEvent event = eSoundEvent::None;
    int32_t sample = 0;
    uint8_t bank = 0;
    uint32_t frequency = kOwnFrequency;
    Guard guard = Guard::None;
    PlayFn play = nullptr;
};

// Resolves the frequency sentinel: a row with 5382 plays at 5382 Hz, while a row with 0 asks the
// sample manager for the rate of its sample.
uint32_t RowHz(const FrontEndRow& row) {
    return row.frequency == kOwnFrequency ? Hz(row.sample) : row.frequency;
}

void Plain(const FrontEndRow& row, eSoundEvent, float) {
    Play(row.sample, row.bank, RowHz(row), kFullVolume, kCentrePan);
}

/// Sample s on the left and s + 1 on the right.
void Pair(const FrontEndRow& row, eSoundEvent, float) {
    // Both halves use the frequency of the left sample, which keeps them in step. A row with
    // sample 221 plays 221 on the left and 222 on the right.
    Play(row.sample, row.bank, RowHz(row), kFullVolume, kLeftPan);
    Play(row.sample + 1, row.bank, RowHz(row), kFullVolume, kRightPan);
}

/// The pair, and s - 1 in the middle at its own frequency.
void PairAndCentre(const FrontEndRow& row, eSoundEvent event, float value) {
    Pair(row, event, value);
    // Uses Hz and not RowHz, so a fixed row frequency slows or speeds only the sides: for sample
    // 308 at 5382 Hz, 308 and 309 play at 5382 and 307 at its own rate.
    Play(row.sample - 1, row.bank, Hz(row.sample - 1), kFullVolume, kCentrePan);
}

/// The clock's tick also keeps the radio from treating mission speech as over.
void ClockTick(const FrontEndRow& row, eSoundEvent event, float value) {
    Plain(row, event, value);
    CMusicManager::HoldSpeech();
}

/// Only a wind above gale strength howls through the hand-over.
void Wind(const FrontEndRow& row, eSoundEvent, float) {
    if (CWeatherCycle::wind > 1.0f) {
        // Volume climbs from 0 at a wind of 1 to full at 2; a wind of 1.5 gives 63.5, cut to 63.
        // The clamp keeps stronger winds inside the range of the byte cast.
        const float volume = std::clamp(CWeatherCycle::wind * 127.0f - 127.0f, 0.0f, 127.0f);
        Play(row.sample, row.bank, RowHz(row), static_cast<uint8_t>(volume), kCentrePan);
    }
}

void BulletPass(const FrontEndRow&, eSoundEvent event, float value) {
    constexpr uint8_t kLeftPass = 20;
    constexpr uint8_t kRightPass = 107;
    constexpr int32_t kPriority = 10;
    constexpr float kDistance = 100.0f;
    // The low bit of 26 is clear, so or-ing in one random bit gives sample 26 or 27. The sample in
    // the table row is not used.
    const int32_t sample = static_cast<int32_t>((gAudioManager.random[0] & 1) | 26);
    const uint32_t hz = Hz(sample);
    // The variation scales with the sample: hz >> 5 is a thirty-second of its rate, so 16000 Hz
    // passes 500.
    const uint32_t spread =
        static_cast<uint32_t>(static_cast<int32_t>(hz) + gAudioManager.RandomVariation(static_cast<int32_t>(hz >> 5)));
    // The event's value is the volume. It is clamped before the cast because converting an
    // out-of-range float to a byte is undefined.
    const auto volume = static_cast<uint8_t>(std::clamp(value, 0.0f, 127.0f));
    Play(sample, 0, spread, volume, event == eSoundEvent::BulletPassLeft ? kLeftPass : kRightPass, kPriority,
         kDistance);
}

/// The static between stations wanders over samples 255 to 257.
void Tuning(const FrontEndRow&, eSoundEvent, float) {
    constexpr int32_t kFirst = 255;
    constexpr int32_t kEnd = 258;
    constexpr int32_t kSpread = 1500;
    int32_t& id = gFrontEnd.tuningSample;
    // A step of 1 or 2 in a ring of three never lands on the sample just played. From 257, a step
    // of 1 gives 258 and wraps to 255, and a step of 2 gives 259 and wraps to 256.
    id += (gAudioManager.random[1] & 1) != 0 ? 1 : 2;
    if (id >= kEnd) {
        id -= 3;
    }
    id = std::clamp(id, kFirst, kEnd - 1);
    const uint32_t hz = static_cast<uint32_t>(static_cast<int32_t>(Hz(id)) + gAudioManager.RandomVariation(kSpread));
    Play(id, 0, hz, kFullVolume, kCentrePan);
}

/// One of three menu noises.
void MenuNoise(const FrontEndRow& row, eSoundEvent, float) {
    // For the row's sample 5519 this picks 5519, 5520 or 5521, each at its own frequency.
    const int32_t sample = row.sample + static_cast<int32_t>(gAudioManager.random[0] % 3);
    Play(sample, row.bank, Hz(sample), kFullVolume, kCentrePan);
}

using E = eSoundEvent;

// OneEvent takes the first row that matches, so a second row for the same event would have no
// effect. Rows with sample 0 belong to functions that choose their own sample.
constexpr FrontEndRow kFrontEndRows[] = {
    {E::SniperRefused, 164, 0, kOwnFrequency, Guard::None, Plain},
    {E::LauncherRefused, 165, 0, kOwnFrequency, Guard::None, Plain},
    {E::GarageNoMoney, 308, 0, 5382, Guard::None, PairAndCentre},
    {E::GarageRefusedVehicle, 308, 0, 5382, Guard::None, PairAndCentre},
    {E::GarageRefusedBomb, 308, 0, 5382, Guard::None, PairAndCentre},
    {E::GarageResprayed, 221, 0, kOwnFrequency, Guard::Menu, Pair},
    {E::GarageRewardA, 221, 0, kOwnFrequency, Guard::Menu, Pair},
    {E::GarageRewardB, 221, 0, kOwnFrequency, Guard::Menu, Pair},
    {E::GarageRewardC, 221, 0, kOwnFrequency, Guard::Menu, Pair},
    {E::PickupRewardA, 221, 0, kOwnFrequency, Guard::Menu, Pair},
    {E::PickupRewardB, 221, 0, kOwnFrequency, Guard::Menu, Pair},
    {E::PickupPowerUp, 221, 0, kOwnFrequency, Guard::Menu, Pair},
    {E::PickupRewardC, 221, 0, kOwnFrequency, Guard::Menu, Pair},
    {E::PickupMoney, 221, 0, kOwnFrequency, Guard::Menu, Pair},
    {E::RewardA, 221, 0, kOwnFrequency, Guard::Menu, Pair},
    {E::RewardB, 221, 0, kOwnFrequency, Guard::Menu, Pair},
    {E::GarageFittedTimerBomb, 308, 0, kOwnFrequency, Guard::Menu, PairAndCentre},
    {E::GarageFittedIgnitionBomb, 308, 0, kOwnFrequency, Guard::Menu, PairAndCentre},
    {E::GarageFittedRemoteBomb, 308, 0, kOwnFrequency, Guard::Menu, PairAndCentre},
    {E::PickupBought, 308, 0, kOwnFrequency, Guard::Menu, PairAndCentre},
    {E::PickupCollected, 308, 0, kOwnFrequency, Guard::Menu, PairAndCentre},
    {E::PickupRefused, 308, 0, 5382, Guard::Menu, PairAndCentre},
    {E::PickupBonus, 205, 0, kOwnFrequency, Guard::None, Pair},
    {E::PickupSave, 205, 0, kOwnFrequency, Guard::None, Pair},
    {E::HudNotice, 205, 0, kOwnFrequency, Guard::None, Pair},
    {E::PickupHiddenPackage, 234, 0, kOwnFrequency, Guard::Menu, PairAndCentre},
    {E::PickupPrizeA, 234, 0, kOwnFrequency, Guard::Menu, PairAndCentre},
    {E::PickupPrizeB, 234, 0, kOwnFrequency, Guard::Menu, PairAndCentre},
    {E::PickupFloatingPackage, 234, 0, kOwnFrequency, Guard::Menu, PairAndCentre},
    {E::CountdownThree, 234, 0, kOwnFrequency, Guard::Countdown, PairAndCentre},
    {E::CountdownTwo, 234, 0, kOwnFrequency, Guard::Countdown, PairAndCentre},
    {E::CountdownOne, 234, 0, kOwnFrequency, Guard::Countdown, PairAndCentre},
    {E::MissionStageDone, 234, 0, kOwnFrequency, Guard::Countdown, PairAndCentre},
    {E::CountdownGo, 194, 0, kOwnFrequency, Guard::None, PairAndCentre},
    {E::ClockTick, 295, 0, kOwnFrequency, Guard::None, ClockTick},
    {E::RadioClickLow, 254, 0, 28509, Guard::None, Plain},
    {E::RadioClick, 254, 0, 32000, Guard::None, Plain},
    {E::AmbientWind, 202, 0, kOwnFrequency, Guard::None, Wind},
    {E::BulletPassLeft, 0, 0, kOwnFrequency, Guard::None, BulletPass},
    {E::BulletPassRight, 0, 0, kOwnFrequency, Guard::None, BulletPass},
    {E::ScriptBeep, 9, 0, kOwnFrequency, Guard::None, Plain},
    {E::RadioTuning, 0, 0, kOwnFrequency, Guard::None, Tuning},
    {E::MenuMove, 5522, kMenuBank, kOwnFrequency, Guard::None, Plain},
    {E::MenuSelect, 5518, kMenuBank, kOwnFrequency, Guard::None, Plain},
    {E::MenuBack, 5515, kMenuBank, kOwnFrequency, Guard::None, Plain},
    {E::MenuRefused, 5516, kMenuBank, kOwnFrequency, Guard::None, Pair},
    {E::MenuNoise, 5519, kMenuBank, kOwnFrequency, Guard::None, MenuNoise},
    {E::ScriptChime, 13, 0, kOwnFrequency, Guard::None, Plain},
};

/// Whether a guarded sound must stay quiet; one that may play sets the guard five frames on.
bool Guarded(Guard guard) {
    if (guard == Guard::None) {
        return false;
    }
    // The guard belongs to the group and not to the event: a pickup sound also holds back a garage
    // reward, but not a countdown.
    uint32_t& until = guard == Guard::Menu ? gFrontEnd.guard : gFrontEnd.countdownGuard;
    // The stored frame itself is still quiet. A sound at frame 100 stores 105, so the group is
    // silent through 105 and can sound again at 106.
    if (gAudioManager.frameCounter <= until) {
        return true;
    }
    until = gAudioManager.frameCounter + kRepeatFrames;
    return false;
}

// An event without a row is dropped without a sound. Guarded is asked only once a row is found,
// because asking it also starts the guard.
void OneEvent(int32_t eventId, float value) {
    const auto event = static_cast<eSoundEvent>(eventId);
    const auto* row = std::find_if(std::begin(kFrontEndRows), std::end(kFrontEndRows),
                                   [event](const FrontEndRow& r) { return r.event == event; });
    if (row != std::end(kFrontEndRows) && !Guarded(row->guard)) {
        row->play(*row, event, value);
    }
}

} // namespace

void CAudioManager::ProcessFrontEnd() {
    // The caller must have put the entity's index into the shared request. Play leaves that field
    // alone.
    const int32_t index = request.entityIndex;
    if (index < 0 || index >= kMaxEntities) {
        return;
    }
    const CAudioEntity& entity = entities[static_cast<size_t>(index)];
    // Bounded by the array size as well as the count, so a count above kMaxEvents cannot read past
    // the end. Order matters: of two events in the same guard group in one frame, only the first
    // sounds.
    for (uint8_t i = 0; i < entity.eventCount && i < CAudioEntity::kMaxEvents; ++i) {
        OneEvent(entity.eventIds[i], entity.eventValues[i]);
    }
}
