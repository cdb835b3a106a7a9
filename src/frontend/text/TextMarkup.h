// Recognising line breaks and icons inside zero-terminated game text. Nothing here reads past the terminator.
#pragma once

#include "frontend/text/TextString.h"

constexpr size_t kNewLineTokenLength = 3;
constexpr size_t kIconMarkLength = 2;

inline bool IsNewLineToken(const TextChar* text) {
    return text[0] == kTextTokenMark && (text[1] == u'n' || text[1] == u'N') && text[2] == kTextTokenMark;
}

inline bool IsIconMark(const TextChar* text) {
    return text[0] == u':' && text[1] == u':';
}

/// `text` points at an icon's opening mark. Returns what follows the icon, or the terminator if it never closes.
inline const TextChar* SkipIcon(const TextChar* text) {
    text += kIconMarkLength;
    while (*text != 0 && !IsIconMark(text)) {
        ++text;
    }
    return *text == 0 ? text : text + kIconMarkLength;
}
