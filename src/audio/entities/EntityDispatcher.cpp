/*
 * Routes one audio entity to the sound code for its type. `ProcessEntity` drops entities that are
 * out of range, unused, inactive or without an owner, stores the index in the shared request and
 * then switches on the type. The owner is an untyped pointer that the helpers cast by entity type,
 * so type and owner must agree.
 */
#include "audio/PositionalSound.h"
#include "audio/manager/AudioManager.h"
#include "host/LevelState.h"
#include "peds/Ped.h"
#include "vehicles/Vehicle.h"

namespace {

// Interiors in which the weather is heard.
constexpr int32_t kCityArea = 0;
constexpr int32_t kWeatherInteriorArea = 13;

// The pointer must have been stored as a `CEntity*`, since a cast from `void*` adjusts nothing.
// Entities that are neither vehicle nor ped make no sound here.
void ProcessPhysical(CAudioManager& manager, void* owner) {
    auto* entity = static_cast<CEntity*>(owner);
    if (entity->IsVehicle()) {
        manager.ProcessVehicle(static_cast<CVehicle*>(entity));
    } else if (entity->IsPed()) {
        manager.ProcessPed(static_cast<CPed*>(entity));
    }
}

void ProcessOneShotEntity(CAudioManager& manager, const CAudioEntity& entity) {
    const auto* sound = static_cast<const CPositionalSound*>(entity.owner);
    manager.request.position = sound->position;
    // Exactly one pending event plays as a one-shot; none or several means the object's own loop,
    // chosen by `soundId`.
    if (entity.eventCount == 1) {
        manager.ProcessOneShot(entity.eventIds[0]);
    } else {
        manager.ProcessScriptObjectLoop(static_cast<int32_t>(sound->soundId));
    }
}

} // namespace

void CAudioManager::ProcessEntity(int32_t index) {
    if (index < 0 || index >= kMaxEntities) {
        return;
    }
    CAudioEntity& entity = entities[static_cast<size_t>(index)];
    // The owner is required even for types whose service never receives it, such as fires.
    if (!entity.inUse || !entity.active || entity.owner == nullptr) {
        return;
    }
    request.entityIndex = index;
    const auto type = static_cast<eAudioEntityType>(entity.type);
    // During a pause only front-end sounds are still processed.
    if (gamePaused && type != eAudioEntityType::FrontEnd) {
        return;
    }
    switch (type) {
    case eAudioEntityType::Physical:
        ProcessPhysical(*this, entity.owner);
        break;
    case eAudioEntityType::Explosions:
        ProcessExplosions();
        break;
    case eAudioEntityType::Fires:
        ProcessFires();
        break;
    case eAudioEntityType::Weather:
        if (gCurrentArea == kCityArea || gCurrentArea == kWeatherInteriorArea) {
            ProcessWeather(index);
        }
        break;
    case eAudioEntityType::OneShot:
        ProcessOneShotEntity(*this, entity);
        break;
    case eAudioEntityType::LiftBridge:
        ProcessLiftBridge();
        break;
    case eAudioEntityType::FrontEnd:
        ProcessFrontEnd();
        break;
    case eAudioEntityType::Projectiles:
        ProcessProjectiles();
        break;
    case eAudioEntityType::Garages:
        ProcessGarages();
        break;
    case eAudioEntityType::Emitter:
        ProcessEmitter(entity.owner);
        break;
    case eAudioEntityType::WaterJets:
        ProcessWaterJets();
        break;
    default:
        break; // The collision entity and the spare ones have no service of their own.
    }
}
