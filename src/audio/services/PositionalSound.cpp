/*
 * Plays a sound at a point in the world through a pooled record that an audio entity refers to as
 * its owner.
 */
#include "audio/PositionalSound.h"

#include "audio/SoundFrontEnd.h"
#include "world/Pools.h"

void CPositionalSound::Reset() {
    soundId = ePositionalSoundId::None;
    position = CVector();
    audioEntity = kNoAudioEntity;
}

// Being noexcept, a null result makes the new expression yield null without running the
// constructor, which Create relies on when the pool is missing or full.
void* CPositionalSound::operator new(size_t size) noexcept {
    CFixedPool<CPositionalSound>* pool = CPools::AudioScriptObjectPool;
    return pool != nullptr ? pool->New(size) : nullptr;
}

void CPositionalSound::operator delete(void* record) noexcept {
    if (CFixedPool<CPositionalSound>* pool = CPools::AudioScriptObjectPool) {
        pool->Delete(record);
    }
}

void CPositionalSound::Create(ePositionalSoundId sound, const CVector& position) {
    auto* record = new CPositionalSound;
    if (record == nullptr) {
        return;
    }
    record->position = position;
    record->soundId = sound;
    record->audioEntity = kNoAudioEntity;
    CSoundFrontEnd::CreateAndPlayOneShot(record);
    // No entity was made, or its sound was refused: the record goes back at once.
    if (record->audioEntity == kNoAudioEntity) {
        delete record;
    }
}
