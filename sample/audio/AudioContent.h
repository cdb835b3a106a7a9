#pragma once

#include <cstdint>
#include <vector>

#include "sample/Bytes.h"

namespace sample {

class Bundle;

namespace audio {

/// One entry of the sample table.
struct SampleEntry {
    uint32_t offset = 0;        ///< Bytes into the raw bank.
    uint32_t length = 0;        ///< Bytes.
    uint32_t frequency = 22050; ///< Hz.
    int32_t loopStart = 0;      ///< Samples; 0 = none.
};

/// 16 bytes a sample, little-endian.
Bytes WriteSampleTable(const std::vector<SampleEntry>& entries);
/// 8 bytes a comment: offset and size in the comment bank.
Bytes WriteCommentDescription(const std::vector<std::pair<uint32_t, uint32_t>>& records);

} // namespace audio

/// The sound banks, the comment bank and a tune for each station.
void AddAudio(Bundle& bundle);

} // namespace sample
