/*
 * Turns the events queued on a pedestrian's audio entity into sound requests. ProcessPed measures
 * the squared distance once, then hands each event to OneEvent, which finds its row in kPedEvents
 * and calls that row's routine; an event without a row becomes a pedestrian comment. The routines
 * choose sample, pitch, volume and range and pass them to Play, which drops what is out of range
 * and fills the manager's shared request before queueing it. The rotating counter, the bike-fall
 * guard and the alternating crunch sample sit in gPedSounds, are shared by all pedestrians and
 * last between frames.
 */
#include <algorithm>
#include <iterator>

#include "audio/SoundEvent.h"
#include "audio/device/SampleManager.h"
#include "audio/entities/EntitySounds.h"
#include "audio/manager/AudioManager.h"
#include "peds/Ped.h"
#include "peds/PedFlags.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "vehicles/Vehicle.h"

using namespace EntitySounds;

namespace {

// Both bounds are inclusive: Rotating hands out 21 up to 61 and then starts at 21 again.
constexpr uint8_t kFirstPedCounter = 21;
constexpr uint8_t kLastPedCounter = 61;

/// What the pedestrians' sounds keep between frames.
struct PedSoundState {
    // The next value to hand out, not the last one used.
    uint8_t counter = kFirstPedCounter;
    // The bike-fall sound plays only on frames above this number.
    uint32_t bikeFallGuard = 0; ///< Manager frame.
    // Flipped before each use, so the first crunch plays sample 237 and the second 238.
    bool fallSecond = false;
};

PedSoundState gPedSounds;

uint8_t Rotating() {
    const uint8_t used = gPedSounds.counter;
    gPedSounds.counter = used >= kLastPedCounter ? kFirstPedCounter : static_cast<uint8_t>(used + 1);
    return used;
}

/// The right-hand sample of a pair wraps one value earlier: after 60 the next sound starts again at 21.
uint8_t RotatingRight() {
    constexpr uint8_t kRightWrapFrom = 60;
    // The counter stays within 21 to 61, since both functions wrap it there, so this upper limit
    // is not reached.
    constexpr uint8_t kRightWrapTo = 254;
    const uint8_t used = gPedSounds.counter;
    gPedSounds.counter =
        used >= kRightWrapFrom && used <= kRightWrapTo ? kFirstPedCounter : static_cast<uint8_t>(used + 1);
    return used;
}

// Reads a stored number and does not draw a new one, so two reads of one index between refreshes
// agree. Landing takes both its sand sample and its volume from number 3, and the two therefore
// move together.
uint32_t Rnd(int k) {
    return gAudioManager.random[static_cast<size_t>(k)];
}

uint32_t Hz(int32_t sample) {
    return CSampleManager::GetSampleFrequency(sample);
}

// Adds the manager's random variation for the bound. The sum is made in 64 bits and floored at 0,
// so a negative variation larger than the pitch gives 0 instead of wrapping to a huge unsigned
// value.
uint32_t Spread(uint32_t hz, int32_t bound) {
    return static_cast<uint32_t>(std::max<int64_t>(static_cast<int64_t>(hz) + gAudioManager.RandomVariation(bound), 0));
}

// Describes one sound for Play. The routines fill it by position in braces and leave trailing
// fields at their defaults, so moving or inserting a field changes the meaning of those calls
// without a compile error in many cases.
struct PedSound {
    int32_t sample = 0;
    int32_t bank = 0;
    int32_t counter = -1; ///< -1 takes the rotating counter.
    int32_t volume = 0;   ///< Emitting.
    uint32_t frequency = 0;
    // Play drops the sound at or beyond this distance, and inside a fifth of it plays a stereo
    // sound as a pair.
    float range = 0.0f;
    int32_t priority = 0;
    bool reflect = false;
    bool stereo = false;
    float doppler = 0.0f;
    bool looping = false;
    // Counts only for looping sounds; Fill sends 0 for the others.
    int32_t release = 0;
};

// One record serves all the events of a pedestrian in a pass, so his squared distance is measured
// once.
struct PedFrame {
    CPed* ped = nullptr;
    AudioDistance distance;
};

// Writes most of the shared request, but leaves distance, position and reflect to Play, which must
// set them before queueing. Whatever is not set here or there keeps its value from an earlier
// sound.
void Fill(const PedSound& s, int32_t sample, int32_t counter, bool is2D, uint8_t pan) {
    CSoundRequest& r = gAudioManager.request;
    r.sampleId = sample;
    r.bank = static_cast<uint8_t>(s.bank);
    r.counter = counter;
    r.priority = s.priority;
    r.frequency = s.frequency;
    r.maxDistance = s.range;
    r.dopplerFactor = s.doppler;
    r.is2D = is2D;
    r.pan = pan;
    // A loop count of 0 goes with a looping sound and 1 with a one-shot. Restart and release
    // follow the same flag, so the three must change together.
    r.loopCount = s.looping ? 0 : 1;
    r.restart = !s.looping;
    r.releaseFrames = s.looping ? s.release : 0;
}

// Compares squares, so a sound out of range is dropped before the real distance is asked for. With
// a range of 30 the limit is 900, and exactly 900 is already too far.
void Play(PedFrame& f, const PedSound& s) {
    if (f.distance.distanceSquared >= s.range * s.range) {
        return;
    }
    CSoundRequest& r = gAudioManager.request;
    r.distance = TakeDistance(f.distance.distanceComputed, f.distance.distanceSquared, f.distance.distance);
    r.position = f.ped->GetPosition();
    // The routines work out volumes as plain ints that may stray past 127. Without the clamp the
    // cast would wrap, and 300 would come out as 44.
    const auto emitting = static_cast<uint8_t>(std::clamp(s.volume, 0, 127));
    // A gunshot with a range of 120 is played as a pair inside 24 units; further out it is one
    // sound placed in the world.
    if (s.stereo && r.distance < 0.2f * s.range) {
        // Close by, the sound is a pair of samples, one for each side.
        Fill(s, s.sample, s.counter >= 0 ? s.counter : Rotating(), true, 0);
        r.reflect = s.reflect;
        QueueAttenuated(emitting);
        // The right-hand sample must lie directly after the left one in the bank. It is queued
        // without reflection, so the pair reflects once and not twice.
        Fill(s, s.sample + 1, RotatingRight(), true, 127);
        r.reflect = false;
        QueueAttenuated(emitting);
        return;
    }
    Fill(s, s.sample, s.counter >= 0 ? s.counter : Rotating(), false, 63);
    r.reflect = s.reflect;
    QueueAttenuated(emitting);
}

bool IsPlayerPed(const CPed* ped) {
    return ped != nullptr && ped->IsPlayer();
}

/// The footstep bank of a surface, used only while it is the extra bank that the player's weapon loaded.
bool BankLoaded(int32_t bank) {
    return gAudioManager.playerWeaponSoundGroup == bank;
}

/// A surface with footsteps of its own: a bank of variants, picked by one of the frame's random numbers.
struct SurfaceSteps {
    int32_t surface = 0;
    int32_t bank = 0;
    int32_t firstSample = 0;
    int32_t randomIndex = 0;
    // The variants run from firstSample to firstSample + variants - 1, so they must be contiguous.
    uint32_t variants = 0;
};

// Each surface has one row, so the order of rows does not matter, while several surfaces may share
// a bank. With bank 64 loaded and random number 0 at 7, surface 6 gives 5648 + 7 % 5 = 5650.
constexpr SurfaceSteps kSurfaceSteps[] = {
    {2, 61, 5633, 1, 5},  {3, 62, 5638, 4, 5},  {4, 62, 5638, 4, 5},  {6, 64, 5648, 0, 5},  {9, 64, 5648, 0, 5},
    {10, 64, 5648, 0, 5}, {11, 64, 5648, 0, 5}, {12, 64, 5648, 0, 5}, {13, 64, 5648, 0, 5}, {14, 64, 5648, 0, 5},
    {15, 64, 5648, 0, 5}, {16, 64, 5648, 0, 5}, {27, 64, 5648, 0, 5}, {28, 64, 5648, 0, 5}, {18, 66, 5657, 4, 4},
    {33, 66, 5657, 4, 4}, {19, 65, 5653, 3, 4}, {20, 63, 5643, 2, 5}, {21, 63, 5643, 2, 5}, {22, 63, 5643, 2, 5},
};

constexpr int32_t kGravelSurface = 25;

// One of samples 178 to 182, the step for any surface that has no row or whose bank is not loaded.
int32_t PlainStep() {
    return 178 + static_cast<int32_t>(Rnd(2) % 5);
}

// Bank is an output and belongs to the returned sample: it is cleared first, and only a matched
// row sets another. Playing the sample from a different bank would pick the wrong sound.
int32_t FootstepSample(int32_t surface, int32_t& bank) {
    bank = 0;
    // Gravel needs no extra bank: its samples 139 to 143 play from bank 0, so it is settled before
    // the table.
    if (surface == kGravelSurface) {
        return 139 + static_cast<int32_t>(Rnd(2) % 5);
    }
    for (const SurfaceSteps& row : kSurfaceSteps) {
        // A row whose bank is not loaded is passed over, and the search then ends in the plain
        // step.
        if (row.surface == surface && BankLoaded(row.bank)) {
            bank = row.bank;
            return row.firstSample + static_cast<int32_t>(Rnd(row.randomIndex) % row.variants);
        }
    }
    return PlainStep();
}

void Footstep(PedFrame& f, int32_t event) {
    CPed& ped = *f.ped;
    int32_t bank = 0;
    const int32_t sample = FootstepSample(static_cast<int32_t>(ped.groundSurface), bank);
    // Gives 80 to 94, halved for anyone but the player and then cut again by gait. A base of 90
    // becomes 22 for a walking player and 45 / 4 = 11 for another walking pedestrian.
    int32_t volume = static_cast<int32_t>(Rnd(3) % 15 + 80);
    if (!IsPlayerPed(&ped)) {
        volume /= 2;
    }
    uint32_t hz = Spread(Hz(sample), static_cast<int32_t>(Hz(sample) / 17));
    switch (ped.gait) {
    case ePedGait::Sprint:
        // Multiplied before dividing, to keep the precision in integers: 20000 Hz becomes 24000 in
        // a sprint, 22000 in a run and 18000 in a walk. Sprinting keeps the full volume.
        hz = hz * 12 / 10;
        break;
    case ePedGait::Run:
        volume = std::min(volume / 2, 63);
        hz = hz * 11 / 10;
        break;
    case ePedGait::Walk:
        volume = std::min(volume / 4, 31);
        hz = hz * 9 / 10;
        break;
    default:
        break;
    }
    // The counter comes from the event, so left and right steps take different fixed counters and
    // leave the rotating one alone.
    Play(f, {sample, bank, event - 32, volume, hz, 20.0f, 5, true});
}

void Landing(PedFrame& f, int32_t event) {
    const bool sand = static_cast<int32_t>(f.ped->groundSurface) == 19;
    int32_t sample = event == 35 ? 19 : 20;
    int32_t bank = 0;
    // Only this surface replaces the landing sample. With bank 65 loaded it borrows one of that
    // surface's four footsteps, 5653 to 5656, and otherwise a plain step; the bank must be changed
    // along with the sample.
    if (sand) {
        if (BankLoaded(65)) {
            sample = 5653 + static_cast<int32_t>(Rnd(3) & 3);
            bank = 65;
        } else {
            sample = 178 + static_cast<int32_t>(Rnd(2) % 5);
        }
    }
    Play(f, {sample, bank, 1, static_cast<int32_t>(Rnd(3) % 20 + 100),
             Spread(Hz(sample), static_cast<int32_t>(Hz(sample) / 17)), 30.0f, 2, true});
}

// A blow's value packs two numbers: the weapon type times 256, plus a low byte telling what was
// struck. A value of 1283 splits into type 5 here and 3 in LowByte.
int32_t WeaponOf(float value) {
    return static_cast<int32_t>(value) / 256;
}

int32_t LowByte(float value) {
    return static_cast<int32_t>(value) & 0xFF;
}

void Blow(PedFrame& f, int32_t event, float value) {
    constexpr int32_t kStruckPed = 3;
    // Events up to 39 give 169, 40 to 42 and 186 give 170, 43 to 45 give 171, and the rest give
    // 172.
    int32_t sample = event <= 39 ? 169 : (event <= 42 || event == 186) ? 170 : event <= 45 ? 171 : 172;
    // The place within a group of three picks the pitch: event 41 gives (41 - 37) % 3 = 1 and so
    // 16500. Events 186 and 187 stand outside the groups and take place 0. An event below 37 could
    // give a negative index, so no row of kPedEvents that leads here may start lower.
    const int32_t place = (event == 186 || event == 187) ? 0 : (event - 37) % 3;
    constexpr std::array<uint32_t, 3> kPitch = {18000, 16500, 20000};
    uint32_t hz = kPitch[static_cast<size_t>(place)];
    const auto whole = static_cast<int32_t>(value);
    if (LowByte(value) == kStruckPed) {
        (void)whole; // The pedestrian keeps no hit reaction that would change this blow.
    } else {
        // When something other than a pedestrian is struck, one of samples 108 to 113 replaces the
        // blow's own, and the pitch chosen above is dropped with it.
        sample = 108 + static_cast<int32_t>(Rnd(4) % 6);
        hz = Spread(Hz(sample), static_cast<int32_t>(Hz(sample) >> 4));
    }
    Play(f, {sample, 0, -1, static_cast<int32_t>(Rnd(3) % 26 + 100), hz, 30.0f, 3, true});
}

void WeaponBlow(PedFrame& f, int32_t event, float value) {
    // The frequency starts at 0 to mean not chosen yet; the last weapon case sets its own, and the
    // other weapon cases are filled from their sample further down.
    PedSound s{0, 0, -1, static_cast<int32_t>(Rnd(2) % 20 + 100), 0, 30.0f, 3, true};
    if (LowByte(value) == 3) {
        const int32_t type = WeaponOf(value);
        // These types share two samples, and the event decides between them: 51 plays 213, the
        // other weapon blow 214.
        if (type == 2 || type == 5 || type == 8 || type == 9 || type == 10) {
            s.sample = event == 51 ? 213 : 214;
        } else if (type == 7) {
            s.sample = 197 + static_cast<int32_t>(Rnd(3) & 1);
        } else {
            s.sample = 11;
            s.frequency = Spread(22000, 2000);
            s.stereo = true;
        }
        if (s.frequency == 0) {
            s.frequency = Spread(Hz(s.sample), static_cast<int32_t>(Hz(s.sample) >> 5));
        }
    } else {
        s.sample = 108 + static_cast<int32_t>(Rnd(4) % 6);
        s.frequency = Spread(Hz(s.sample), static_cast<int32_t>(Hz(s.sample) >> 4));
    }
    Play(f, s);
}

int32_t CurrentWeaponType(const CPed& ped) {
    return static_cast<int32_t>(ped.CurrentWeapon().type);
}

constexpr int32_t kSpreadThirtySecond = -1; ///< In a row: a spread of the frequency / 32.
constexpr uint32_t kOwnHz = 0;              ///< In a row: the sample's own frequency.

/// The shot of one weapon type: sample, pitch and loudness (base plus one random number modulo a range).
struct ShotRow {
    int32_t weaponType = 0;
    int32_t sample = 0;
    uint32_t frequency = kOwnHz;
    int32_t spread = kSpreadThirtySecond;
    int32_t volume = 0;
    int32_t randomIndex = 0;
    uint32_t volumeRange = 0; ///< 0: the volume as it stands.
    int32_t priority = 3;
    bool reflect = false;
};

// A weapon without a row fires without a sound from here. Gunfire plays each row in stereo, so a
// row's sample needs its right-hand partner at the next index. Types 22 and 24 share sample 291
// and differ only in pitch and spread.
constexpr ShotRow kShots[] = {
    {16, 266, kOwnHz, kSpreadThirtySecond, 95, 0, 20, 1, true},
    {30, 266, kOwnHz, kSpreadThirtySecond, 95, 0, 20, 1, true},
    {17, 99, kOwnHz, kSpreadThirtySecond, 105, 1, 10, 3, true},
    {18, 252, kOwnHz, kSpreadThirtySecond, 127, 0, 0, 3, true},
    {19, 275, kOwnHz, kSpreadThirtySecond, 115, 2, 10, 3, true},
    {21, 275, kOwnHz, kSpreadThirtySecond, 115, 2, 10, 3, true},
    {20, 284, kOwnHz, kSpreadThirtySecond, 115, 2, 10, 3, true},
    {22, 291, 17000, 500, 85, 3, 15, 3, false},
    {24, 291, 34000, 1000, 85, 3, 15, 3, false},
    {23, 305, kOwnHz, kSpreadThirtySecond, 113, 3, 15, 3, false},
    {33, 305, kOwnHz, kSpreadThirtySecond, 113, 3, 15, 3, false},
    {25, 225, kOwnHz, kSpreadThirtySecond, 113, 3, 15, 3, false},
    {26, 269, 43150, 1000, 105, 3, 15, 3, false},
    {27, 269, kOwnHz, kSpreadThirtySecond, 105, 3, 15, 3, false},
    {28, 281, 25472, kSpreadThirtySecond, 115, 4, 10, 3, true},
    {29, 281, 20182, kSpreadThirtySecond, 115, 4, 10, 3, true},
    {32, 216, kOwnHz, kSpreadThirtySecond, 127, 0, 0, 3, false},
    {35, 216, kOwnHz, kSpreadThirtySecond, 127, 0, 0, 3, false},
};

constexpr int32_t kMinigunType = 31;

void Gunfire(PedFrame& f) {
    const int32_t type = CurrentWeaponType(*f.ped);
    if (type == kMinigunType) {
        // The minigun is a loop on fixed counter 9, not a shot per event. The entity index shifts
        // its pitch, so two gunners do not sound identical: index 12 adds 120 Hz. The mask keeps
        // the shift even and at most 2046.
        Play(f, {174, 0, 9, 105, Hz(174) + (static_cast<uint32_t>(gAudioManager.request.entityIndex * 10) & 0x7FEu),
                 60.0f, 3, false, false, 4.0f, true, 6});
        return;
    }
    const auto* row =
        std::find_if(std::begin(kShots), std::end(kShots), [type](const ShotRow& r) { return r.weaponType == type; });
    if (row == std::end(kShots)) {
        return;
    }
    const uint32_t base = row->frequency != kOwnHz ? row->frequency : Hz(row->sample);
    const int32_t bound = row->spread == kSpreadThirtySecond ? static_cast<int32_t>(base >> 5) : row->spread;
    // A range of 0 means a fixed volume and must skip the modulo, which would divide by zero. Type
    // 22, with base 85 and range 15, plays at 85 to 99.
    const uint32_t extra = row->volumeRange != 0 ? Rnd(row->randomIndex) % row->volumeRange : 0;
    Play(f, {row->sample, 0, -1, row->volume + static_cast<int32_t>(extra), Spread(base, bound), 120.0f, row->priority,
             row->reflect, true});
}

/// A sample and its pitch for one weapon type; the reload and the end of firing each have a table.
struct WeaponSampleRow {
    int32_t weaponType = 0;
    int32_t sample = 0;
    uint32_t frequency = kOwnHz;
};

constexpr int32_t kShotgunShells = 240; ///< Its two shells make a second spread.

// Rows with two values leave the frequency at kOwnHz, so the sample's own pitch is used.
constexpr WeaponSampleRow kReloads[] = {
    {16, 267},      {30, 267},      {17, kShotgunShells}, {18, kShotgunShells}, {19, 2, 30290},
    {20, 2, 30290}, {21, 2, 30290}, {27, 2, 30290},       {22, 2, 39243},       {23, 2, 39243},
    {24, 2, 39243}, {25, 2, 39243}, {26, 2, 39243},       {32, 2, 39243},       {35, 2, 39243},
    {28, 263},      {29, 263},
};

constexpr WeaponSampleRow kFiringStops[] = {
    {20, 286}, {32, 286},        {35, 286}, {22, 293, 13000}, {24, 293, 26000}, {23, 304},
    {25, 304}, {26, 271, 15600}, {27, 271}, {28, 271, 9959},  {29, 271, 7904},
};

// Taking the array by reference keeps its length in N, so one search serves both tables. A type
// without a row gives null, on which both callers play nothing.
template <size_t N>
const WeaponSampleRow* FindWeaponRow(const WeaponSampleRow (&rows)[N], int32_t type) {
    const auto* row = std::find_if(std::begin(rows), std::end(rows),
                                   [type](const WeaponSampleRow& r) { return r.weaponType == type; });
    return row != std::end(rows) ? row : nullptr;
}

void Reload(PedFrame& f, float value) {
    constexpr int32_t kSpread = 300;
    // Here the event value is the plain weapon type, not the packed form that WeaponOf splits.
    const WeaponSampleRow* row = FindWeaponRow(kReloads, static_cast<int32_t>(value));
    if (row == nullptr) {
        return;
    }
    uint32_t hz = row->frequency != kOwnHz ? row->frequency : Hz(row->sample);
    if (row->sample == kShotgunShells) {
        hz = Spread(hz, kSpread);
    }
    Play(f, {row->sample, 0, -1, 75, Spread(hz, kSpread), 30.0f, 5, true});
}

void FiringStopped(PedFrame& f, float value) {
    const WeaponSampleRow* row = FindWeaponRow(kFiringStops, static_cast<int32_t>(value));
    if (row == nullptr) {
        return;
    }
    const uint32_t hz = row->frequency != kOwnHz ? row->frequency : Hz(row->sample);
    Play(f, {row->sample, 0, -1, static_cast<int32_t>(Rnd(4) % 10 + 95), Spread(hz, static_cast<int32_t>(hz >> 4)),
             120.0f, 3, true});
}

bool PlayerInOrEnteringVehicle() {
    const CPlayerPed* player = GetCurrentPlayerPed();
    return player != nullptr && (player->inVehicle || player->vehicle);
}

void Chainsaw(PedFrame& f, int32_t event, float value) {
    // This asks about the current player, not the pedestrian holding the saw, so while the player
    // has a vehicle every chainsaw is silent and reports no collision.
    if (PlayerInOrEnteringVehicle()) {
        return;
    }
    // Event 54 with any value but 3 also reports a collision, with the pedestrian passed as both
    // parties.
    if (event == 54 && static_cast<int32_t>(value) != 3) {
        gAudioManager.ReportCollision(f.ped, f.ped, 6, 1, 0.09f, 0.0f);
    }
    switch (event) {
    case 52:
        Play(f, {5559, 16, 70, 100, 27000, 30.0f, 3, false, false, 3.0f, true, 5});
        break;
    case 53:
        // Running and cutting share sample 5560 and counter 68 and differ in pitch, loudness and
        // priority; idling has its own sample and counter.
        Play(f, {5560, 16, 68, 100, 27000, 60.0f, 2, false, false, 3.0f, true, 5});
        break;
    default:
        Play(f, {5560, 16, 68, 127, Spread(22000, 500), 60.0f, 0, false, false, 3.0f, true, 5});
        break;
    }
}

void MeleeSwing(PedFrame& f, float value) {
    const auto whole = static_cast<int32_t>(value);
    const int32_t type = whole / 256;
    int32_t sample = 192;
    // The bounds cover weapon types 2 to 10, as 2 * 256 = 512 and 11 * 256 - 1 = 2815. Below 512
    // the swing is also much quieter, 35 to 44 against 70 to 89.
    if (whole >= 512 && whole <= 2815 && (type == 2 || type == 5 || type == 8 || type == 9 || type == 10)) {
        sample = 215;
    }
    const int32_t volume =
        whole < 512 ? static_cast<int32_t>(Rnd(1) % 10 + 35) : static_cast<int32_t>(Rnd(2) % 20 + 70);
    Play(f, {sample, 0, -1, volume, Spread(Hz(sample), static_cast<int32_t>(Hz(sample) >> 4)), 30.0f, 3, true});
}

void RiderWind(PedFrame& f, float value) {
    const float v = std::min(value, 1.0f);
    const CPed& ped = *f.ped;
    const CVehicle* bike = ped.OccupiedVehicle();
    // The negated test turns away a NaN along with zero and negative values. Past this point the
    // model is within 202 to 210; of these 202, 207 and 208 keep the default sample and bank.
    if (!(v > 0.0f) || !IsPlayerPed(&ped) || bike == nullptr || bike->modelIndex < 202 || bike->modelIndex > 210) {
        return;
    }
    const int32_t model = bike->modelIndex;
    int32_t sample = 5571;
    int32_t bank = 20;
    if (model == 203 || model == 204 || model == 206) {
        sample = 5575;
        bank = 21;
    } else if (model == 205) {
        sample = 5583;
        bank = 23;
    } else if (model == 209 || model == 210) {
        sample = 5579;
        bank = 22;
    }
    Play(f, {sample, bank, 71, static_cast<int32_t>(v * 90.0f), Hz(sample), 15.0f, 3, false, false, 3.0f, true, 3});
}

bool SilentFeet(const PedFrame& f) {
    return f.ped->pedFlags.Test(PedFlag::SilentFootsteps);
}

void OnFootstep(PedFrame& f, int32_t event, float) {
    if (!SilentFeet(f)) {
        Footstep(f, event);
    }
}

void OnLanding(PedFrame& f, int32_t event, float) {
    if (!SilentFeet(f)) {
        Landing(f, event);
    }
}

void OnGunfire(PedFrame& f, int32_t, float) {
    Gunfire(f);
}

void OnReload(PedFrame& f, int32_t, float value) {
    Reload(f, value);
}

void OnFiringStopped(PedFrame& f, int32_t, float value) {
    FiringStopped(f, value);
}

void FlameThrowerStart(PedFrame& f, int32_t, float) {
    Play(f, {176, 0, -1, 85, Spread(Hz(176), static_cast<int32_t>(Hz(176) >> 4)), 60.0f, 3, false, true, 4.0f});
}

void BulletHitPed(PedFrame& f, int32_t, float) {
    Play(f, {28, 0, -1, static_cast<int32_t>(Rnd(0) % 20 + 90), Spread(Hz(28), static_cast<int32_t>(Hz(28) >> 3)),
             30.0f, 7});
}

void ThrownOffBike(PedFrame& f, int32_t, float) {
    constexpr uint32_t kGuardFrames = 6;
    if (gAudioManager.frameCounter > gPedSounds.bikeFallGuard) {
        // The guard is set before Play checks the range, so a fall too far away to hear uses it up
        // too. After a fall on frame 100 it stands at 106, and the next can sound from frame 107,
        // whoever falls.
        gPedSounds.bikeFallGuard = gAudioManager.frameCounter + kGuardFrames;
        Play(f, {287, 0, -1, static_cast<int32_t>(Rnd(2) % 30 + 70), Spread(20000, 1400), 40.0f, 1, true});
    }
}

void OnMeleeSwing(PedFrame& f, int32_t, float value) {
    MeleeSwing(f, value);
}

/// The value's low byte scales the stroke's loudness; a value below 256 is a slower stroke.
void SkateStroke(PedFrame& f, int32_t, float value) {
    // A value of 319 has a low byte of 63, so a base of 80 gives 80 * 63 / 127 = 39. Low bytes
    // above 127 push the result over its base, and Play clamps it.
    const int32_t volume = static_cast<int32_t>(Rnd(2) % 20 + 70) * LowByte(value) / 127;
    uint32_t hz = 17000 + Rnd(1) % 1000;
    if (static_cast<int32_t>(value) < 256) {
        hz = hz * 3 / 4;
    }
    Play(f, {278 + static_cast<int32_t>(Rnd(3) & 1), 0, -1, volume, hz, 20.0f, 6, true, false, 3.0f});
}

void MinigunFire(PedFrame& f, int32_t, float) {
    Play(f, {219, 0, 68, 127, Hz(219), 150.0f, 2, false, false, 3.0f, true, 3});
}

void MinigunSpin(PedFrame& f, int32_t, float value) {
    // The value is clamped before scaling, so it runs from 0 to 127; 0.5 gives 63.
    Play(f, {218, 0, 69, static_cast<int32_t>(std::clamp(value, 0.0f, 1.0f) * 127.0f), 18569, 150.0f, 2, false, false,
             3.0f, true, 3});
}

void MinigunWindDown(PedFrame& f, int32_t, float) {
    Play(f, {220, 0, -1, 127, Hz(220), 150.0f, 3, true});
}

void OnRiderWind(PedFrame& f, int32_t, float value) {
    RiderWind(f, value);
}

void BodyCrunch(PedFrame& f, int32_t, float) {
    // Flipped before Play checks the range, so a crunch out of earshot still moves the alternation
    // on.
    gPedSounds.fallSecond = !gPedSounds.fallSecond;
    Play(f, {gPedSounds.fallSecond ? 237 : 238, 0, 48, static_cast<int32_t>(Rnd(4) % 20 + 55), Spread(16000, 6000),
             40.0f, 1, true});
}

/// Its own counter: no other pedestrian sound uses 73.
void LoudSwish(PedFrame& f, int32_t, float) {
    Play(f, {192, 0, 73, 127, Hz(192), 100.0f, 0});
}

using PedEventFn = void (*)(PedFrame& f, int32_t event, float value);

/// Events first to last (inclusive) play through one routine; every other event is a comment.
struct PedEventRow {
    eSoundEvent first = eSoundEvent::None;
    eSoundEvent last = eSoundEvent::None;
    PedEventFn play = nullptr;
};

void OnBlow(PedFrame& f, int32_t event, float value) {
    Blow(f, event, value);
}

void OnWeaponBlow(PedFrame& f, int32_t event, float value) {
    WeaponBlow(f, event, value);
}

using E = eSoundEvent;

// The first matching row wins, so ranges must not overlap, or the later row would lose events.
// Some routines test event numbers themselves, so a range widened here needs a look at its
// routine.
constexpr PedEventRow kPedEvents[] = {
    {E::FootstepLeft, E::FootstepRight, OnFootstep},
    {E::Landing, E::HardLanding, OnLanding},
    {E::LightPunch, E::HeavyKickHigh, OnBlow},
    {E::JackElbow, E::JackKick, OnBlow},
    {E::WeaponBlow, E::WeaponBlowSecond, OnWeaponBlow},
    {E::ChainsawIdle, E::ChainsawCut, Chainsaw},
    {E::WeaponFired, E::WeaponFired, OnGunfire},
    {E::WeaponReload, E::WeaponReload, OnReload},
    {E::FiringStopped, E::FiringStopped, OnFiringStopped},
    {E::FlameThrowerStart, E::FlameThrowerStart, FlameThrowerStart},
    {E::BulletHitPed, E::BulletHitPed, BulletHitPed},
    {E::PedSplash, E::PedSplash, ThrownOffBike},
    {E::MeleeSwing, E::MeleeSwing, OnMeleeSwing},
    {E::SkateStroke, E::SkateStroke, SkateStroke},
    {E::MinigunFire, E::MinigunFire, MinigunFire},
    {E::MinigunSpin, E::MinigunSpin, MinigunSpin},
    {E::MinigunWindDown, E::MinigunWindDown, MinigunWindDown},
    {E::RiderWind, E::RiderWind, OnRiderWind},
    {E::BodyCrunch, E::BodyCrunch, BodyCrunch},
    {E::LoudSwish, E::LoudSwish, LoudSwish},
};

void OneEvent(PedFrame& f, int32_t event, float value) {
    for (const PedEventRow& row : kPedEvents) {
        if (event >= static_cast<int32_t>(row.first) && event <= static_cast<int32_t>(row.last)) {
            row.play(f, event, value);
            return;
        }
    }
    // Play does not run for a comment, so the position has to be put in the shared request here.
    gAudioManager.request.position = f.ped->GetPosition();
    gAudioManager.RequestPedComment(f.distance, event);
}

} // namespace

void CAudioManager::ProcessPed(CPed* ped) {
    PedFrame frame;
    frame.ped = ped;
    frame.distance.ped = ped;
    frame.distance.distanceSquared = GetDistanceSquared(ped->GetPosition());
    // The caller must have put the pedestrian's entity index in the shared request, because his
    // events are read through it and not from the pedestrian.
    const int32_t index = request.entityIndex;
    const CAudioEntity& entity = entities[static_cast<size_t>(index)];
    // The second limit keeps the loop inside the event arrays whatever the count says. Events play
    // in the order they are stored.
    for (uint8_t i = 0; i < entity.eventCount && i < CAudioEntity::kMaxEvents; ++i) {
        OneEvent(frame, entity.eventIds[i], entity.eventValues[i]);
    }
}
