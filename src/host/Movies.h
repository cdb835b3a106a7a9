#pragma once

// The movie that the host shows over the game's frame.

#include <string_view>

/// While this is off, no movie starts.
inline bool gMoviesEnabled = true;

/// Takes a path within the bundle. A movie that cannot be played is logged, and is over at once.
void Movie_Play(std::string_view path);
void Movie_Stop();
/// True while it is paused too.
bool Movie_IsPlaying();
void Movie_Pause(bool pause);

// Once a frame each.
void Movie_Update(double seconds);
void Movie_Draw(int windowWidth, int windowHeight);
