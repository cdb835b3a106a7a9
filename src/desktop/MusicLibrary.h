#pragma once

// The player's own music: MP3 files in a folder of the given name inside the user's music folder or data folder,
// played shuffled and repeating on an OpenAL source of its own. Main thread only; the caller's OpenAL context must
// be current.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Desktop {

/// Where playlists are looked for: `$XDG_MUSIC_DIR` or `~/Music`, then the game's user folder.
std::vector<std::string> GetMusicFolders();

class MusicLibrary {
public:
    MusicLibrary() = default;
    ~MusicLibrary();
    MusicLibrary(const MusicLibrary&) = delete;
    MusicLibrary& operator=(const MusicLibrary&) = delete;

    /// Lists the playlist's MP3 files in a shuffled order; the first of `folders` that holds it wins. No folder
    /// means no items.
    int32_t FindPlaylist(std::string_view name, const std::vector<std::string>& folders);
    int32_t GetItemCount() const { return static_cast<int32_t>(items.size()); }
    const std::string& GetItem(int32_t index) const { return items[static_cast<size_t>(index)]; }

    void Play();
    void Pause();
    /// Neither playing nor paused.
    bool IsStopped() const { return state == State::Stopped; }
    bool IsPlaying() const { return state == State::Playing; }
    /// Keeps the source fed and moves to the next item at the end of one.
    void Service();

    int32_t GetCurrentItem() const { return current; }
    /// Seconds into the current item.
    double GetPlaybackTime() const;
    /// Moves to an item at a time; it plays when `Play` is called.
    void SetItem(int32_t index, double seconds);
    /// Stops at once, as the system might after an interruption.
    void Stop();

private:
    enum class State : uint8_t { Stopped = 0, Playing = 1, Paused = 2 };
    bool OpenCurrent(double seconds);
    void CloseDecoder();
    bool FillAndQueue(uint32_t buffer);
    void EnsureSource();

    std::vector<std::string> items;
    int32_t current = 0;
    State state = State::Stopped;
    void* decoder = nullptr; ///< mpg123 handle.
    long rate = 44100;       ///< Hz.
    int32_t channels = 2;
    int64_t samplesQueued = 0; ///< Sample frames handed to OpenAL for the current item.
    int64_t samplesAtOpen = 0; ///< Sample frames skipped by the start time.
    uint32_t source = 0;
    uint32_t buffers[4] = {};
    std::vector<int16_t> pcm;
};

} // namespace Desktop
