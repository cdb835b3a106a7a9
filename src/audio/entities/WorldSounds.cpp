/*
 * Scans the lists of explosions, fires, projectiles, lift bridge motors, water jets and garages,
 * and queues sounds for the entries near enough to hear. The passes share one pattern: Within
 * stores distance and position in the request, Common fills in the rest, and QueueAttenuated
 * computes the volume and adds it. The list index usually serves as the sound's counter. Some
 * passes also consume marks, such as the pending flag of an explosion, so a sound is not started
 * again on the next call.
 */
#include <algorithm>
#include <cmath>

#include "audio/device/SampleManager.h"
#include "audio/entities/EntitySounds.h"
#include "audio/manager/AudioManager.h"
#include "effects/water/WaterJets.h"
#include "gameplay/Fires.h"
#include "gameplay/garages/Garage.h"
#include "gameplay/garages/GarageSystem.h"
#include "gameplay/weapons/ExplosionList.h"
#include "gameplay/weapons/ProjectileList.h"
#include "traffic/LiftBridge.h"
#include "world/objects/Projectile.h"

using namespace EntitySounds;

namespace {

uint32_t Hz(int32_t sample) {
    return CSampleManager::GetSampleFrequency(sample);
}

uint32_t Spread(uint32_t hz, int32_t bound) {
    // Adds in 64 bits and stops at zero. A rate of 500 with a variation of -800 gives 0 instead of
    // wrapping to a huge unsigned value.
    return static_cast<uint32_t>(std::max<int64_t>(static_cast<int64_t>(hz) + gAudioManager.RandomVariation(bound), 0));
}

/// The request carries the distance when the position is inside the radius.
bool Within(const CVector& position, float radius, float& distance) {
    const float squared = CAudioManager::GetDistanceSquared(position);
    if (squared >= radius * radius) {
        return false;
    }
    distance = std::sqrt(squared);
    CSoundRequest& r = gAudioManager.request;
    r.distance = distance;
    r.position = position;
    return true;
}

// Clears reflect along with the other flags, so a caller that wants it must set it after this
// call.
void Common(CSoundRequest& r, int32_t sample, int32_t counter, int32_t priority, uint32_t hz, float maxDistance,
            float doppler, bool looping, int32_t release) {
    r.sampleId = sample;
    r.bank = 0;
    r.counter = counter;
    r.priority = priority;
    r.frequency = hz;
    r.maxDistance = maxDistance;
    r.dopplerFactor = doppler;
    r.is2D = false;
    r.loopCount = looping ? 0 : 1;
    r.restart = !looping;
    r.releaseFrames = looping ? release : 0;
    r.reflect = false;
}

struct Bang {
    int32_t sample = 166;
    uint32_t frequency = 0;
    float range = 200.0f;
    bool reflect = false;
};

Bang BangOf(eExplosionType type) {
    switch (type) {
    case eExplosionType::MolotovBurst:
        return {168, Spread(19000, 1000), 150.0f, false};
    case eExplosionType::GrenadeBlast:
    case eExplosionType::RocketBlast:
    case eExplosionType::BarrelBlast:
    case eExplosionType::CannonShellBlast:
        return {167, Spread(19000, 1000), 200.0f, true};
    case eExplosionType::MineBlast:
    case eExplosionType::SmallBlast:
        return {266, Spread(12347, 1000), 200.0f, true};
    case eExplosionType::AircraftBlast:
        // Drops the pitch to 80 percent after the variation: 19500 becomes 15600.
        return {166, Spread(19500, 1000) * 8 / 10, 200.0f, false};
    default:
        return {166, Spread(19500, 1000), 200.0f, false};
    }
}

} // namespace

void CAudioManager::ProcessExplosions() {
    for (int i = 0; i < CExplosionList::kMaxExplosions; ++i) {
        const CExplosion& explosion = CExplosionList::Get(i);
        if (!explosion.IsActive() || !CExplosionList::IsSoundPending(i)) {
            continue;
        }
        // Cleared before the range test, so an explosion too far away is dropped for good and does
        // not sound late when the listener comes closer.
        CExplosionList::ClearSoundPending(i);
        const Bang bang = BangOf(explosion.kind);
        float distance = 0.0f;
        if (!Within(explosion.position, bang.range, distance)) {
            continue;
        }
        Common(request, bang.sample, i, 0, bang.frequency, bang.range, 2.0f, false, 0);
        request.reflect = bang.reflect;
        QueueAttenuated(127);
    }
}

