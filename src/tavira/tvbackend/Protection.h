// The masking, encryption and sealing that the service expects on protected requests and their replies.
//
// All of it rests on the title secret: 88 Base64 characters decoding to 66 bytes, of which bytes 0-31 are the title
// key and bytes 32-47 and 48-63 the sources of the two masks. Each mask is its source encrypted with RC4 under the
// title key. A body key is the 16 header bytes H XOR the first mask; the second mask seals the digests.
//
//   request: H(16) | RC4(body key, body) | SHA-1(H | encrypted body | mask 2)
//   reply:   H(16) | RC4(block size B, 4 bytes big-endian) | blocks of up to B encrypted bytes, each followed by
//            SHA-1(encrypted bytes | mask 2); one keystream runs through B and all the blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/// Largest reply block that is accepted.
constexpr uint32_t kTvMaxReplyBlock = 1048576;
/// Bytes that protection adds to a request body.
constexpr size_t kTvProtectedOverhead = 36;

/// A protected or decoded message, owned by the caller.
struct TvProtectedData {
    std::vector<uint8_t> bytes;
};

size_t tvProtectedDataLength(const TvProtectedData* data);
const uint8_t* tvProtectedDataBytes(const TvProtectedData* data);
void tvProtectedDataRelease(TvProtectedData* data);

/// "vos " and Base64 of 4 random bytes followed by "e=1,t=<title>,p=<platform>,v=<version>" masked with them. Leaves
/// the buffer as it was when it is too small. False when nothing was written.
bool tvBuildSecurityHeader(char* out, size_t outSize, const char* titleName, const char* platform, const char* version);

/// Null for a null body, a secret that does not decode to 66 bytes, or no random bytes from the system.
TvProtectedData* tvProtectBody(const char* secret, const uint8_t* body, size_t length);
/// The plain text of a complete and valid reply, or null: too short (20 bytes or fewer), a block size above the limit,
/// a failed digest, a last block too short for its digest, or no data at all.
TvProtectedData* tvUnprotectReply(const char* secret, const uint8_t* bytes, size_t count);

/// Fills the buffer from the operating system's random source; false when it cannot.
bool tvRandomBytes(uint8_t* out, size_t count);
