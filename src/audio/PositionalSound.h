#pragma once

#include <cstddef>
#include <cstdint>

#include "audio/SoundEvent.h"
#include "base/Vector.h"
#include "world/Entity.h"

/// One sound at a point in the world. The records live in the audio script object pool; the audio manager frees one
/// after the frame in which it played.
struct CPositionalSound {
    /// The sound is lost when no record or audio entity is free.
    static void Create(ePositionalSoundId sound, const CVector& position);

    /// Sound id 89 and no entity; the fourth coordinate is kept.
    void Reset();

    /// A slot of the pool, or null when every slot is in use.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* record) noexcept;

    ePositionalSoundId soundId = ePositionalSoundId::None;
    CVector position;
    float w = 1.0f;                       ///< The position's fourth coordinate.
    int32_t audioEntity = kNoAudioEntity; ///< The one-shot entity while it plays.
};
