/*
 * Plays the user's playlist through one Desktop::MusicLibrary and keeps its place while the game
 * is in the background. UserMusic_FindPlaylist creates the player and must come first; until it
 * finds items, play and stop do nothing. UserMusic_IsPlaying is more than a query: it services the
 * player and restarts one that stays stopped, so playback relies on it being called regularly.
 */
#include "audio/music/UserMusic.h"

#include <cstdio>
#include <memory>

#include "desktop/MusicLibrary.h"

namespace {

constexpr int32_t kStoppedChecksBeforeRestart = 60;
constexpr int32_t kNoItem = -1;

struct UserMusicState {
    std::unique_ptr<Desktop::MusicLibrary> player;
    std::string playlistName;
    // Above 0 only once a player exists, so testing it also guards the player pointer against
    // null.
    int32_t itemCount = 0;
    bool playing = false;         ///< Play was asked.
    int32_t savedItem = kNoItem;  ///< Kept while the game is in the background.
    double savedTime = 0.0;       ///< Seconds.
    int32_t resumeItem = kNoItem; ///< Where a restarted player goes back to.
    double resumeTime = 0.0;      ///< Seconds.
    int32_t stoppedChecks = 0;
};

UserMusicState& Get() {
    static UserMusicState state;
    return state;
}

} // namespace

void UserMusic_FindPlaylist(std::string_view name) {
    UserMusicState& s = Get();
    s.player = std::make_unique<Desktop::MusicLibrary>();
    s.playlistName = name;
    s.itemCount = s.player->FindPlaylist(name, Desktop::GetMusicFolders());
    for (int32_t i = 0; i < s.itemCount; ++i) {
        std::printf("Title %s, Artist %s\n", s.player->GetItem(i).c_str(), "");
    }
}

void UserMusic_Play() {
    UserMusicState& s = Get();
    if (s.itemCount > 0) {
        s.playing = true;
        s.player->Play();
    }
}

void UserMusic_Stop() {
    UserMusicState& s = Get();
    if (s.itemCount > 0) {
        s.playing = false;
        s.player->Pause();
    }
}

bool UserMusic_HasTracks() {
    return Get().itemCount > 0;
}

bool UserMusic_IsPlaying() {
    UserMusicState& s = Get();
    if (s.itemCount <= 0) {
        return false;
    }
    if (!s.playing) {
        s.stoppedChecks = 0;
        return false;
    }
    s.player->Service();
    // Stopped checks 1 to 59 in a row only count and the 60th restarts; the result stays true
    // throughout, as it tells what was asked for.
    if (!s.player->IsStopped()) {
        s.stoppedChecks = 0;
    } else if (++s.stoppedChecks >= kStoppedChecksBeforeRestart) {
        s.stoppedChecks = 0;
        s.itemCount = s.player->FindPlaylist(s.playlistName, Desktop::GetMusicFolders());
        if (s.resumeItem != kNoItem) {
            s.player->SetItem(s.resumeItem, s.resumeTime);
            // Used once, so a later restart does not jump back to the same place.
            s.resumeItem = kNoItem;
        }
        s.player->Play();
    }
    return s.playing;
}

void UserMusic_SetVolume(float) {}

void UserMusic_OnEnterBackground() {
    UserMusicState& s = Get();
    // With nothing playing, savedItem stays kNoItem and the return to the foreground starts
    // nothing.
    if (!UserMusic_IsPlaying()) {
        return;
    }
    s.savedItem = s.player->GetCurrentItem();
    s.savedTime = s.player->GetPlaybackTime();
    UserMusic_Stop();
}

void UserMusic_OnEnterForeground() {
    UserMusicState& s = Get();
    if (s.savedItem == kNoItem) {
        return;
    }
    s.player->SetItem(s.savedItem, s.savedTime);
    UserMusic_Play();
    s.resumeItem = s.savedItem;
    s.resumeTime = s.savedTime;
    s.savedItem = kNoItem;
}
