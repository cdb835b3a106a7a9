#pragma once

#include <cstdint>

#include "audio/SoundEvent.h"
#include "base/Vector.h"
#include "world/Entity.h"

/// One sound at a point in the world. The audio manager frees the record after the frame in which it played.
struct CPositionalSound {
    /// The sound is lost when no record or audio entity is free.
    static void Create(ePositionalSoundId sound, const CVector& position);

    ePositionalSoundId soundId = ePositionalSoundId::None;
    CVector position;
    int32_t audioEntity = kNoAudioEntity;
};
