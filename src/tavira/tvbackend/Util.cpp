/*
 * Builds escaped form text and scans XML and JSON replies with plain string searches, without a
 * parser or any shared state. Most copying scanners empty their output first and pass the copy
 * through one bounded helper, so a failure leaves empty text and a null result. On success they
 * return a position in the input from which a caller can go on scanning. The integer readers sit
 * on top of these scanners and turn a failure into a fixed number, so their callers cannot always
 * tell a missing value from a real one.
 */
#include "tavira/tvbackend/Util.h"

#include "tavira/tvbackend/BackEnd.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct UrlEscape {
    char character;
    const char* escape;
};

// Characters outside this table are written unchanged, bytes of multi-byte letters included.
constexpr UrlEscape kUrlEscapes[] = {
    {' ', "%20"}, {'"', "%22"}, {'$', "%24"}, {'%', "%25"}, {'&', "%26"}, {'+', "%2B"}, {',', "%2C"}, {'-', "%2D"},
    {'/', "%2F"}, {':', "%3A"}, {';', "%3B"}, {'<', "%3C"}, {'=', "%3D"}, {'>', "%3E"}, {'?', "%3F"}, {'@', "%40"},
};

// Must match the length of every escape in the table, as it is returned in place of a measured
// length.
constexpr size_t kEscapeLength = 3;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/// Characters that can be part of an XML attribute name; one of them before a match means a longer name.
bool IsNameCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ':' || byte >= 0x80;
}

/// Copies `count` bytes and a zero when they fit within `max`; otherwise empties the output.
bool CopyBounded(char* out, size_t max, const char* from, size_t count) {
    // A count equal to `max` still fits, because the zero goes into the extra byte that the output
    // must have. Text that is too long is refused as a whole, not cut.
    if (count > max) {
        out[0] = '\0';
        return false;
    }
    std::memcpy(out, from, count);
    out[count] = '\0';
    return true;
}

} // namespace

std::string& tvStrAppend(std::string& destination, std::string_view text) {
    return destination.append(text);
}

char* tvStrDup(const char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    const size_t size = std::strlen(text) + 1;
    // The copy comes from the tvmem allocator, so it goes back through tvStrFree and not through
    // free().
    auto* copy = static_cast<char*>(tvmemAlloc(size));
    if (copy != nullptr) {
        std::memcpy(copy, text, size);
    }
    return copy;
}

void tvStrFree(char* text) {
    tvmemFree(text);
}

size_t tvUrlEncodeChar(std::string* out, char c) {
    if (out == nullptr) {
        return 0;
    }
    for (const UrlEscape& row : kUrlEscapes) {
        if (row.character == c) {
            out->append(row.escape);
            return kEscapeLength;
        }
    }
    out->push_back(c);
    return 1;
}

std::string& tvUrlEncode(std::string& out, std::string_view text) {
    for (const char c : text) {
        tvUrlEncodeChar(&out, c);
    }
    return out;
}

// Passing null on makes the rest of a chain do nothing, but pairs appended before the missing
// value stay in the form. An empty value is not missing: it writes "name=&".
std::string* tvFormAppend(std::string* form, const char* name, const char* value) {
    if (form == nullptr || value == nullptr) {
        return nullptr;
    }
    form->append(name != nullptr ? name : "").push_back('=');
    tvUrlEncode(*form, value).push_back('&');
    return form;
}

void tvFormFinish(std::string& form) {
    if (!form.empty() && form.back() == '&') {
        form.pop_back();
    }
}

const char* tvXmlElementText(const char* reply, char* out, const char* name, size_t max) {
    out[0] = '\0';
    if (reply == nullptr || name == nullptr) {
        return nullptr;
    }
    // Matches only a bare opening tag; an element written with attributes, such as <Status a="1">,
    // is not found.
    const std::string open = std::string("<") + name + ">";
    const std::string close = std::string("</") + name + ">";
    const char* start = std::strstr(reply, open.c_str());
    if (start == nullptr) {
        return nullptr;
    }
    start += open.size();
    const char* end = std::strstr(start, close.c_str());
    if (end == nullptr || !CopyBounded(out, max, start, static_cast<size_t>(end - start))) {
        return nullptr;
    }
    // Points at the closing tag, not past it.
    return end;
}

