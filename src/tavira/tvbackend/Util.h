// Small routines that the back-end modules share: string building, form bodies, plain-text scanners for the
// service's XML and JSON replies, Base64, SHA-1 digests, paths and the message queue.
//
// Texts that grow with what the player types or the server sends (forms, addresses) are built in std::string. The
// scanners copy into the modules' fixed fields and never write more than the maximum they are given: `out` must hold
// `max` characters and a terminating zero.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// Appends the text and returns the destination, so that calls chain.
std::string& tvStrAppend(std::string& destination, std::string_view text);
/// A copy made with `tvmemAlloc`, or null for a null text or no memory.
char* tvStrDup(const char* text);
void tvStrFree(char* text);

/// Appends one character, as a three-character escape when it is one of the sixteen that the service wants escaped.
/// Returns the bytes written; a null output writes nothing and gives 0.
size_t tvUrlEncodeChar(std::string* out, char c);
/// Appends the whole text, percent-encoded.
std::string& tvUrlEncode(std::string& out, std::string_view text);

/// Appends name "=" encoded value "&". A null form or value writes nothing and gives null, so a chain of calls stops
/// at the first missing value:  form = tvFormAppend(tvFormAppend(&body, "ticket", t), "fileId", id);
std::string* tvFormAppend(std::string* form, const char* name, const char* value);
/// Drops one final "&".
void tvFormFinish(std::string& form);

/// The text between "<name>" and the first "</name>" after it. Fails (empty output, null) when a tag is missing or the
/// text is longer than `max`; otherwise the position just after the copied text.
const char* tvXmlElementText(const char* reply, char* out, const char* name, size_t max);
/// The element's text, trimmed, as "%d": -1 when the element is missing, 0 when it is no number.
int32_t tvXmlElementInt(const char* reply, const char* name);
/// The value of the attribute with exactly this name (name="value"); "Id" does not match "LastHardwareId". Fails
/// (empty output, null) when it is missing or longer than `max`; otherwise the position after the closing quote.
const char* tvXmlAttr(const char* text, const char* name, char* out, size_t max);
/// The attribute as "%d"; 0 when missing.
int32_t tvXmlAttrInt(const char* text, const char* name);
/// Ends the text at the first `close` after `open` and returns the position after `open`; null when either is missing.
char* tvXmlCut(char* text, const char* open, const char* close);
/// The position just after the first `pattern`, or null.
const char* tvFindAfter(const char* text, const char* pattern);
/// Copies up to `pattern` (to the end for a null pattern). Returns the pattern's position; null when it is missing or
/// the copy would be longer than `max`.
const char* tvCopyUntil(const char* text, const char* pattern, char* out, size_t max);
/// Copies from after `open` up to `close` (or the end) within `max`; returns the position of `close`, null when
/// `open` is missing or the copy too long.
const char* tvCopyBetween(const char* text, char* out, const char* open, const char* close, size_t max);
/// Removes spaces, tabs, line feeds and carriage returns at both ends, in place.
void tvTrim(char* text);
/// "%d"; a null text or no number gives 0.
int32_t tvParseInt(const char* text);
/// The back-end code of the reply's first Code and CodeEx attributes; -1 for a null reply, a missing attribute or an
/// unknown pair.
int32_t tvMapErrorReply(const char* reply);

/// Longest name or value that the JSON readers take.
constexpr size_t kTvJsonTextMax = 127;
/// Splits {"name": value, ...} into its first name and value (quotes dropped); buffers of kTvJsonTextMax + 1 bytes.
/// Returns the position after the value, or null.
const char* tvJsonFirstPair(char* name, char* value, const char* text);
/// The integer of the top-level member with that name; 0 when it is missing. Nested objects are not searched.
int32_t tvJsonGetInt(const char* json, const char* name);

/// Standard padded Base64 of 4 * ceil(count / 3) characters and a terminating zero. Fails (false) on a null or zero
/// argument or an output too small; the output is zero-filled first.
bool tvBase64Encode(const uint8_t* bytes, size_t count, size_t outSize, char* out, size_t* length);
/// Decodes up to the first "=" or the end. Fails on a null text, fewer than 2 characters, a character outside the
/// alphabet, or an output smaller than three quarters of the text.
bool tvBase64Decode(const char* text, size_t outSize, uint8_t* out, size_t* length);
/// 40 lower-case hex digits of the SHA-1 digest and a zero; a null block gives an empty text. Returns the end.
char* tvSha1Hex(const uint8_t* bytes, size_t count, std::array<char, 41>& out);

/// The part after the last "/" (all of it without one).
void tvPathBaseName(const char* path, char* out, size_t max);
/// The part up to and including the last "/" (empty without one).
void tvPathDirectory(const char* path, char* out, size_t max);
/// For prefix + first + "/" + rest: copies first and rest and answers true; false when the prefix does not lead, or a
/// part is longer than its maximum.
bool tvSplitPrefixedPath(const char* text, const char* prefix, char* first, size_t firstMax, char* rest,
                         size_t restMax);

/// A ring of 32 text copies.
struct TvQueue {
    static constexpr uint32_t kCapacity = 32;
    std::array<char*, kCapacity> entries{};
    uint32_t writeCount = 0; ///< The next push goes to writeCount mod 32.
    uint32_t readCount = 0;  ///< The next pop takes readCount mod 32.
    uint32_t queued = 0;
};

void tvQueueInit(TvQueue& queue);
/// False for a null text, a full queue or no memory.
bool tvQueuePush(TvQueue& queue, const char* text);
bool tvQueuePush(TvQueue& queue, const uint8_t* bytes, size_t count);
/// The oldest entry, now the caller's (free it with `tvmemFree`), or null.
char* tvQueuePop(TvQueue& queue);
void tvQueueDestroy(TvQueue& queue);
void tvQueueDrain(TvQueue& queue);
