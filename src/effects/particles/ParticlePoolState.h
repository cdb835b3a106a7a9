// What the particle pool's own files share.
#pragma once

#include "effects/particles/ParticlePool.h"

#include <array>
#include <cstdint>

namespace particles {

constexpr size_t kPoolSize = 750;
constexpr size_t kSpreadEntries = 20;

struct PoolState {
    std::array<CParticleInstance, kPoolSize> records{};
    CParticleInstance* freeList = nullptr;
    std::array<uint16_t, kNumParticleTypes> liveCounts{}; ///< Live particles of each system.
    std::array<float, kSpreadEntries> spread{};           ///< -1 to 0.9 in steps of 0.1.
    CVector cachedStart;                                  ///< Start point of the last ground probe.
    float cachedGround = 0.0f;                            ///< Height that probe found.
    bool cacheValid = false;
    float keptGround = 0.0f;                       ///< Last ground height found for systems that seek it.
    uint32_t landingCounter = 0;                   ///< Raised by every landing drop of blood.
    std::array<uint32_t, kPoolSize> generations{}; ///< Of each record: raised whenever its particle ends.
};

extern PoolState gPool;

/// A random entry of the spread table.
float RandomSpread();

/// The smoke and dust of vehicles and fires: the detail level caps how many of them live, and they grow the more
/// the closer the camera follows a vehicle.
constexpr bool IsSmokeOfVehicles(eParticleType type) {
    switch (type) {
    case eParticleType::EngineSteam:
    case eParticleType::EngineSmoke:
    case eParticleType::EngineSmokeThick:
    case eParticleType::FireSmoke:
    case eParticleType::CollisionDust:
    case eParticleType::ExhaustFumes:
    case eParticleType::TyreSmoke:
    case eParticleType::BurnoutSmoke:
        return true;
    default:
        return false;
    }
}
/// Frees a live particle; `previous` is the one before it in the live list, or null.
void Kill(CParticleInstance* particle, CParticleInstance* previous, CParticleSystemInfo& system);

/// The texture of a frame of the system, kept inside the sequence; null when it has none.
SceneTexture* FrameTexture(const CParticleSystemInfo& system, size_t frame);

} // namespace particles
