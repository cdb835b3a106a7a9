/*
 * Runs zlib once over two memory buffers, with no state kept between calls.
 */
#include "platform/Inflate.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <limits>

static_assert(kInflateSuccess == Z_STREAM_END);

namespace {

uInt ToZlibSize(size_t size) {
    // zlib counts in uInt, which can be narrower than size_t; a larger size is clamped instead of
    // wrapping round.
    return static_cast<uInt>(std::min<size_t>(size, std::numeric_limits<uInt>::max()));
}

} // namespace

int InflateBuffer(std::span<uint8_t> destination, std::span<const uint8_t> source, size_t* inflatedSize) {
    z_stream stream = {};
    stream.next_in = source.data();
    stream.avail_in = ToZlibSize(source.size());
    stream.next_out = destination.data();
    stream.avail_out = ToZlibSize(destination.size());
    int result = inflateInit(&stream);
    if (result == Z_OK) {
        // Z_FINISH demands the whole stream in one call, so truncated input or a full destination
        // does not yield the success code.
        result = inflate(&stream, Z_FINISH);
        inflateEnd(&stream);
    }
    if (inflatedSize != nullptr) {
        *inflatedSize = stream.total_out;
    }
    return result;
}
