/*
 * Turns a positional sound id into a request to the audio manager. ProcessOneShot handles sounds
 * played once: two ids become ped comments, the first shell bounce depends on the player's weapon,
 * and the rest are looked up in constant rows that PlayOneShotRow copies into the request.
 * ProcessScriptObjectLoop does the like for loops through PrepareLoop. Both work on the manager's
 * shared `request` and read its position without setting it, so the sound must be placed before
 * either is called. Fields not written here keep whatever the request already held.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "audio/device/SampleManager.h"
#include "audio/entities/EntitySounds.h"
#include "audio/manager/AudioManager.h"
#include "audio/music/MusicManager.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"

namespace {

// Keep leaves the request's `reflect` flag as it was; the other two overwrite it.
enum class Echo : uint8_t { Keep = 0, On = 1, Off = 2 };
// Selects the branch of PickFrequency. In the last two the spread follows the sample's rate: for
// 22050 Hz it is 689 with OfSample32 and 1378 with OfSample16.
enum class Pitch : uint8_t {
    Fixed = 0,      ///< `hz` ± `spread`.
    OfSample = 1,   ///< The frequency of `pitchSample` (the played sample when 0).
    OfSample32 = 2, ///< The sample's frequency ± a 32nd of it.
    OfSample16 = 3, ///< The sample's frequency ± a 16th of it.
};

/// One sound of the one-shot table. Fields that a row does not set keep the shared request's values.
struct OneShotRow {
    int32_t sample = 0;
    // Five variants from sample 103 on cover 103 to 107; with 1, PickSample reads no random
    // number.
    uint8_t sampleVariants = 1; ///< Variants drawn from the frame's random numbers, from `sample` on.
    uint8_t variantRandom = 0;  ///< Which random number picks the variant; 5 = the one-shot counter's.
    // Needs a power of two in `sampleVariants`: & 3 reaches all four variants, while five variants
    // would mean & 4, which reaches only the first and the last.
    bool variantMask = false;   ///< The variant is the random number & (variants - 1), not modulo.
    Pitch pitch = Pitch::Fixed;
    int32_t hz = 0;
    int32_t spread = 0;
    int32_t pitchSample = 0;
    int32_t priority = 0;
    // Written on every play, so a row that leaves it out sets 0 instead of keeping the request's
    // value.
    float doppler = 0.0f;
    float maxDistance = 0.0f;
    // The level before distance. PlaceRequest clamps its sum with the range and the spread to 0 to
    // 127.
    int32_t volume = 0;
    int32_t volumeRange = 0;  ///< Adds the third random number modulo this.
    int32_t volumeSpread = 0; ///< Adds ± this.
    // The square of `maxDistance` in each row here, such as 35 x 35 = 1225. The two must change
    // together, since this one cuts the sound off and the other goes into the volume by distance.
    float radiusSquared = 0.0f;
    Echo echo = Echo::Keep;
    // Zero is a value that a row can ask for, so "not set" has to be negative.
    int32_t releaseFrames = -1; ///< -1 keeps the request's.
    uint8_t bank = 0;
    bool is2D = false;
};

// One past the indices 0 to 4 that PickSample draws from, so it cannot be taken for one of them.
constexpr uint8_t kCounterVariant = 5;

// Builds the row of a script tone; the tones differ in nothing but their sample.
constexpr OneShotRow Tone(int32_t sample) {
    return {.sample = sample,
            .hz = 12000,
            .priority = 1,
            .doppler = 1.0f,
            .maxDistance = 40.0f,
            .volume = 127,
            .radiusSquared = 1600.0f,
            .echo = Echo::Off};
}

// Has the reach and priority of a tone, but is quieter and has another fixed pitch.
constexpr OneShotRow Shot(int32_t sample) {
    return {.sample = sample,
            .hz = 20159,
            .priority = 1,
            .doppler = 1.0f,
            .maxDistance = 40.0f,
            .volume = 70,
            .radiusSquared = 1600.0f,
            .echo = Echo::Off};
}

// The alarm played once, at a fixed 14000 Hz. The loop of the same id uses kAlarmLoop, whose pitch
// comes from another sample.
constexpr OneShotRow kAlarm{.sample = 4,
                            .hz = 14000,
                            .priority = 1,
                            .doppler = 1.0f,
                            .maxDistance = 80.0f,
                            .volume = 90,
                            .radiusSquared = 6400.0f,
                            .echo = Echo::Off,
                            .releaseFrames = 3};
// The spread is a 32nd of the pitch, 10600 / 32 = 331; kGateStop follows the same rule with 22000
// / 32 = 687.
constexpr OneShotRow kGateStart{.sample = 116,
                                .hz = 10600,
                                .spread = 331,
                                .priority = 3,
                                .maxDistance = 40.0f,
                                .volume = 60,
                                .radiusSquared = 1600.0f,
                                .echo = Echo::On};
constexpr OneShotRow kGateStop{.sample = 109,
                               .hz = 22000,
                               .spread = 687,
                               .priority = 4,
                               .maxDistance = 80.0f,
                               .volume = 60,
                               .radiusSquared = 6400.0f,
                               .echo = Echo::On};
// Shared by four bullet-hit ids. The range is applied as a modulo, so the volume before distance
// runs from 90 to 109 and does not reach 110.
constexpr OneShotRow kBulletHit{.sample = 31,
                                .sampleVariants = 3,
                                .variantRandom = kCounterVariant,
                                .pitch = Pitch::OfSample32,
                                .priority = 9,
                                .maxDistance = 35.0f,
                                .volume = 90,
                                .volumeRange = 20,
                                .radiusSquared = 1225.0f};
constexpr OneShotRow kTick = Shot(21);
// Although it is 2D and centred, it still has a place: PlaceRequest drops it from 1000 units on.
// Its pitch is read from sample 35, not from the sample it plays.
constexpr OneShotRow kBroadcast{.sample = 5598,
                                .pitch = Pitch::OfSample,
                                .pitchSample = 35,
                                .priority = 1,
                                .maxDistance = 1000.0f,
                                .volume = 100,
                                .radiusSquared = 1000000.0f,
                                .echo = Echo::Off,
                                .bank = 35,
                                .is2D = true};
constexpr OneShotRow kHorn{.sample = 184,
                           .hz = 20159,
                           .priority = 1,
                           .doppler = 1.0f,
                           .maxDistance = 70.0f,
                           .volume = 100,
                           .radiusSquared = 4900.0f,
                           .echo = Echo::Off};
constexpr OneShotRow kQuietHorn{.sample = 185,
                                .hz = 20159,
                                .priority = 1,
                                .doppler = 1.0f,
                                .maxDistance = 40.0f,
                                .volume = 50,
                                .radiusSquared = 1600.0f,
                                .echo = Echo::Off};
constexpr OneShotRow kPhoneRing{.sample = 236,
                                .pitch = Pitch::OfSample,
                                .priority = 1,
                                .doppler = 2.0f,
                                .maxDistance = 80.0f,
                                .volume = 80,
                                .radiusSquared = 6400.0f,
                                .echo = Echo::Off};
// Smash and break share sample and pitch and differ only in volume, 70 against 60; neither touches
// the echo flag.
constexpr OneShotRow kGlassSmash{.sample = 191,
                                 .pitch = Pitch::OfSample,
                                 .priority = 3,
                                 .maxDistance = 60.0f,
                                 .volume = 70,
                                 .radiusSquared = 3600.0f};
constexpr OneShotRow kGlassBreak{.sample = 191,
                                 .pitch = Pitch::OfSample,
                                 .priority = 3,
                                 .maxDistance = 60.0f,
                                 .volume = 60,
                                 .radiusSquared = 3600.0f};
constexpr OneShotRow kGlassCrack{.sample = 186,
                                 .pitch = Pitch::OfSample,
                                 .priority = 3,
                                 .maxDistance = 60.0f,
                                 .volume = 70,
                                 .radiusSquared = 3600.0f,
                                 .echo = Echo::On};
// The masked draw picks one of samples 187 to 190, and the spread puts the volume between 14 and
// 36 before distance.
constexpr OneShotRow kShardLanding{.sample = 187,
                                   .sampleVariants = 4,
                                   .variantRandom = 4,
                                   .variantMask = true,
                                   .hz = 19000,
                                   .spread = 2000,
                                   .priority = 9,
                                   .maxDistance = 55.0f,
                                   .volume = 25,
                                   .volumeSpread = 11,
                                   .radiusSquared = 3025.0f};
// Differs from kBoxBreak only in its sample, so a change to one usually belongs in both.
constexpr OneShotRow kWoodBreak{.sample = 312,
                                .hz = 18600,
                                .spread = 1500,
                                .priority = 3,
                                .maxDistance = 60.0f,
                                .volume = 80,
                                .volumeRange = 20,
                                .radiusSquared = 3600.0f,
                                .echo = Echo::On};
constexpr OneShotRow kBoxBreak{.sample = 35,
                               .hz = 18600,
                               .spread = 1500,
                               .priority = 3,
                               .maxDistance = 60.0f,
                               .volume = 80,
                               .volumeRange = 20,
                               .radiusSquared = 3600.0f,
                               .echo = Echo::On};
constexpr OneShotRow kMetalBreak{.sample = 103,
                                 .sampleVariants = 5,
                                 .variantRandom = 3,
                                 .pitch = Pitch::OfSample16,
                                 .priority = 3,
                                 .maxDistance = 60.0f,
                                 .volume = 70,
                                 .volumeRange = 30,
                                 .radiusSquared = 3600.0f,
                                 .echo = Echo::On};
constexpr OneShotRow kTyreBounce{.sample = 300,
                                 .pitch = Pitch::OfSample16,
                                 .priority = 3,
                                 .maxDistance = 60.0f,
                                 .volume = 60,
                                 .volumeRange = 30,
                                 .radiusSquared = 3600.0f,
                                 .echo = Echo::On};
constexpr OneShotRow kBallBounce{.sample = 200,
                                 .pitch = Pitch::OfSample16,
                                 .priority = 5,
                                 .maxDistance = 60.0f,
                                 .volume = 60,
                                 .volumeRange = 30,
                                 .radiusSquared = 3600.0f,
                                 .echo = Echo::On};
// Heard within 10 units only. PlayShellBounce chooses between this row and the next by the
// player's weapon.
constexpr OneShotRow kShellBounce{.sample = 29,
                                  .hz = 30000,
                                  .spread = 1500,
                                  .priority = 15,
                                  .maxDistance = 10.0f,
                                  .volume = 10,
                                  .volumeRange = 7,
                                  .radiusSquared = 100.0f};
// Reached in two ways: the id ShellSecondBounce plays it directly, and PlayShellBounce uses it for
// the weapons listed below.
constexpr OneShotRow kShellSecondBounce{.sample = 30,
                                        .hz = 10600,
                                        .spread = 600,
                                        .priority = 18,
                                        .maxDistance = 10.0f,
                                        .volume = 10,
                                        .volumeRange = 7,
                                        .radiusSquared = 100.0f};

/// Weapons whose shells land with the second bounce's sound.
constexpr std::array<int32_t, 9> kHeavyShellWeapons = {2, 3, 4, 8, 13, 14, 21, 23, 33};
// While the player holds this weapon, PlayShellBounce plays nothing.
constexpr int32_t kShelllessWeapon = 19;

// Eleven rows serve twelve ids. `kToneOf` in FindOneShotRow holds indices into this array, so its
// order matters.
constexpr std::array<OneShotRow, 11> kTones = {Tone(6),   Tone(7),   Tone(8),   Tone(155), Tone(156), Tone(157),
                                               Tone(158), Tone(159), Tone(160), Tone(161), Tone(162)};
constexpr OneShotRow kShotA = Shot(99);
constexpr OneShotRow kShotC = Shot(241);
constexpr OneShotRow kShotD = Shot(272);

struct OneShotEntry {
    ePositionalSoundId id = ePositionalSoundId::None;
    const OneShotRow* row = nullptr;
};

// Several ids may share a row. The tones are left out because FindOneShotRow maps them by range,
// and the voices and the first shell bounce because ProcessOneShot takes them before the lookup.
constexpr OneShotEntry kOneShotRows[] = {
    {ePositionalSoundId::Alarm, &kAlarm},
    {ePositionalSoundId::GateStart, &kGateStart},
    {ePositionalSoundId::GateStop, &kGateStop},
    {ePositionalSoundId::BulletHitScripted, &kBulletHit},
    {ePositionalSoundId::BulletHitBuilding, &kBulletHit},
    {ePositionalSoundId::BulletHitObject, &kBulletHit},
    {ePositionalSoundId::BulletHitDummy, &kBulletHit},
    {ePositionalSoundId::Tick, &kTick},
    {ePositionalSoundId::Broadcast, &kBroadcast},
    {ePositionalSoundId::ScriptShotA, &kShotA},
    {ePositionalSoundId::ScriptShotB, &kShotA},
    {ePositionalSoundId::ScriptShotC, &kShotC},
    {ePositionalSoundId::ScriptShotD, &kShotD},
    {ePositionalSoundId::Horn, &kHorn},
    {ePositionalSoundId::QuietHorn, &kQuietHorn},
    {ePositionalSoundId::PhoneRing, &kPhoneRing},
    {ePositionalSoundId::GlassSmash, &kGlassSmash},
    {ePositionalSoundId::GlassBreak, &kGlassBreak},
    {ePositionalSoundId::GlassCrack, &kGlassCrack},
    {ePositionalSoundId::GlassShardLanding, &kShardLanding},
    {ePositionalSoundId::WoodBreak, &kWoodBreak},
    {ePositionalSoundId::BoxBreak, &kBoxBreak},
    {ePositionalSoundId::MetalBreak, &kMetalBreak},
    {ePositionalSoundId::TyreBounce, &kTyreBounce},
    {ePositionalSoundId::BallBounce, &kBallBounce},
    {ePositionalSoundId::ShellSecondBounce, &kShellSecondBounce},
};

// Returns a pointer to constant data, valid for the whole run, or null for an id without a row.
const OneShotRow* FindOneShotRow(int32_t id) {
    for (const OneShotEntry& entry : kOneShotRows) {
        if (static_cast<int32_t>(entry.id) == id) {
            return entry.row;
        }
    }
    // Ids 52 to 63 are tones, with 57 and 60 sharing one sample.
    constexpr int32_t kFirstTone = static_cast<int32_t>(ePositionalSoundId::FirstScriptTone);
    constexpr int32_t kLastTone = static_cast<int32_t>(ePositionalSoundId::LastScriptTone);
    // Id 57 is entry 5 and id 60 is entry 8; both hold 5 and so give sample 157. From id 61 on the
    // row lags one behind the entry: entry 9 holds 8, which is sample 160.
    static constexpr std::array<uint8_t, 12> kToneOf = {0, 1, 2, 3, 4, 5, 6, 7, 5, 8, 9, 10};
    if (id >= kFirstTone && id <= kLastTone) {
        return &kTones[kToneOf[static_cast<size_t>(id - kFirstTone)]];
    }
    return nullptr;
}

int32_t PickSample(CAudioManager& manager, const OneShotRow& row) {
    if (row.sampleVariants <= 1) {
        return row.sample;
    }
    // For kBulletHit with the counter at 7 the draw is random[7 % 5] = random[2]; a value of 10
    // then gives 10 % 3 = 1 and sample 32. The counter moves with each queued one-shot, so
    // consecutive hits in one frame read different random numbers.
    const uint32_t drawn = row.variantRandom == kCounterVariant ? manager.random[manager.oneShotCounter % 5]
                                                                : manager.random[row.variantRandom];
    const uint32_t variant = row.variantMask ? drawn & (row.sampleVariants - 1u) : drawn % row.sampleVariants;
    return row.sample + static_cast<int32_t>(variant);
}

uint32_t PickFrequency(CAudioManager& manager, const OneShotRow& row, int32_t sample) {
    const auto hz =
        static_cast<int32_t>(CSampleManager::GetSampleFrequency(row.pitchSample != 0 ? row.pitchSample : sample));
    switch (row.pitch) {
    case Pitch::Fixed:
        return static_cast<uint32_t>(row.hz + manager.RandomVariation(row.spread));
    case Pitch::OfSample:
        return static_cast<uint32_t>(hz);
    case Pitch::OfSample32:
        return static_cast<uint32_t>(hz + manager.RandomVariation(hz >> 5));
    case Pitch::OfSample16:
        return static_cast<uint32_t>(hz + manager.RandomVariation(hz >> 4));
    }
    // Reached only if `pitch` holds none of the enumerators; the sample's plain rate then applies.
    return static_cast<uint32_t>(hz);
}

/// The listener test and the volume by distance; false when the sound is out of reach or silent.
bool PlaceRequest(CAudioManager& manager, float radiusSquared, float maxDistance, int32_t volume) {
    // Expects the request's position to be set, and fills in its distance and volume. After a
    // false result the request is only partly filled, so the caller must not add it.
    CSoundRequest& request = manager.request;
    const float squared = CAudioManager::GetDistanceSquared(request.position);
    // A sound exactly on the radius is already out of reach. Comparing squares means that the root
    // is taken only for sounds that pass.
    if (!(squared < radiusSquared)) {
        return false;
    }
    request.distance = std::sqrt(squared);
    // The clamp has to come before the narrowing to 8 bits: without it a volume of -1 would turn
    // into 255 instead of silence.
    request.volume =
        CAudioManager::ComputeVolume(static_cast<uint8_t>(std::clamp(volume, 0, 127)), maxDistance, request.distance);
    return request.volume != 0;
}

// Fills the shared request from a row and queues it if it can be heard. Sample, pitch, priority
// and reach are written before the hearing test, so even a dropped sound changes the request.
void PlayOneShotRow(CAudioManager& manager, const OneShotRow& row) {
    CSoundRequest& request = manager.request;
    request.sampleId = PickSample(manager, row);
    request.bank = row.bank;
    request.is2D = row.is2D;
    // The pitch takes its spread before the volume does: both move the same running variation.
    request.frequency = PickFrequency(manager, row, request.sampleId);
    // On kWoodBreak a random[2] of 47 gives 80 + 47 % 20 = 87. Testing for a range above 0 also
    // avoids a modulo by zero.
    const int32_t volume =
        row.volume +
        (row.volumeRange > 0 ? static_cast<int32_t>(manager.random[2] % static_cast<uint32_t>(row.volumeRange)) : 0) +
        manager.RandomVariation(row.volumeSpread);
    request.priority = row.priority;
    request.dopplerFactor = row.doppler;
    request.maxDistance = row.maxDistance;
    if (row.releaseFrames >= 0) {
        request.releaseFrames = row.releaseFrames;
    }
    if (row.is2D) {
        request.pan = CSoundRequest::kCentrePan;
    }
    if (!PlaceRequest(manager, row.radiusSquared, row.maxDistance, volume)) {
        return;
    }
    // Taken only after the hearing test, so a sound that is dropped uses up no number. Each queued
    // one-shot gets its own, where the loops below keep 0.
    request.counter = manager.oneShotCounter++;
    request.loopCount = 1;
    request.restart = true;
    if (row.echo != Echo::Keep) {
        request.reflect = row.echo == Echo::On;
    }
    manager.AddRequest();
}

void PlayShellBounce(CAudioManager& manager) {
    const CPlayerPed* player = GetCurrentPlayerPed();
    // The weapon is read when the bounce is processed, not when the shot was fired. Without a
    // player it is 0, which is neither the shell-less weapon nor a heavy one, so the light bounce
    // plays.
    const int32_t weapon = player != nullptr ? static_cast<int32_t>(player->CurrentWeapon().type) : 0;
    if (weapon == kShelllessWeapon) {
        return;
    }
    const bool heavy =
        std::find(kHeavyShellWeapons.begin(), kHeavyShellWeapons.end(), weapon) != kHeavyShellWeapons.end();
    PlayOneShotRow(manager, heavy ? kShellSecondBounce : kShellBounce);
}

void RequestDisembodiedComment(CAudioManager& manager, eSoundEvent comment) {
    // There is no ped to speak the line, so a local AudioDistance carries the squared distance
    // from the listener to the request's position.
    EntitySounds::AudioDistance speaker;
    speaker.distanceSquared = CAudioManager::GetDistanceSquared(manager.request.position);
    manager.RequestPedComment(speaker, static_cast<int32_t>(comment));
}

/// One loop of a script object. Rows that only prepare their request have `queued` clear.
struct ScriptLoopRow {
    // The rows below fill these fields by position, so inserting or moving a field here shifts
    // their values.
    int32_t sample = 0;
    uint8_t bank = 0;
    int32_t pitchSample = 0; ///< The frequency is this sample's; 0 for a fixed `hz`.
    int32_t hz = 0;
    int32_t priority = 0;
    int32_t releaseFrames = 0;
    float doppler = 0.0f;
    float maxDistance = 0.0f;
    int32_t volume = 0;
    float radiusSquared = 0.0f;
    // When clear, volume and radius are not read, and the rows concerned leave both at 0.
    bool queued = true;
};

// Reads as sample 4 in bank 0 at the pitch of sample 5607, priority 2, 3 release frames, doppler
// 2, and volume 90 within 80 units.
constexpr ScriptLoopRow kAlarmLoop{4, 0, 5607, 0, 2, 3, 2.0f, 80.0f, 90, 6400.0f};
constexpr ScriptLoopRow kMotorLoop{183, 0, 183, 0, 3, 3, 2.0f, 80.0f, 127, 6400.0f};
constexpr ScriptLoopRow kWinchLoop{290, 0, 290, 0, 4, 3, 2.0f, 40.0f, 60, 1600.0f};
// Has no pitch sample, so the fixed 20812 Hz applies.
constexpr ScriptLoopRow kWaterLoop{18, 0, 0, 20812, 4, 9, 2.0f, 80.0f, 30, 6400.0f};
constexpr ScriptLoopRow kInteriorLoop{5608, 41, 0, 0, 6, 3, 3.0f, 6.0f, 0, 0.0f, false};
// Sample and bank climb together, one of each per ambient loop, and follow on from the interior
// loop's 5608 and 41.
constexpr int32_t kFirstAmbientLoopSample = 5609;
constexpr uint8_t kFirstAmbientLoopBank = 42;
constexpr uint8_t kAmbientTrackA = 19; ///< The track that loops 40 to 42 place.
constexpr uint8_t kAmbientTrackB = 18; ///< The track that loops 43 to 45 place.

// The counter stays 0 and `restart` false, so repeated calls for one object describe the same loop
// and not a new sound. `is2D`, `pan` and the position are left as found; for rows without
// `queued`, so are distance and volume.
void PrepareLoop(CAudioManager& manager, const ScriptLoopRow& row) {
    CSoundRequest& request = manager.request;
    request.sampleId = row.sample;
    request.bank = row.bank;
    request.frequency =
        row.pitchSample != 0 ? CSampleManager::GetSampleFrequency(row.pitchSample) : static_cast<uint32_t>(row.hz);
    request.priority = row.priority;
    request.releaseFrames = row.releaseFrames;
    request.dopplerFactor = row.doppler;
    request.maxDistance = row.maxDistance;
    request.counter = 0;
    request.loopCount = 0;
    request.restart = false;
    request.reflect = false;
    if (row.queued && PlaceRequest(manager, row.radiusSquared, row.maxDistance, row.volume)) {
        manager.AddRequest();
    }
}

void PrepareAmbientLoop(CAudioManager& manager, int32_t soundId) {
    using enum ePositionalSoundId;
    const int32_t firstA = static_cast<int32_t>(FirstAmbientTrackA);
    const int32_t firstB = static_cast<int32_t>(FirstAmbientTrackB);
    // SetPositionForEvent is called only while the matching track is not already playing. Each
    // track owns three consecutive ids, the second group ending before `firstB + 3`; an ambient
    // loop outside both groups skips this step.
    if (soundId >= firstA && soundId < firstB && !CMusicManager::IsPlayingTrack(kAmbientTrackA)) {
        CMusicManager::SetPositionForEvent(soundId);
    } else if (soundId >= firstB && soundId < firstB + 3 && !CMusicManager::IsPlayingTrack(kAmbientTrackB)) {
        CMusicManager::SetPositionForEvent(soundId);
    }
    // The third ambient loop has step 2 and so gets sample 5611 from bank 44. The id must lie in
    // the ambient range, which ProcessScriptObjectLoop checks before it calls.
    const int32_t step = soundId - static_cast<int32_t>(FirstAmbientLoop);
    // The last field clears `queued`, so PrepareLoop fills the request without adding it. As pitch
    // sample and `hz` are both 0, the frequency is set to 0.
    const ScriptLoopRow row{kFirstAmbientLoopSample + step,
                            static_cast<uint8_t>(kFirstAmbientLoopBank + step),
                            0,
                            0,
                            3,
                            15,
                            4.0f,
                            80.0f,
                            0,
                            0.0f,
                            false};
    PrepareLoop(manager, row);
}

} // namespace

void CAudioManager::ProcessScriptObjectLoop(int32_t soundId) {
    using enum ePositionalSoundId;
    // Alarm is served both here and in ProcessOneShot, with different rows. An id that fits no
    // case and lies outside the ambient range leaves the request untouched.
    switch (static_cast<ePositionalSoundId>(soundId)) {
    case Alarm:
        return PrepareLoop(*this, kAlarmLoop);
    case MotorLoopA:
    case MotorLoopB:
        return PrepareLoop(*this, kMotorLoop);
    case WinchLoop:
        return PrepareLoop(*this, kWinchLoop);
    case WaterLoop:
        return PrepareLoop(*this, kWaterLoop);
    case InteriorLoop:
        return PrepareLoop(*this, kInteriorLoop);
    default:
        break;
    }
    if (soundId >= static_cast<int32_t>(FirstAmbientLoop) && soundId <= static_cast<int32_t>(LastAmbientLoop)) {
        PrepareAmbientLoop(*this, soundId);
    }
}

void CAudioManager::ProcessOneShot(int32_t eventId) {
    // These three ids have to be caught before the table lookup, which has no row for them and
    // would play nothing. The voices are passed on as `eSoundEvent` values, because
    // RequestDisembodiedComment hands RequestPedComment the number of a comment and not the
    // positional id.
    switch (static_cast<ePositionalSoundId>(eventId)) {
    case ePositionalSoundId::DisembodiedVoiceA:
        return RequestDisembodiedComment(*this, eSoundEvent::DisembodiedVoiceA);
    case ePositionalSoundId::DisembodiedVoiceB:
        return RequestDisembodiedComment(*this, eSoundEvent::DisembodiedVoiceB);
    case ePositionalSoundId::ShellFirstBounce:
        return PlayShellBounce(*this);
    default:
        break;
    }
    if (const OneShotRow* row = FindOneShotRow(eventId)) {
        PlayOneShotRow(*this, *row);
    }
}
