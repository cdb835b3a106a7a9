/*
 * Compares, trims, splits, parses, quotes and formats byte strings. Trim and SplitFields return
 * views into the caller's text, which must outlive them, while the case and formatting functions
 * return new strings. The three number parsers share ParseNumber and report failure as an empty
 * optional.
 */
#include "base/StringUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

bool IsBlank(char character) {
    // Where char is signed, bytes from 0x80 up would be negative and count as blanks without the
    // cast.
    return static_cast<unsigned char>(character) <= ' ';
}

bool IsFieldSeparator(char character) {
    return IsBlank(character) || character == ',';
}

template <typename T, typename... Options>
std::optional<T> ParseNumber(std::string_view field, Options... options) {
    // std::from_chars takes a minus sign but no plus sign. It does not skip leading blanks either,
    // so the field must start with the number.
    if (field.starts_with('+')) {
        field.remove_prefix(1);
    }
    T value{};
    // Only the error code is tested, not where parsing stopped, so "12abc" gives 12. An empty
    // field or a number too large for T gives nothing.
    const bool parsed = std::from_chars(field.data(), field.data() + field.size(), value, options...).ec == std::errc();
    return parsed ? std::optional(value) : std::nullopt;
}

} // namespace

std::string ToUpper(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), ToUpperAscii);
    return result;
}

std::string ToLower(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), ToLowerAscii);
    return result;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char left, char right) { return ToLowerAscii(left) == ToLowerAscii(right); });
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    // substr shortens itself to the text, so a text shorter than the prefix fails on length.
    return EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
    // The size test must come first, as the unsigned subtraction would wrap and make substr throw.
    return text.size() >= suffix.size() && EqualsIgnoreCase(text.substr(text.size() - suffix.size()), suffix);
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    // Runs of separators count as one, so " a,, b" gives "a" and "b" and no field is ever empty.
    auto start = std::find_if_not(line.begin(), line.end(), IsFieldSeparator);
    while (start != line.end()) {
        const auto end = std::find_if(start, line.end(), IsFieldSeparator);
        fields.emplace_back(start, end);
        start = std::find_if_not(end, line.end(), IsFieldSeparator);
    }
    return fields;
}

std::optional<int32_t> ParseInt(std::string_view field) {
    return ParseNumber<int32_t>(field);
}

std::optional<uint32_t> ParseHex(std::string_view field) {
    constexpr int kBase = 16;
    // std::from_chars does not accept the 0x prefix, so it is cut off first: "0x1F" gives 31.
    return ParseNumber<uint32_t>(StartsWithIgnoreCase(field, "0x") ? field.substr(2) : field, kBase);
}

std::optional<float> ParseFloat(std::string_view field) {
    const std::optional<float> value = ParseNumber<float>(field);
    // std::from_chars also reads "inf" and "nan", which are turned away here.
    return value && std::isfinite(*value) ? value : std::nullopt;
}

std::string QuoteForLog(std::string_view bytes, size_t maxLength) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string quoted = "\"";
    // The limit counts input bytes; an escaped one takes up to four characters of output, as byte
    // 0x0A becomes \x0a.
    for (const char character : bytes.substr(0, maxLength)) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte == '"' || byte == '\\') {
            quoted.append({'\\', character});
        } else if (byte >= ' ' && byte < 0x7F) {
            quoted += character;
        } else {
            quoted.append({'\\', 'x', kDigits[byte >> 4], kDigits[byte & 0xF]});
        }
    }
    return quoted.append(bytes.size() > maxLength ? "\"..." : "\"");
}

std::string FormatString(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // The first pass only measures. A negative result means a formatting error and ends as an
    // empty string.
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);

    std::string result(static_cast<size_t>(std::max(length, 0)), '\0');
    // The first pass used up the argument list, so it has to be started again.
    va_start(arguments, format);
    // The extra byte is the string's own terminator, which vsnprintf overwrites with another zero.
    std::vsnprintf(result.data(), result.size() + 1, format, arguments);
    va_end(arguments);
    return result;
}

bool CopyString(char* buffer, size_t capacity, std::string_view text) {
    // Without room for a terminator nothing can be written, and capacity - 1 would wrap.
    if (capacity == 0) {
        return false;
    }
    const size_t length = std::min(text.size(), capacity - 1);
    // An empty view may hold a null pointer, which memmove must not be given even for zero bytes.
    if (length > 0) {
        std::memmove(buffer, text.data(), length);
    }
    // At least one byte is left to clear, which is the terminator. With capacity 4, "hello"
    // becomes "hel" and the result is false.
    std::memset(buffer + length, 0, capacity - length);
    return length == text.size();
}
