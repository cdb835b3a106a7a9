/*
 * Wraps LAME to turn a whole mono clip into an MP3 stream held in memory. The settings go in
 * first, then the samples, then a flush for what the encoder still holds back, and the encoder is
 * closed on the failure paths that throw after it has started.
 */
#include "sample/audio/Mp3Encoder.h"

#include <lame/lame.h>

#include <stdexcept>

namespace sample::audio {

Bytes EncodeMp3(const std::vector<int16_t>& pcm, int32_t sampleRate, int32_t kbitPerSecond) {
    lame_global_flags* flags = lame_init();
    if (flags == nullptr) {
        throw std::runtime_error("the MP3 encoder did not start");
    }
    lame_set_num_channels(flags, 1);
    lame_set_in_samplerate(flags, sampleRate);
    // Without an output rate LAME may choose a lower one for a small bit rate and resample.
    lame_set_out_samplerate(flags, sampleRate);
    lame_set_mode(flags, MONO);
    lame_set_VBR(flags, vbr_off);
    lame_set_brate(flags, kbitPerSecond);
    lame_set_bWriteVbrTag(flags, 0);
    lame_set_quality(flags, 5);
    // Checks and applies the settings above, so it must come after them and before the first
    // samples.
    if (lame_init_params(flags) < 0) {
        lame_close(flags);
        throw std::runtime_error("the MP3 encoder refused its settings");
    }
    // The encoder's own rule for the worst case: 1.25 x samples + 7,200 bytes.
    Bytes out(pcm.size() * 5 / 4 + 7200);
    // The right channel is null because the encoder was set to a single channel.
    const int written = lame_encode_buffer(flags, const_cast<short*>(pcm.data()), nullptr, static_cast<int>(pcm.size()),
                                           out.data(), static_cast<int>(out.size()));
    if (written < 0) {
        lame_close(flags);
        throw std::runtime_error("the MP3 encoder failed");
    }
    size_t used = static_cast<size_t>(written);
    // The flush needs up to 7,200 bytes of room after the data already written. The resize can
    // move the buffer, so the pointer is taken after it.
    out.resize(used + 7200);
    const int flushed = lame_encode_flush(flags, out.data() + used, static_cast<int>(out.size() - used));
    lame_close(flags);
    out.resize(used + static_cast<size_t>(flushed > 0 ? flushed : 0));
    return out;
}

} // namespace sample::audio
