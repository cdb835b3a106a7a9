/*
 * Pumps a file through zlib in fixed-size pieces, so memory use does not grow with the file. Each
 * turn of the loop refills the input if it is used up, runs deflate once and writes out what that
 * produced.
 */
#include "platform/Deflate.h"

#include "base/ScopedValue.h"
#include "platform/File.h"

#include <zlib.h>

#include <vector>

namespace {

constexpr uInt kBufferSize = 262'144;

} // namespace

int64_t DeflateFileToFile(IFile& source, IFile& destination) {
    z_stream stream = {};
    if (deflateInit(&stream, Z_NO_COMPRESSION) != Z_OK) {
        return -1;
    }
    // Registered only after deflateInit has succeeded, so every later return frees the zlib state
    // exactly once.
    const ScopeExit end([&stream] { deflateEnd(&stream); });

    std::vector<uint8_t> input(kBufferSize);
    std::vector<uint8_t> output(kBufferSize);
    int flush = Z_NO_FLUSH;
    for (int result = Z_OK; result != Z_STREAM_END;) {
        // Once Z_FINISH has been chosen the source is not read again; the loop only drains what
        // zlib still holds.
        if (stream.avail_in == 0 && flush != Z_FINISH) {
            const int64_t count = source.Read(input.data(), kBufferSize);
            if (count < 0) {
                return -1;
            }
            stream.next_in = input.data();
            stream.avail_in = static_cast<uInt>(count);
            // A read of 0 bytes marks the end of the source. An empty source therefore still
            // yields a valid stream with header and checksum.
            flush = count == 0 ? Z_FINISH : Z_NO_FLUSH;
        }
        stream.next_out = output.data();
        stream.avail_out = kBufferSize;
        result = deflate(&stream, flush);
        const int64_t produced = kBufferSize - stream.avail_out;
        // A short write counts as failure. The destination then keeps the part already written,
        // which the caller has to discard.
        if (result < 0 || (produced > 0 && destination.Write(output.data(), produced) != produced)) {
            return -1;
        }
    }
    return static_cast<int64_t>(stream.total_out);
}
