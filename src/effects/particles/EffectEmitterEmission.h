// The particles that each kind of emitter makes at one chance to emit.
#pragma once

struct CEffectEmitter;

void EmitParticles(CEffectEmitter& emitter);