int32_t tvXmlElementInt(const char* reply, const char* name) {
    constexpr size_t kNumberMax = 31;
    char text[kNumberMax + 1] = {};
    // Text of more than 31 characters counts as missing too and gives -1. Blanks around the number
    // use up this limit, since trimming comes after the copy.
    if (tvXmlElementText(reply, text, name, kNumberMax) == nullptr) {
        return -1;
    }
    tvTrim(text);
    return tvParseInt(text);
}

const char* tvXmlAttr(const char* text, const char* name, char* out, size_t max) {
    out[0] = '\0';
    if (text == nullptr || name == nullptr || *name == '\0') {
        return nullptr;
    }
    const std::string pattern = std::string(name) + "=\"";
    // For Id in LastHardwareId="7" Id="9", the first match follows an "e" and is passed over; the
    // second follows a blank and gives 9. A match at the very start of `text` is accepted without
    // looking at the character before it.
    for (const char* found = std::strstr(text, pattern.c_str()); found != nullptr;
         found = std::strstr(found + 1, pattern.c_str())) {
        if (found != text && IsNameCharacter(found[-1])) {
            continue;
        }
        const char* value = found + pattern.size();
        const char* quote = std::strchr(value, '"');
        // The first match with the exact name decides: if its value is unterminated or too long,
        // no later match is tried.
        if (quote == nullptr || !CopyBounded(out, max, value, static_cast<size_t>(quote - value))) {
            return nullptr;
        }
        return quote + 1;
    }
    return nullptr;
}

int32_t tvXmlAttrInt(const char* text, const char* name) {
    constexpr size_t kAttrMax = 63;
    char value[kAttrMax + 1] = {};
    if (tvXmlAttr(text, name, value, kAttrMax) == nullptr) {
        return 0;
    }
    return tvParseInt(value);
}

// Writes a zero over the first character of `close`, so the caller's buffer is changed and the
// result points into it. Both marks are found before the write, so a failure leaves the text as it
// was.
char* tvXmlCut(char* text, const char* open, const char* close) {
    if (text == nullptr || open == nullptr || close == nullptr) {
        return nullptr;
    }
    char* start = std::strstr(text, open);
    if (start == nullptr) {
        return nullptr;
    }
    start += std::strlen(open);
    char* end = std::strstr(start, close);
    if (end == nullptr) {
        return nullptr;
    }
    *end = '\0';
    return start;
}

const char* tvFindAfter(const char* text, const char* pattern) {
    if (text == nullptr || pattern == nullptr) {
        return nullptr;
    }
    const char* found = std::strstr(text, pattern);
    return found != nullptr ? found + std::strlen(pattern) : nullptr;
}

const char* tvCopyUntil(const char* text, const char* pattern, char* out, size_t max) {
    out[0] = '\0';
    if (text == nullptr) {
        return nullptr;
    }
    const char* end = pattern != nullptr ? std::strstr(text, pattern) : text + std::strlen(text);
    if (end == nullptr || !CopyBounded(out, max, text, static_cast<size_t>(end - text))) {
        return nullptr;
    }
    return end;
}

const char* tvCopyBetween(const char* text, char* out, const char* open, const char* close, size_t max) {
    out[0] = '\0';
    const char* start = tvFindAfter(text, open);
    if (start == nullptr) {
        return nullptr;
    }
    // A null or missing `close` is no failure here: the copy then runs to the end of the text,
    // unlike in tvCopyUntil, where a missing pattern fails.
    const char* end = close != nullptr ? std::strstr(start, close) : nullptr;
    if (end == nullptr) {
        end = start + std::strlen(start);
    }
    if (!CopyBounded(out, max, start, static_cast<size_t>(end - start))) {
        return nullptr;
    }
    return end;
}

void tvTrim(char* text) {
    if (text == nullptr) {
        return;
    }
    size_t length = std::strlen(text);
    while (length > 0 && IsBlank(text[length - 1])) {
        --length;
    }
    size_t lead = 0;
    // Bounded by the already shortened length, so a text of blanks alone ends up empty.
    while (lead < length && IsBlank(text[lead])) {
        ++lead;
    }
    // The two ranges overlap when the text shifts left, which memmove allows and memcpy does not.
    std::memmove(text, text + lead, length - lead);
    text[length - lead] = '\0';
}

int32_t tvParseInt(const char* text) {
    int value = 0;
    if (text == nullptr || std::sscanf(text, "%d", &value) != 1) {
        return 0;
    }
    return value;
}

