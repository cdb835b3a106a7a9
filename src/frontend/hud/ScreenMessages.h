#pragma once

#include "frontend/text/TextString.h"

class CScreenMessages {
public:
    /// Copies the text with each "~1~" replaced by the next number.
    static void InsertNumbers(const TextChar* text, std::initializer_list<int32_t> numbers, std::span<TextChar> output);

    static void Init();
    static void Display();
    static void RefreshBrief();

    /// Empties every queue. Messages point into the game text, so this precedes every change of it.
    static void ClearAll();
    /// Lets messages expire, once a frame.
    static void Process();
    /// The style is 0 to 7.
    static void AddBigMessage(const TextChar* text, uint32_t durationMs, int style);
};
