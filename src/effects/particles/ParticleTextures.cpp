// The textures of the particle systems: one ordered sequence, in which a system's animation frames follow its first.
#include "effects/EffectDrawing.h"
#include "effects/particles/ParticlePool.h"
#include "effects/particles/ParticlePoolState.h"

#include <algorithm>
#include <string_view>

namespace {

/// The sequence of the "particle" dictionary. A name may come twice; both slots then hold one texture.
constexpr std::string_view kSequence[] = {
    "smokeII_3",    "boatwake2",    "flame1",        "flame5",         "rainsmall",      "blood",        "cloud3",
    "cloudmasked",  "bloodsplat2",  "gunge",         "collisionsmoke", "bullethitsmoke", "gunshell",     "smoke5",
    "spark",        "ballot_paper", "gunsmoke3",     "heathaze",       "beastie",        "mphit",        "firehose",
    "splash_up1",   "splash_up2",   "gameleaf01_64", "letter",         "raindrip64",     "raindripb64",  "raindrip64_d",
    "waterspray1",  "waterspray2",  "waterspray3",   "gunflash1",      "gunflash2",      "gunflash3",    "gunflash4",
    "birdf_01",     "birdf_02",     "birdf_03",      "birdf_04",       "cardebris_01",   "cardebris_02", "cardebris_03",
    "cardebris_04", "carsplash_01", "carsplash_02",  "carsplash_03",   "carsplash_04",   "smoke1",       "smoke2",
    "smoke3",       "smoke4",       "smoke5",        "rubber1",        "rubber2",        "rubber3",      "rubber4",
    "rubber5",      "splash1",      "splash2",       "splash3",        "splash4",        "splash5",      "explo01",
    "explo02",      "explo03",      "explo04",       "explo05",        "explo06",        "boats_01",     "boats_02",
    "boats_03",     "boats_04",     "boats_05",      "boats_06",       "boats_07",       "boats_08",     "raindrop4",
};
// The sequence has 77 names, so its slots run from 0 to 76. Inserting or removing a name shifts
// every later slot, and the numbers in Slot must then be changed by hand.
constexpr size_t kSequenceLength = std::size(kSequence);

/// Slot of the first frame of each system in the sequence. The smoke5 of the single textures (slot 13) is the
/// exhaust texture; the animated smoke starts at smoke1.
enum Slot : uint8_t {
    kSmokeII3 = 0,
    kBoatWake = 1,
    kFlame1 = 2,
    kFlame5 = 3,
    kRainSmall = 4,
    kBlood = 5,
    kCloudMasked = 7,
    kBloodSplat = 8,
    kGunge = 9,
    kCollisionSmoke = 10,
    kGunShell = 12,
    kSmoke5 = 13,
    kSpark = 14,
    kBallot = 15,
    kGunSmoke3 = 16,
    kHeatHaze = 17,
    kBeastie = 18,
    kHitMark = 19,
    kFireHose = 20,
    kSplashUp = 21,
    kLeaf = 23,
    kWaterSpray = 28,
    kGunFlash = 31,
    kBird = 35,
    kCarDebris = 39,
    kCarSplash = 43,
    kSmoke1 = 47,
    kRubber1 = 52,
    kRubber5 = 56,
    kSplash1 = 57,
    kExplosion = 62,
    kBoats = 68,
    kRaindrop = 76,
    // Lies outside the sequence, so it must be tested for before it is used as an index.
    kNone = 255,
};

// Indexed by system id, so the order must match eParticleType. Several systems may start at one
// slot: ids 15 and 16 both begin at slot 31. An entry left out at the end would become 0, which is
// kSmokeII3 and not kNone.
constexpr Slot kSystemSlots[kNumParticleTypes] = {
    kRainSmall, kRainSmall,      kSpark,       kRubber5,     kSmokeII3,    kSmoke1,    // 0-5
    kBlood,     kBloodSplat,     kBloodSplat,  kLeaf,        kGunge,       kBallot,    // 6-11
    kSmoke1,    kFlame1,         kFlame5,      kGunFlash,    kGunFlash,    kNone,      // 12-17
    kRubber1,   kGunSmoke3,      kSmoke1,      kSmoke1,      kSmoke1,      kHeatHaze,  // 18-23
    kSmoke1,    kRaindrop,       kCarSplash,   kFlame1,      kSmoke1,      kSmokeII3,  // 24-29
    kSmokeII3,  kSmokeII3,       kSmokeII3,    kSmokeII3,    kRaindrop,    kRainSmall, // 30-35
    kSplash1,   kSplash1,        kSplashUp,    kWaterSpray,  kExplosion,   kExplosion, // 36-41
    kExplosion, kExplosion,      kCarSplash,   kBoatWake,    kRubber1,     kCarSplash, // 42-47
    kSmoke1,    kSmoke1,         kCarSplash,   kSmokeII3,    kSmokeII3,    kSmoke1,    // 48-53
    kRainSmall, kSmoke5,         kCloudMasked, kCloudMasked, kCloudMasked, kSmoke1,    // 54-59
    kLeaf,      kCollisionSmoke, kCarDebris,   kCarDebris,   kCarDebris,   kSmokeII3,  // 60-65
    kRubber1,   kCollisionSmoke, kSmoke1,      kGunShell,    kGunShell,    kGunShell,  // 66-71
    kGunShell,  kCloudMasked,    kSmoke5,      kBird,        kBoats,       kBeastie,   // 72-77
    kRaindrop,  kSmoke1,         kHitMark,     kSmokeII3,                              // 78-81
};

// Each handle and the pointer obtained from it share a slot number. The plain pointers have an
// array of their own because a system's `textures` points into it and counts on from there.
struct TextureSequence {
    std::array<EffectTexture, kSequenceLength> handles{};
    std::array<SceneTexture*, kSequenceLength> slots{};
};

TextureSequence gTextures;

} // namespace

