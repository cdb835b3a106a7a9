/*
 * Owns at most one movie player, whose existence is what counts as playing; without it the other
 * calls do nothing. Movie_Update drops the player as soon as it cannot advance.
 */
#include "host/Movies.h"

#include "control/Input.h"
#include "desktop/movie/MoviePlayer.h"
#include "platform/Paths.h"

#include <memory>

namespace {

std::unique_ptr<Desktop::MoviePlayer> gPlayer;

} // namespace

void Movie_Play(std::string_view path) {
    if (gMoviesEnabled) {
        // Replaces a movie that is still running. A null result leaves nothing playing.
        gPlayer = Desktop::MoviePlayer::Open(Platform::MatchPathCase(Platform::GetBundlePath(), path));
    }
}

void Movie_Stop() {
    gPlayer.reset();
}

bool Movie_IsPlaying() {
    return gPlayer != nullptr;
}

void Movie_Pause(bool pause) {
    if (gPlayer != nullptr) {
        gPlayer->SetPaused(pause);
    }
}

void Movie_Update(double seconds) {
    if (gPlayer != nullptr && !gPlayer->Advance(seconds)) {
        Movie_Stop();
        // A finger that came down during the movie must not reach the menu.
        Input_ResetHostTouches();
    }
}

void Movie_Draw(int windowWidth, int windowHeight) {
    if (gPlayer != nullptr) {
        gPlayer->Draw(windowWidth, windowHeight);
    }
}