void CAudioManager::ProcessFires() {
    // One crackle covers every fire: once it plays, later fires are not measured, and their hiss takes the
    // distance and place of the fire that is heard.
    bool loopPlayed = false;
    for (int i = 0; i < CFires::kMaxFires; ++i) {
        CFire& fire = CFires::Get(i);
        if (!fire.active || !fire.sound) {
            continue;
        }
        const CEntity* burning = fire.burning.Get();
        // A fire that burns no entity falls through to the last choice below: sample 71, priority
        // 8 and volume 80.
        const bool onPed = burning != nullptr && burning->IsPed();
        const bool onBuilding = burning != nullptr && burning->IsBuilding();
        const int32_t sample = onPed ? 239 : 71;
        const float range = onPed ? 25.0f : 80.0f;
        const uint32_t f = Hz(sample);
        const auto index = static_cast<uint32_t>(i);
        // The index detunes each slot a little. With f at 16000, slot 3 gets 3 * 50 + 12800 =
        // 12950 on a building and 16000 + 3 * 62 = 16186 elsewhere. Multiplying by 8 before
        // dividing keeps the precision.
        const uint32_t hz = onBuilding ? index * ((f % (1u << 29)) / 320) + f * 8 / 10 : f + index * (f / 256);
        const int32_t priority = onPed ? 10 : onBuilding ? 6 : 8;
        const uint8_t volume = onPed ? 60 : onBuilding ? 100 : 80;
        if (!loopPlayed) {
            float distance = 0.0f;
            if (!Within(fire.position, range, distance)) {
                continue;
            }
            loopPlayed = true;
            Common(request, sample, i, priority, hz, range, 0.0f, true, 0);
            QueueAttenuated(volume);
        }
        if (fire.hosed) {
            // The mark is used up here, so the hiss needs it set again before it can repeat.
            fire.hosed = false;
            // Adding 40 to the counter keeps the hiss apart from the same fire's crackle.
            Common(request, 211, i + 40, 9, 19591 + 76 * index, range, 0.0f, false, 0);
            // A strength of 0.5 gives 50; the clamp keeps large values within the byte and at the
            // volume limit of 127.
            QueueAttenuated(static_cast<uint8_t>(std::clamp(fire.strength * 100.0f, 0.0f, 127.0f)));
        }
    }
}

void CAudioManager::ProcessProjectiles() {
    for (int i = 0; i < CProjectileList::kMaxProjectiles; ++i) {
        const CProjectileRecord& record = CProjectileList::GetRecord(i);
        const CProjectile* object = CProjectileList::GetObject(i);
        if (!record.active || object == nullptr) {
            continue;
        }
        int32_t sample = 0;
        uint32_t hz = 0;
        uint8_t volume = 0;
        float range = 0.0f;
        int32_t priority = 7;
        switch (record.weaponType) {
        case WeaponType::TearGas:
            sample = 232;
            hz = 13879 + 10 * static_cast<uint32_t>(i);
            volume = 80;
            range = 40.0f;
            break;
        case WeaponType::Molotov:
            sample = 239;
            // Plays 28 percent above the sample's own rate.
            hz = Hz(239) * 128 / 100;
            volume = 50;
            range = 30.0f;
            break;
        case WeaponType::Rocket:
            sample = 265;
            hz = Hz(265);
            volume = 127;
            range = 90.0f;
            priority = 3;
            break;
        default:
            // Leaves the switch and moves on to the next projectile, so other weapons make no
            // flight sound here.
            continue;
        }
        float distance = 0.0f;
        if (!Within(object->GetPosition(), range, distance)) {
            continue;
        }
        Common(request, sample, i, priority, hz, range, 4.0f, true, 3);
        QueueAttenuated(volume);
    }
}

void CAudioManager::ProcessLiftBridge() {
    const LiftBridgeState state = CLiftBridge::GetState();
    // The motors are silent in the resting states and heard in the remaining ones.
    if (state == LiftBridgeState::HeldUp || state == LiftBridgeState::Down || state == LiftBridgeState::HeldDown) {
        return;
    }
    // The two winding motors on the bridge's towers.
    constexpr std::array<CVector, 2> kMotors = {CVector(-123.0f, -627.0f, 41.0f), CVector(-440.0f, -631.0f, 41.0f)};
    for (size_t i = 0; i < kMotors.size(); ++i) {
        float distance = 0.0f;
        if (!Within(kMotors[i], 300.0f, distance)) {
            continue;
        }
        Common(request, 22, static_cast<int32_t>(i), 3, 12000, 300.0f, 3.0f, true, 5);
        QueueAttenuated(70);
    }
}

