#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Byte strings of data files. Only the letters A to Z have a case, whatever the locale.

constexpr char ToUpperAscii(char character) {
    return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}

constexpr char ToLowerAscii(char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix);

/// The text without the blanks and control characters at either end.
std::string_view Trim(std::string_view text);

/// The fields of a line of a data file: blanks, control characters and commas all separate them.
std::vector<std::string_view> SplitFields(std::string_view line);

// The number with which a field begins, as scanf would read it; nothing when there is none or it does not fit.
std::optional<int32_t> ParseInt(std::string_view field);
std::optional<uint32_t> ParseHex(std::string_view field);
/// Only finite numbers count.
std::optional<float> ParseFloat(std::string_view field);

/// The bytes in double quotes, safe to print: a quote, a backslash and every byte that is not printable ASCII are
/// escaped, and text beyond `maxLength` bytes is left out behind "...".
std::string QuoteForLog(std::string_view bytes, size_t maxLength = 64);

/// printf into a string.
[[gnu::format(printf, 1, 2)]] std::string FormatString(const char* format, ...);

/// Copies as much as fits with a terminator, and clears the rest of the buffer. False when the text was cut.
bool CopyString(char* buffer, size_t capacity, std::string_view text);

template <size_t Capacity>
bool CopyString(char (&buffer)[Capacity], std::string_view text) {
    return CopyString(buffer, Capacity, text);
}
