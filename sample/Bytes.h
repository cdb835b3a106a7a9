#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace sample {

/// The contents of a file.
using Bytes = std::vector<uint8_t>;

inline Bytes ToBytes(std::string_view text) {
    return {text.begin(), text.end()};
}

} // namespace sample
