#pragma once

#include "base/Singleton.h"

#include <string_view>

// The player's own music, played as radio station 10.

void UserMusic_FindPlaylist(std::string_view name);
void UserMusic_Play();
void UserMusic_Stop();
bool UserMusic_HasTracks();
/// Also restarts the player after 60 checks in a row that found it stopped on its own.
bool UserMusic_IsPlaying();
/// The player's volume is left alone.
void UserMusic_SetVolume(float volume);
void UserMusic_OnEnterBackground();
void UserMusic_OnEnterForeground();

/// The player's own music, as a radio station.
class cCustomSoundTrack final : public base::cSingleton<cCustomSoundTrack> {};
