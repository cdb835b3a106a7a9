#pragma once

#include <cstdint>
#include <vector>

#include "sample/Bytes.h"

namespace sample::audio {

/// Constant-bit-rate MP3 of 16-bit mono PCM, with no tag frame in front, so that a player can seek by bit rate.
Bytes EncodeMp3(const std::vector<int16_t>& pcm, int32_t sampleRate, int32_t kbitPerSecond);

} // namespace sample::audio
