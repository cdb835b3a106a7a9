#pragma once

#include <memory>
#include <string>

namespace Desktop {

/// Plays an MPEG-4 movie over the frame, with its sound. It decodes on the caller's thread as it is moved on.
class MoviePlayer {
public:
    /// Logs one line and returns null for a file that has no picture to show. Without a sound device it plays silently.
    static std::unique_ptr<MoviePlayer> Open(const std::string& path);

    virtual ~MoviePlayer() = default;

    /// The first call shows the first picture, however long the wait for it was. False when the movie is over.
    virtual bool Advance(double seconds) = 0;
    virtual void SetPaused(bool paused) = 0;
    /// Seconds played.
    virtual double GetTime() const = 0;

    /// As large as it fits. See `PictureLayer`.
    virtual void Draw(int windowWidth, int windowHeight) = 0;
};

} // namespace Desktop
