#include "desktop/views/PageText.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace Desktop {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr size_t kLongestReference = 32; ///< Bytes between '&' and ';' that are still looked at.
constexpr std::string_view kBullet = "\u2022 ";

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

/// Bytes of the well-formed character that starts `s`, or 0 when none does.
size_t Utf8Length(std::string_view s) {
    const auto lead = static_cast<uint8_t>(s[0]);
    if (lead < 0x80) {
        return 1;
    }
    size_t length = 0;
    char32_t smallest = 0; // Anything below is an over-long form.
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        smallest = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < length) {
        return 0;
    }
    char32_t c = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<uint8_t>(s[i]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        c = (c << 6) | (next & 0x3F);
    }
    return c < smallest || c > kLastCodePoint || IsSurrogate(c) ? 0 : length;
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiAlnum(char c) {
    return IsAsciiLetter(c) || (c >= '0' && c <= '9');
}

bool IsHtmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

template <size_t N>
bool IsOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements set apart as paragraphs, at their start and at their end.
constexpr std::array<std::string_view, 30> kBlockElements = {
    "p",      "div",        "h1",   "h2",       "h3",      "h4",     "h5",         "h6",     "ul",      "ol",
    "dl",     "table",      "pre",  "section",  "article", "header", "footer",     "nav",    "main",    "aside",
    "figure", "figcaption", "form", "fieldset", "address", "hr",     "blockquote", "center", "details", "summary"};
// Elements that start a line of their own.
constexpr std::array<std::string_view, 6> kLineElements = {"br", "tr", "dt", "dd", "option", "caption"};
// Elements whose content is never shown: it is code, styling or the page's title.
constexpr std::array<std::string_view, 4> kHiddenElements = {"script", "style", "title", "template"};

struct NamedReference {
    std::string_view name;
    char32_t character = 0;
};

constexpr std::array<NamedReference, 22> kNamedReferences = {{
    {"amp", U'&'},     {"lt", U'<'},       {"gt", U'>'},      {"quot", U'"'},     {"apos", U'\''},   {"nbsp", 0x00A0},
    {"copy", 0x00A9},  {"reg", 0x00AE},    {"trade", 0x2122}, {"hellip", 0x2026}, {"mdash", 0x2014}, {"ndash", 0x2013},
    {"lsquo", 0x2018}, {"rsquo", 0x2019},  {"ldquo", 0x201C}, {"rdquo", 0x201D},  {"laquo", 0x00AB}, {"raquo", 0x00BB},
    {"euro", 0x20AC},  {"middot", 0x00B7}, {"bull", 0x2022},  {"shy", 0x00AD},
}};

enum class Gap : uint8_t { None = 0, Space = 1, Line = 2, Paragraph = 3 };

/// Collects visible text; a gap asked for between two pieces is written only once the next piece comes, so no text
/// starts or ends with one and the widest gap asked for wins.
class TextBuilder {
public:
    void AskGap(Gap gap) { pending = std::max(pending, gap); }
    /// A list item's mark, written before its first text, whatever blocks open in between.
    void AskBullet() { bullet = true; }

    void Put(std::string_view visible) {
        if (!out.empty()) {
            constexpr std::array<std::string_view, 4> kGapText = {"", " ", "\n", "\n\n"};
            out += kGapText[static_cast<size_t>(pending)];
        }
        pending = Gap::None;
        if (bullet) {
            bullet = false;
            out += kBullet;
        }
        out += visible;
    }

    /// Preformatted text keeps its own line ends.
    void PutRawLineEnd() {
        pending = Gap::None;
        out += '\n';
    }

    std::string Take() { return std::move(out); }

private:
    std::string out;
    Gap pending = Gap::None;
    bool bullet = false;
};

/// The character a reference stands for, from just after its '&' up to and without its ';'; 0 for none.
char32_t DecodeReference(std::string_view body) {
    if (body.size() > 1 && body[0] == '#') {
        const bool hex = body[1] == 'x' || body[1] == 'X';
        const std::string_view digits = body.substr(hex ? 2 : 1);
        if (digits.empty()) {
            return 0;
        }
        uint64_t value = 0;
        for (const char c : digits) {
            const char lower = AsciiLower(c);
            const bool decimal = c >= '0' && c <= '9';
            if (!decimal && !(hex && lower >= 'a' && lower <= 'f')) {
                return 0;
            }
            value = value * (hex ? 16 : 10) + static_cast<uint64_t>(decimal ? c - '0' : lower - 'a' + 10);
            if (value > kLastCodePoint) {
                return kReplacementCharacter;
            }
        }
        const auto c = static_cast<char32_t>(value);
        return c == 0 || IsSurrogate(c) ? kReplacementCharacter : c;
    }
    for (const NamedReference& named : kNamedReferences) {
        if (named.name == body) {
            return named.character;
        }
    }
    return 0;
}

class HtmlReader {
public:
    explicit HtmlReader(std::string_view page) : html(page) {}

