#pragma once

#include "frontend/text/TextString.h"

class CScreenMessages {
public:
    static constexpr int kNumBigStyles = 8;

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
    /// Queues a brief behind the others.
    static void AddMessage(const TextChar* text, uint32_t durationMs, uint16_t flag);
    /// Queues a brief right behind the one that is showing.
    static void AddMessageNext(const TextChar* text, uint32_t durationMs, uint16_t flag);

    /// Replaces the brief that is showing. A `recorded` one can be read again in the menu.
    static void AddMessageJumpQ(const TextChar* text, uint32_t durationMs, uint16_t flag, bool afterFade,
                                bool recorded);
    /// Empties the queues of the briefs and of the big messages.
    static void ClearMessages();
    /// Empties the queue of the briefs.
    static void ClearSmallMessages();
    /// Sets the duration of every queued brief, and of the head of big-message style 0, to nothing.
    static void ExpireBriefsAndTitle();
    /// Takes the big message of that style off the screen.
    static void ClearBigMessageStyle(int style);
};
