/*
 * Encodes a movie with FFmpeg into an MPEG-4 file held in memory. The tracks have to be described
 * and opened before the header is written; then come all the pictures, then the sound, and the
 * trailer last. A Track sends frames through its encoder and writes the resulting packets to the
 * Container that the tracks share. Pictures and samples are produced on demand by calling the
 * movie's functions with a time in seconds.
 */
#include "sample/writers/MovieWriter.h"

#include "base/Convert.h"
#include "desktop/movie/FFmpeg.h"

#include <stdexcept>

namespace sample {
namespace {

using Desktop::AvPtr;

constexpr int kSampleRate = 24000;
constexpr int kQuantiser = 3;
constexpr int kBlackLuma = 16;
constexpr int kNeutralChroma = 128;

void Check(int result) {
    if (result < 0) {
        throw std::runtime_error("a movie cannot be encoded: error " + std::to_string(result));
    }
}

/// An MPEG-4 file in memory.
class Container {
public:
    Container() {
        // This setting holds for the whole process, not only for this file.
        av_log_set_level(AV_LOG_ERROR);
        Check(avformat_alloc_output_context2(&format, nullptr, "mp4", nullptr));
        // Keeps volatile data out of the file, such as the version of the muxer.
        format->flags |= AVFMT_FLAG_BITEXACT;
        Check(avio_open_dyn_buf(&format->pb));
    }

    // The destructor frees `format`, so a copy would free it a second time.
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    ~Container() {
        uint8_t* buffer = nullptr;
        // Closing hands over the buffer, which then has to be freed here; freeing the format
        // context would not do it.
        avio_close_dyn_buf(format->pb, &buffer);
        av_free(buffer);
        avformat_free_context(format);
    }

    Bytes Finish() {
        Check(av_write_trailer(format));
        uint8_t* buffer = nullptr;
        // Only lends the buffer, so the bytes are copied out and the destructor still closes it.
        const int size = avio_get_dyn_buf(format->pb, &buffer);
        return Bytes(buffer, buffer + size);
    }

    AVFormatContext* format = nullptr;
};

// Borrows the format context and the stream from the Container, so it can be used only while that
// lives.
class Track {
public:
    /// Describe the track in `codec`, then open it.
    Track(Container& file, AVCodecID id)
        : codec(avcodec_alloc_context3(avcodec_find_encoder(id))), format(file.format),
          stream(avformat_new_stream(format, nullptr)) {}

    void Open() {
        // MP4 keeps the codec's setup data in the file header instead of the packets. The flags
        // count only if they are set before the codec is opened.
        codec->flags |= AV_CODEC_FLAG_BITEXACT | AV_CODEC_FLAG_GLOBAL_HEADER;
        Check(avcodec_open2(codec.get(), nullptr, nullptr));
        Check(avcodec_parameters_from_context(stream->codecpar, codec.get()));
        // Only a request: writing the header may change the stream's time base, which is why
        // Encode rescales.
        stream->time_base = codec->time_base;
    }

    /// Null ends the track.
    void Encode(const AVFrame* frame) {
        Check(avcodec_send_frame(codec.get(), frame));
        const AvPtr<AVPacket> packet(av_packet_alloc());
        // One frame may yield no packet or several, since an encoder can hold frames back; the
        // null frame at the end brings out the rest.
        while (avcodec_receive_packet(codec.get(), packet.get()) == 0) {
            packet->stream_index = stream->index;
            // Done before rescaling, while 1 still means one tick of the codec, which for video is
            // one picture.
            packet->duration = std::max<int64_t>(packet->duration, 1);
            av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
            // Takes over the packet's data and leaves the packet blank, ready for the next round
            // of the loop.
            Check(av_interleaved_write_frame(format, packet.get()));
        }
    }

