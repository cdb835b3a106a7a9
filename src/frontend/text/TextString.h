#pragma once

#include <cstddef>
#include <span>
#include <string_view>

/// One character of game text. Codes below 128 are ASCII; the others number the glyphs of the language's font.
using TextChar = char16_t;

/// Names a text in the language files: at most 7 characters and a terminator.
using TextKey = char[8];

/// A token runs from one of these to the next. It has no width: "~r~" turns the text red, "~n~" starts a line.
constexpr TextChar kTextTokenMark = u'~';

/// Zero-terminated game text. Whatever is written is cut to fit its destination and always terminated.
namespace TextString {

/// Widens every byte as an unsigned value.
void FromAscii(std::string_view source, std::span<TextChar> destination);

TextChar* Copy(std::span<TextChar> destination, const TextChar* source);
/// Returns the rest of the destination, beginning at the terminator, for more text.
std::span<TextChar> CopyAndGetEnd(std::span<TextChar> destination, const TextChar* source);
void Append(std::span<TextChar> destination, const TextChar* source);
/// Changes only 'a' to 'z'. May work in place.
TextChar* ToUpper(std::span<TextChar> destination, const TextChar* source);

size_t Length(const TextChar* text);

// These two keep at most 255 characters, each in a buffer of its own that its next call overwrites. Null gives "".
/// Codes above 127 become '#'.
const char* ToAscii(const TextChar* text);
/// Keeps the low byte of each code.
const char* ToNarrow(const TextChar* text);

/// `text` points at a token's opening mark. Returns what follows the token, or the terminator if it never closes.
const TextChar* SkipToken(const TextChar* text);

} // namespace TextString

/// Copies the text without its tokens.
void TextString_StripTokens(const TextChar* source, std::span<TextChar> destination);