    std::string Read() {
        while (at < html.size()) {
            const char c = html[at];
            if (c == '<') {
                ReadMarkup();
            } else if (c == '&') {
                ReadReference();
            } else {
                ReadCharacter();
            }
        }
        return text.Take();
    }

private:
    void ReadCharacter() {
        const char c = html[at];
        if (IsHtmlSpace(c)) {
            ++at;
            if (preformatted == 0) {
                text.AskGap(Gap::Space);
            } else if (c == '\n') {
                text.PutRawLineEnd();
            } else if (c != '\r') {
                text.Put(std::string_view(&c, 1));
            }
            return;
        }
        // The page was made valid UTF-8 before it was read, so every character is whole.
        const size_t length = Utf8Length(html.substr(at));
        text.Put(html.substr(at, length));
        at += length;
    }

    void ReadReference() {
        // Only a reference's own length is searched, so a page of ampersands reads in one pass.
        const size_t semicolon = html.substr(0, at + 2 + kLongestReference).find(';', at + 1);
        if (semicolon != std::string_view::npos) {
            if (const char32_t c = DecodeReference(html.substr(at + 1, semicolon - at - 1)); c != 0) {
                std::string encoded;
                AppendUtf8(encoded, c);
                text.Put(encoded);
                at = semicolon + 1;
                return;
            }
        }
        text.Put("&");
        ++at;
    }

    void SkipPast(std::string_view end) {
        const size_t found = html.find(end, at);
        at = found == std::string_view::npos ? html.size() : found + end.size();
    }

    /// Past the '>' that ends a tag, skipping quoted attribute values; answers whether the tag closed itself.
    bool SkipTagRest() {
        char quote = 0;
        bool selfClosing = false;
        for (; at < html.size(); ++at) {
            const char c = html[at];
            if (quote != 0) {
                quote = c == quote ? 0 : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                ++at;
                return selfClosing;
            } else if (!IsHtmlSpace(c)) {
                selfClosing = c == '/';
            }
        }
        return selfClosing;
    }

    /// The content of a hidden element, up to and past its end tag, whatever the case of that tag.
    void SkipHiddenContent(std::string_view name) {
        const std::string endTag = "</" + std::string(name);
        for (; at < html.size(); ++at) {
            if (html[at] != '<' || html.size() - at < endTag.size()) {
                continue;
            }
            bool matches = true;
            for (size_t i = 0; i < endTag.size() && matches; ++i) {
                matches = AsciiLower(html[at + i]) == endTag[i];
            }
            if (matches) {
                at += endTag.size();
                SkipTagRest();
                return;
            }
        }
    }

    void ReadMarkup() {
        const std::string_view rest = html.substr(at);
        if (rest.starts_with("<!--")) {
            at += 4;
            SkipPast("-->");
            return;
        }
        if (rest.size() > 1 && (rest[1] == '!' || rest[1] == '?')) {
            SkipPast(">");
            return;
        }
        const bool closing = rest.size() > 1 && rest[1] == '/';
        const size_t nameStart = closing ? 2 : 1;
        if (rest.size() <= nameStart || !IsAsciiLetter(rest[nameStart])) {
            // A lone '<' is text.
            text.Put("<");
            ++at;
            return;
        }
        std::string name;
        for (at += nameStart; at < html.size() && IsAsciiAlnum(html[at]); ++at) {
            name += AsciiLower(html[at]);
        }
        const bool selfClosing = SkipTagRest();
        ApplyElement(name, closing, selfClosing);
    }

    void ApplyElement(const std::string& name, bool closing, bool selfClosing) {
        if (!closing && !selfClosing && IsOneOf(name, kHiddenElements)) {
            SkipHiddenContent(name);
        } else if (IsOneOf(name, kBlockElements)) {
            text.AskGap(Gap::Paragraph);
        } else if (IsOneOf(name, kLineElements)) {
            text.AskGap(Gap::Line);
        } else if (name == "li") {
            text.AskGap(Gap::Line);
            if (!closing) {
                text.AskBullet();
            }
        } else if (name == "td" || name == "th") {
            text.AskGap(Gap::Space);
        }
        if (name == "pre" && !selfClosing) {
            preformatted = closing ? std::max(0, preformatted - 1) : preformatted + 1;
        }
    }

    std::string_view html;
    size_t at = 0;
    int preformatted = 0; ///< Open <pre> elements.
    TextBuilder text;
};

} // namespace

std::string ValidUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t at = 0; at < bytes.size();) {
        // A zero byte would end the text for the layout engine: it is shown as a bad character.
        if (const size_t length = Utf8Length(bytes.substr(at)); length != 0 && bytes[at] != '\0') {
            out.append(bytes.substr(at, length));
            at += length;
        } else {
            AppendUtf8(out, kReplacementCharacter);
            ++at;
        }
    }
    return out;
}

std::string HtmlPageText(std::string_view html) {
    const std::string valid = ValidUtf8(html);
    return HtmlReader(valid).Read();
}

std::string PlainPageText(std::string_view text) {
    std::string out;
    const std::string valid = ValidUtf8(text);
    for (size_t i = 0; i < valid.size(); ++i) {
        if (valid[i] == '\r') {
            out += '\n';
            if (i + 1 < valid.size() && valid[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += valid[i];
        }
    }
    return out;
}

} // namespace Desktop
