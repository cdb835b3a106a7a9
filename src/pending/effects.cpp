#include "effects/GameClock.h"
#include "effects/TimeCycle.h"
#include "effects/particles/ParticlePool.h"

void CParticlePool::Init() {}

void CParticlePool::Reset() {}

void CParticlePool::AssignTextures() {}

void CParticlePool::Update() {}

void CParticlePool::Render() {}

CParticleInstance* CParticlePool::AddParticle(eParticleType, const CVector&, const CVector&, const ParticleOptions&) {
    return nullptr;
}

CParticleInstance* CParticlePool::AddParticleFull(eParticleType, const CVector&, const CVector&, RgbaColour,
                                                  const ParticleOptions&) {
    return nullptr;
}

void CParticlePool::AddParticleLine(eParticleType, const CVector&, const CVector&, const CVector&, float,
                                    const ParticleOptions&) {}

void CParticlePool::AddExplosionSmoke(const CVector&, float, float) {}

void CParticlePool::RemoveAllOfSystem(eParticleType) {}

float CGameClock::DaylightFactor() {
    return 1.0f;
}

CTimeCycle* gTimeCycle = nullptr;

RgbaColour CTimeCycle::GetFogColour() const {
    return {0, 0, 0};
}
