#include "desktop/movie/MoviePlayer.h"

#include "base/Log.h"
#include "desktop/PictureLayer.h"
#include "desktop/Screenshot.h"
#include "desktop/movie/SoundQueue.h"
#include "desktop/movie/TrackDecoder.h"

#include <utility>
#include <vector>

namespace Desktop {
namespace {

/// Seconds of sound that are queued ahead, to bridge a slow frame.
constexpr double kSoundLead = 0.5;

class DecodingPlayer final : public MoviePlayer {
public:
    DecodingPlayer(std::unique_ptr<TrackDecoder> videoTrack, std::unique_ptr<TrackDecoder> audioTrack)
        : video(std::move(videoTrack)), audio(std::move(audioTrack)), sound(audio ? SoundQueue::Open() : nullptr) {}

    bool Advance(double seconds) override {
        if (paused) {
            return true;
        }
        if (std::exchange(started, true)) {
            time += seconds;
        }
        QueueSound();
        ShowDuePicture();
        return video->Peek() != nullptr || time < pictureEnd;
    }

    void SetPaused(bool isPaused) override {
        // The time in which it stood still is not played through.
        started = started && !paused;
        paused = isPaused;
        if (paused && sound) {
            sound->Pause();
        }
    }

    double GetTime() const override { return time; }

    void Draw(int windowWidth, int windowHeight) override {
        layer.Draw(windowWidth, windowHeight, PictureFit::Contain);
    }

private:
    void ShowDuePicture() {
        AvPtr<AVFrame> due;
        for (; video->Peek() != nullptr && video->GetFrameTime() <= time; video->Pop()) {
            due.reset(av_frame_clone(video->Peek()));
            pictureEnd = video->GetFrameTime() + video->GetPictureDuration();
        }
        if (due) {
            Show(*due);
        }
    }

    void Show(const AVFrame& frame) {
        scaler.reset(sws_getCachedContext(scaler.release(), frame.width, frame.height,
                                          static_cast<AVPixelFormat>(frame.format), frame.width, frame.height,
                                          AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        // The scaler works in whole vectors, so it needs the padded rows of a frame of its own.
        const AvPtr<AVFrame> rgba(av_frame_alloc());
        if (!scaler || sws_scale_frame(scaler.get(), rgba.get(), &frame) < 0) {
            return;
        }
        picture.width = frame.width;
        picture.height = frame.height;
        picture.pixels.resize(static_cast<size_t>(frame.width) * frame.height);
        const int rowSize = frame.width * static_cast<int>(sizeof(Pixel));
        av_image_copy_plane(picture.pixels.front().data(), rowSize, rgba->data[0], rgba->linesize[0], rowSize,
                            frame.height);
        layer.SetPicture(picture);
    }

    void QueueSound() {
        if (!sound) {
            return;
        }
        for (; audio->Peek() != nullptr && audio->GetFrameTime() <= time + kSoundLead; audio->Pop()) {
            Queue(*audio->Peek());
        }
        sound->Play();
    }

    /// The resampler sets itself up from the first frame, and refuses any of another format.
    void Queue(const AVFrame& frame) {
        const AvPtr<AVFrame> stereo(av_frame_alloc());
        stereo->format = AV_SAMPLE_FMT_S16;
        stereo->sample_rate = SoundQueue::kSampleRate;
        av_channel_layout_default(&stereo->ch_layout, SoundQueue::kChannels);
        if (swr_convert_frame(resampler.get(), stereo.get(), &frame) == 0 && stereo->nb_samples > 0) {
            const size_t count = static_cast<size_t>(stereo->nb_samples) * SoundQueue::kChannels;
            sound->Add({reinterpret_cast<const int16_t*>(stereo->data[0]), count});
        }
    }

    std::unique_ptr<TrackDecoder> video;
    std::unique_ptr<TrackDecoder> audio; ///< Null for a silent movie.
    std::unique_ptr<SoundQueue> sound;   ///< Null for a silent movie, and without a sound device.
    AvPtr<SwsContext> scaler;
    AvPtr<SwrContext> resampler{swr_alloc()};
    Picture picture;
    PictureLayer layer;
    double time = 0.0;       ///< Seconds played.
    double pictureEnd = 0.0; ///< When the picture on show has stood long enough.
    bool started = false;
    bool paused = false;
};

} // namespace

std::unique_ptr<MoviePlayer> MoviePlayer::Open(const std::string& path) {
    std::unique_ptr<TrackDecoder> video = TrackDecoder::Open(path, AVMEDIA_TYPE_VIDEO);
    if (!video || video->Peek() == nullptr) {
        LogError("%s: is not a movie that can be played", path.c_str());
        return nullptr;
    }
    return std::make_unique<DecodingPlayer>(std::move(video), TrackDecoder::Open(path, AVMEDIA_TYPE_AUDIO));
}

} // namespace Desktop