void CAudioManager::ProcessWaterJets() {
    for (size_t i = 0; i < CWaterJets::jets.size(); ++i) {
        const WaterJet& jet = CWaterJets::jets[i];
        // The head is clamped before it is used as an index, because this line runs even for jets
        // without an owner.
        const WaterJet::Point& head =
            jet.points[static_cast<size_t>(std::clamp(jet.head, 0, WaterJet::kNumPoints - 1))];
        // The sound sits at the jet's head point alone, so a jet whose head is not valid is
        // skipped.
        if (jet.owner == nullptr || !head.valid) {
            continue;
        }
        float distance = 0.0f;
        if (!Within(head.position, 60.0f, distance)) {
            continue;
        }
        Common(request, 201, static_cast<int32_t>(i), 5, 15591, 60.0f, 2.0f, true, 8);
        QueueAttenuated(100);
    }
}

namespace {

constexpr uint8_t kFirstGarageCounter = 32;
uint8_t gGarageCounter = kFirstGarageCounter;

// Hands out counters from 32 to 255 and then starts again at 32, so one-shots that follow each
// other closely get different ones. The motor loops use the garage index instead.
uint8_t NextGarageCounter() {
    const uint8_t used = gGarageCounter;
    gGarageCounter = used > 254 || used < 31 ? kFirstGarageCounter : static_cast<uint8_t>(used + 1);
    return used;
}

void GarageDoorMotor(CAudioManager& manager, const CGarage& garage, int32_t index) {
    const bool crusher = garage.type == eGarageType::CrusherOriented;
    const eGarageState state = garage.state;
    CSoundRequest& r = manager.request;
    if (!crusher) {
        Common(r, 183, index, 3, 13961, 80.0f, 2.0f, true, 3);
    } else if (state == eGarageState::Closing || state == eGarageState::Opening) {
        Common(r, 173, index, 3, 6543, 80.0f, 2.0f, true, 3);
    } else {
        // A resting crusher clanks on odd frames only, which halves the number of one-shots.
        if ((manager.frameCounter & 1) == 0) {
            return;
        }
        // One random bit picks the group, 103 to 107 or 108 to 113, and a second number picks the
        // sample within it.
        const int32_t sample = (manager.random[1] & 1) != 0 ? 103 + static_cast<int32_t>(manager.random[2] % 5)
                                                            : 108 + static_cast<int32_t>(manager.random[2] % 6);
        // Plays at half speed with a variation bound of 1/32: a 22050 Hz sample gives 11025 with a
        // bound of 344.
        const uint32_t half = Hz(sample) / 2;
        Common(r, sample, NextGarageCounter(), 3, Spread(half, static_cast<int32_t>(half >> 5)), 80.0f, 2.0f, false, 0);
    }
    QueueAttenuated(127);
}

// Relies on ProcessGarages having stored the door's distance in the request through Within.
void GarageDoorEvents(CAudioManager& manager, const CGarage& garage) {
    const CAudioEntity& entity = manager.entities[static_cast<size_t>(manager.request.entityIndex)];
    for (uint8_t i = 0; i < entity.eventCount && i < CAudioEntity::kMaxEvents; ++i) {
        const int32_t event = entity.eventIds[i];
        if (event != 74 && event != 75) {
            continue;
        }
        const bool crusher = garage.type == eGarageType::CrusherOriented;
        // A crusher uses sample 109 for both events. Other garages use 109 for event 75 and 115
        // for event 74.
        const int32_t sample = crusher || event == 75 ? 109 : 115;
        const uint32_t hz = crusher ? 6735 : event == 75 ? 22000 : 18000;
        Common(manager.request, sample, NextGarageCounter(), 4, hz, 80.0f, 0.0f, false, 0);
        manager.request.reflect = true;
        QueueAttenuated(60);
    }
}

} // namespace

void CAudioManager::ProcessGarages() {
    for (int32_t i = 0; i < CGarageSystem::kMaxGarages; ++i) {
        const CGarage& garage = CGarageSystem::garages[static_cast<size_t>(i)];
        // The first door gives the position of the sound, with the second as a fallback. A garage
        // with neither is skipped.
        const CEntity* door = garage.door1 ? garage.door1.Get() : garage.door2.Get();
        if (garage.type == eGarageType::None || door == nullptr) {
            continue;
        }
        float distance = 0.0f;
        if (!Within(door->GetPosition(), 80.0f, distance)) {
            continue;
        }
        const eGarageState state = garage.state;
        // In other states the motor is silent, but the door events are still handled.
        if (state == eGarageState::Closing || state == eGarageState::Opening || state == eGarageState::CrusherResting) {
            GarageDoorMotor(*this, garage, i);
        }
        GarageDoorEvents(*this, garage);
    }
}
