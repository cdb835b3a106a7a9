#pragma once

#include "desktop/movie/FFmpeg.h"

#include <string>

namespace Desktop {

/// The frames of a movie's picture or of its sound, in order. Each track reads the file for itself, so neither has to
/// keep what the other is not ready for.
class TrackDecoder {
public:
    /// Null when the file cannot be read, or has no such track that can be decoded.
    static std::unique_ptr<TrackDecoder> Open(const std::string& path, AVMediaType kind);

    /// The next frame, valid until `Pop`. Null at the end, and where the rest is too damaged to read.
    const AVFrame* Peek();
    void Pop() { hasFrame = false; }

    /// Seconds into the movie at which the frame of `Peek` is due.
    double GetFrameTime() const;
    /// Seconds for which one picture stands.
    double GetPictureDuration() const;

private:
    bool FeedDecoder();

    AvPtr<AVFormatContext> file;
    AVStream* track = nullptr; ///< Of `file`.
    AvPtr<AVCodecContext> codec;
    AvPtr<AVPacket> packet{av_packet_alloc()};
    AvPtr<AVFrame> frame{av_frame_alloc()};
    bool hasFrame = false;
    bool fileEnded = false;
};

} // namespace Desktop