    AvPtr<AVCodecContext> codec;

private:
    // Must stay before `stream`: members are initialised in order of declaration, and the stream
    // is made from this.
    AVFormatContext* format = nullptr;
    AVStream* stream = nullptr;
};

// Moves each value towards black in steps of 1/256. At brightness 0.5 the share is 128: luma 235
// becomes 16 + 109 = 125 and chroma 100 becomes 128 - 14 = 114.
void Darken(AVFrame& frame, float brightness) {
    const int share = SaturatingCast<int>(brightness * 256.0f);
    for (int plane = 0; plane < 3; ++plane) {
        const int black = plane == 0 ? kBlackLuma : kNeutralChroma;
        uint8_t* value = frame.data[plane];
        // The chroma planes have half as many rows. A row may be padded beyond the picture's
        // width; the padding is changed too, but not shown.
        for (const uint8_t* end = value + frame.linesize[plane] * (plane == 0 ? frame.height : frame.height / 2);
             value < end; ++value) {
            *value = static_cast<uint8_t>(black + (*value - black) * share / 256);
        }
    }
}

void EncodePictures(const Movie& movie, Track& track) {
    const AvPtr<SwsContext> scaler(sws_getContext(movie.width, movie.height, AV_PIX_FMT_RGBA, movie.width, movie.height,
                                                  AV_PIX_FMT_YUV420P, SWS_BILINEAR | SWS_BITEXACT | SWS_ACCURATE_RND,
                                                  nullptr, nullptr, nullptr));
    for (int index = 0; index < movie.frameCount; ++index) {
        const MovieFrame painted = movie.paint(static_cast<float>(index) / static_cast<float>(movie.framesPerSecond));
        const AvPtr<AVFrame> frame(av_frame_alloc());
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = movie.width;
        frame->height = movie.height;
        frame->pts = index;
        // Takes effect through AV_CODEC_FLAG_QSCALE, which WriteMovie sets: a constant quantiser
        // instead of a bit rate.
        frame->quality = kQuantiser * FF_QP2LAMBDA;
        Check(av_frame_get_buffer(frame.get(), 0));

        // RGBA uses one plane, so the others stay null. The pointer leads into `painted`, which
        // must outlive sws_scale.
        const uint8_t* const planes[4] = {reinterpret_cast<const uint8_t*>(painted.picture.Pixels().data())};
        const int strides[4] = {movie.width * static_cast<int>(sizeof(RgbaColour))};
        sws_scale(scaler.get(), planes, strides, 0, movie.height, frame->data, frame->linesize);
        if (painted.brightness < 1.0f) {
            Darken(*frame, painted.brightness);
        }
        track.Encode(frame.get());
    }
    track.Encode(nullptr);
}

void EncodeSound(const Movie& movie, Track& track) {
    const int length = track.codec->frame_size;
    // Blocks are always full, so the sound may outlast the pictures by less than one block. With
    // blocks of 1024, one second of 24000 samples takes 24 blocks, or 24576 samples.
    for (int first = 0; first < movie.frameCount * kSampleRate / movie.framesPerSecond; first += length) {
        const AvPtr<AVFrame> frame(av_frame_alloc());
        frame->format = AV_SAMPLE_FMT_FLTP;
        frame->nb_samples = length;
        frame->pts = first;
        av_channel_layout_default(&frame->ch_layout, 1);
        Check(av_frame_get_buffer(frame.get(), 0));
        for (int i = 0; i < length; ++i) {
            reinterpret_cast<float*>(frame->data[0])[i] = movie.sound(static_cast<float>(first + i) / kSampleRate);
        }
        track.Encode(frame.get());
    }
    track.Encode(nullptr);
}

} // namespace

Bytes WriteMovie(const Movie& movie) {
    Container file;
    Track video(file, AV_CODEC_ID_MPEG4);
    video.codec->width = movie.width;
    video.codec->height = movie.height;
    video.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    video.codec->time_base = {1, movie.framesPerSecond};
    video.codec->flags |= AV_CODEC_FLAG_QSCALE;
    video.Open();

    std::optional<Track> audio;
    if (movie.sound) {
        audio.emplace(file, AV_CODEC_ID_AAC);
        audio->codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
        audio->codec->sample_rate = kSampleRate;
        audio->codec->time_base = {1, kSampleRate};
        av_channel_layout_default(&audio->codec->ch_layout, 1);
        audio->Open();
    }

    // Fixes the set of streams, so the sound track must have been added by now.
    Check(avformat_write_header(file.format, nullptr));
    EncodePictures(movie, video);
    if (audio) {
        EncodeSound(movie, *audio);
    }
    return file.Finish();
}

} // namespace sample
