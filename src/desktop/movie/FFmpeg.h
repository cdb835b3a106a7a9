/*
 * Gathers the FFmpeg headers under C linkage and lets a unique_ptr own each library object,
 * released by FFmpeg's matching call.
 */
#pragma once

// FFmpeg's libraries, and owners for their objects.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>

namespace Desktop {

struct AvDeleter {
    // The calls that take the pointer's address also null it, which here reaches only the
    // operator's own copy.
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
    void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
    void operator()(SwrContext* resampler) const { swr_free(&resampler); }
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};

template <class T>
using AvPtr = std::unique_ptr<T, AvDeleter>;

} // namespace Desktop
