#pragma once

#include "base/Singleton.h"

#include <string_view>

void UserMusic_FindPlaylist(std::string_view name);
void UserMusic_OnEnterBackground();
void UserMusic_OnEnterForeground();

/// The player's own music, as a radio station.
class cCustomSoundTrack final : public base::cSingleton<cCustomSoundTrack> {};
