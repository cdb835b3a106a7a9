#include "desktop/movie/TrackDecoder.h"

namespace Desktop {
namespace {

/// Always as an MPEG-4 file on the disk: some other formats are lists of further files or addresses to open.
AvPtr<AVFormatContext> OpenFile(const std::string& path) {
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* opened = nullptr;
    avformat_open_input(&opened, ("file:" + path).c_str(), av_find_input_format("mp4"), nullptr);
    AvPtr<AVFormatContext> file(opened);
    return file != nullptr && avformat_find_stream_info(file.get(), nullptr) >= 0 ? std::move(file) : nullptr;
}

} // namespace

std::unique_ptr<TrackDecoder> TrackDecoder::Open(const std::string& path, AVMediaType kind) {
    auto decoder = std::make_unique<TrackDecoder>();
    decoder->file = OpenFile(path);
    const AVCodec* codec = nullptr;
    const int index = decoder->file ? av_find_best_stream(decoder->file.get(), kind, -1, -1, &codec, 0) : -1;
    if (index < 0) {
        return nullptr;
    }
    decoder->track = decoder->file->streams[index];
    decoder->codec.reset(avcodec_alloc_context3(codec));
    if (avcodec_parameters_to_context(decoder->codec.get(), decoder->track->codecpar) < 0 ||
        avcodec_open2(decoder->codec.get(), codec, nullptr) < 0) {
        return nullptr;
    }
    return decoder;
}

const AVFrame* TrackDecoder::Peek() {
    while (!hasFrame) {
        const int result = avcodec_receive_frame(codec.get(), frame.get());
        hasFrame = result == 0;
        if (!hasFrame && (result != AVERROR(EAGAIN) || !FeedDecoder())) {
            return nullptr;
        }
    }
    return frame.get();
}

bool TrackDecoder::FeedDecoder() {
    if (fileEnded) {
        return false;
    }
    fileEnded = av_read_frame(file.get(), packet.get()) < 0;
    // The decoder refuses a damaged packet and carries on with the next. A null one has it give up what it holds.
    if (fileEnded || packet->stream_index == track->index) {
        avcodec_send_packet(codec.get(), fileEnded ? nullptr : packet.get());
    }
    av_packet_unref(packet.get());
    return true;
}

double TrackDecoder::GetFrameTime() const {
    const int64_t stamp = frame->best_effort_timestamp;
    return stamp != AV_NOPTS_VALUE ? static_cast<double>(stamp) * av_q2d(track->time_base) : 0.0;
}

double TrackDecoder::GetPictureDuration() const {
    return track->avg_frame_rate.num > 0 ? av_q2d(av_inv_q(track->avg_frame_rate)) : 0.0;
}

} // namespace Desktop