const char* tvJsonFirstPair(char* name, char* value, const char* text) {
    name[0] = '\0';
    value[0] = '\0';
    if (text == nullptr) {
        return nullptr;
    }
    if (*text == '{') {
        ++text;
    }
    const char* nameStart = std::strchr(text, '"');
    const char* nameEnd = nameStart != nullptr ? std::strchr(nameStart + 1, '"') : nullptr;
    if (nameEnd == nullptr || !CopyBounded(name, kTvJsonTextMax, nameStart + 1, size_t(nameEnd - nameStart - 1))) {
        return nullptr;
    }
    const char* colon = std::strchr(nameEnd + 1, ':');
    if (colon == nullptr) {
        return nullptr;
    }
    // The value keeps any blanks around it; only one quote at each end goes.
    const char* valueStart = colon + 1;
    // The value ends at the first comma, else at the first closing brace, else at the end of the
    // text. For {"level":"12","x":1} the name is level, the value is 12 and the result points at
    // the comma before "x".
    const char* valueEnd = std::strchr(valueStart, ',');
    if (valueEnd == nullptr) {
        valueEnd = std::strchr(valueStart, '}');
    }
    if (valueEnd == nullptr) {
        valueEnd = valueStart + std::strlen(valueStart);
    }
    // Kept before the closing quote is dropped, so that the returned position lies after that
    // quote.
    const char* after = valueEnd;
    if (valueEnd > valueStart && valueEnd[-1] == '"') {
        --valueEnd;
    }
    // The length check matters for a value that is a single quote: the step above has already
    // emptied it, and moving the start would put it past the end.
    if (valueStart < valueEnd && *valueStart == '"') {
        ++valueStart;
    }
    if (!CopyBounded(value, kTvJsonTextMax, valueStart, static_cast<size_t>(valueEnd - valueStart))) {
        return nullptr;
    }
    return after;
}

namespace {

constexpr size_t kJsonValueMax = 255;

/// Reads up to one of the stop characters, dropping double quotes; false when it runs past `max`.
const char* ReadJsonWord(const char* text, const char* stops, std::string& word, size_t max) {
    word.clear();
    for (; *text != '\0' && std::strchr(stops, *text) == nullptr; ++text) {
        if (*text != '"') {
            word.push_back(*text);
        }
        // Checked after each character, so a word of exactly `max` characters passes. Dropped
        // quotes do not count.
        if (word.size() > max) {
            return nullptr;
        }
    }
    return text;
}

/// A nested object's value is skipped up to its first "}"; null when there is none or the object is longer than `max`.
const char* SkipJsonObject(const char* text, size_t max) {
    const char* end = std::strchr(text, '}');
    // The length counts both braces.
    return end != nullptr && static_cast<size_t>(end + 1 - text) <= max ? end + 1 : nullptr;
}

/// Blanks and braces between members, and the comma that ends a value.
const char* SkipJsonGaps(const char* text) {
    while (*text != '\0' && (IsBlank(*text) || *text == '{' || *text == '}' || *text == ',')) {
        ++text;
    }
    return text;
}

} // namespace

// Walks the members in order, reading a name up to the colon and then a value up to a comma or
// closing brace. In {"a":1,"b":{"c":2},"d":3}, asking for d reads a, skips the object of b and
// returns 3; asking for c gives 0.
int32_t tvJsonGetInt(const char* json, const char* name) {
    if (json == nullptr || name == nullptr) {
        return 0;
    }
    std::string member;
    std::string value;
    for (const char* at = SkipJsonGaps(json); *at != '\0'; at = SkipJsonGaps(at)) {
        at = ReadJsonWord(at, ":", member, kTvJsonTextMax);
        // A text that ends before a colon, or a name that is too long, ends the whole search with
        // 0.
        if (at == nullptr || *at != ':') {
            return 0;
        }
        ++at;
        // Only a value that starts right after the colon with a brace is an object; after a blank it is read as a
        // plain value, and the members inside it are walked like the others.
        if (*at == '{') {
            at = SkipJsonObject(at, kJsonValueMax);
            if (at == nullptr) {
                return 0;
            }
            continue;
        }
        at = ReadJsonWord(at, ",}", value, kJsonValueMax);
        if (at == nullptr) {
            return 0;
        }
        if (member == name) {
            // The first member with this name wins. atoi gives 0 for text that is no number, the
            // same as for a missing member.
            return std::atoi(value.c_str());
        }
    }
    return 0;
}