// Frames past the end of the sequence give its last texture. The limit is the end of the whole
// sequence, not of one animation: from slot 31, frame 4 is slot 35, the first bird. The frame
// columns of the table must therefore stay within the animation.
SceneTexture* particles::FrameTexture(const CParticleSystemInfo& system, size_t frame) {
    // The test for zero also keeps `textureCount - 1` from wrapping round.
    if (!system.textures || system.textureCount == 0) {
        return nullptr;
    }
    return system.textures[std::min(frame, system.textureCount - 1)];
}

// Must run again after CParticleTypeTable::Load, which blanks the texture fields of every record.
void CParticlePool::AssignTextures() {
    for (size_t slot = 0; slot < kSequenceLength; ++slot) {
        gTextures.handles[slot].Find(kSequence[slot]);
        gTextures.slots[slot] = gTextures.handles[slot].Get();
    }
    // The slots are filled by now, so the single-texture getters work even without a table.
    if (!gParticleTypeTable) {
        return;
    }
    for (CParticleSystemInfo& system : gParticleTypeTable->systems) {
        // Relies on the ids that CParticleTypeTable::Init gives to all records, those without a
        // line included.
        const Slot slot = kSystemSlots[system.id];
        const bool textured = slot != kNone;
        system.textures = textured ? &gTextures.slots[slot] : nullptr;
        // Counts to the end of the sequence: kBird gives 77 - 35 = 42, kRaindrop gives 1.
        system.textureCount = textured ? kSequenceLength - slot : 0;
    }
}

// Undoes AssignTextures. The systems lose their pointers too, so FrameTexture returns null for
// them afterwards.
void CParticlePool::Shutdown() {
    for (size_t slot = 0; slot < kSequenceLength; ++slot) {
        gTextures.handles[slot].Release();
        gTextures.slots[slot] = nullptr;
    }
    if (gParticleTypeTable) {
        for (CParticleSystemInfo& system : gParticleTypeTable->systems) {
            system.textures = nullptr;
            system.textureCount = 0;
        }
    }
}

// Null before AssignTextures and after Shutdown, as are the two getters below.
SceneTexture* CParticlePool::GetRainTexture() {
    return gTextures.slots[kRaindrop];
}

SceneTexture* CParticlePool::GetGlowTexture() {
    return gTextures.slots[kSmoke5];
}

// No entry of kSystemSlots starts at this slot; the texture is reached through here.
SceneTexture* CParticlePool::GetHoseTexture() {
    return gTextures.slots[kFireHose];
}
