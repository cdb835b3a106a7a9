/*
 * Copies, converts and measures zero-terminated 16-bit game text. The copies and conversions in
 * TextString all end in Transform, which cuts the text to the space there is and writes the
 * terminator. They read their source through View, so null acts as empty text. SkipToken and
 * TextString_StripTokens read their source directly and need a pointer that is not null.
 */
#include "frontend/text/TextString.h"

#include <algorithm>
#include <array>

namespace {

using NarrowBuffer = std::array<char, 256>;

constexpr TextChar kLastAscii = 127;

/// Writes as many converted characters as fit before a terminator, and returns their number.
template <typename Out, typename In, typename Convert>
size_t Transform(std::span<Out> destination, std::basic_string_view<In> source, Convert convert) {
    if (destination.empty()) {
        return 0;
    }
    // One place is held back for the terminator: 10 characters for a span of 4 write 3 and a zero.
    const size_t count = std::min(source.size(), destination.size() - 1);
    std::transform(source.begin(), source.begin() + count, destination.begin(), convert);
    destination[count] = 0;
    return count;
}

std::u16string_view View(const TextChar* text) {
    return text ? text : u"";
}

} // namespace

namespace TextString {

void FromAscii(std::string_view source, std::span<TextChar> destination) {
    Transform(destination, source, [](char c) { return static_cast<TextChar>(static_cast<unsigned char>(c)); });
}

TextChar* Copy(std::span<TextChar> destination, const TextChar* source) {
    CopyAndGetEnd(destination, source);
    return destination.data();
}

std::span<TextChar> CopyAndGetEnd(std::span<TextChar> destination, const TextChar* source) {
    return destination.subspan(Transform(destination, View(source), [](TextChar c) { return c; }));
}

void Append(std::span<TextChar> destination, const TextChar* source) {
    // If the destination holds no terminator, the span passed on is empty and nothing is written.
    const auto end = std::find(destination.begin(), destination.end(), u'\0');
    Copy({end, destination.end()}, source);
}

TextChar* ToUpper(std::span<TextChar> destination, const TextChar* source) {
    Transform(destination, View(source),
              [](TextChar c) { return c >= u'a' && c <= u'z' ? static_cast<TextChar>(c - u'a' + u'A') : c; });
    return destination.data();
}

size_t Length(const TextChar* text) {
    return View(text).size();
}

const char* ToAscii(const TextChar* text) {
    static NarrowBuffer buffer{};
    Transform(std::span<char>(buffer), View(text),
              [](TextChar c) { return c > kLastAscii ? '#' : static_cast<char>(c); });
    return buffer.data();
}

const char* ToNarrow(const TextChar* text) {
    static NarrowBuffer buffer{};
    Transform(std::span<char>(buffer), View(text), [](TextChar c) { return static_cast<char>(c); });
    return buffer.data();
}

const TextChar* SkipToken(const TextChar* text) {
    // The first step passes the opening mark, which would otherwise end the search at once.
    do {
        ++text;
    } while (*text != 0 && *text != kTextTokenMark);
    return *text == 0 ? text : text + 1;
}

} // namespace TextString

void TextString_StripTokens(const TextChar* source, std::span<TextChar> destination) {
    if (destination.empty()) {
        return;
    }
    size_t count = 0;
    // One place stays free for the terminator. A token that never closes leads to the end of the
    // source, so "ab~r" gives "ab".
    while (*source != 0 && count + 1 < destination.size()) {
        if (*source == kTextTokenMark) {
            source = TextString::SkipToken(source);
        } else {
            destination[count++] = *source++;
        }
    }
    destination[count] = 0;
}
