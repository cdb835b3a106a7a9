/*
 * The sound calls do nothing, and the music mode is reported as the front end's at every call.
 */
#include "audio/SoundFrontEnd.h"
#include "audio/entities/EntitySounds.h"
#include "audio/manager/AudioManager.h"
#include "audio/music/MusicManager.h"

void CSoundFrontEnd::PlayLockedDoorSound() {}

eMusicMode CSoundFrontEnd::GetMusicMode() {
    return eMusicMode::FrontEnd;
}

void CSoundFrontEnd::StartRadioPreview(uint8_t) {}

void CSoundFrontEnd::StopRadioPreview() {}
