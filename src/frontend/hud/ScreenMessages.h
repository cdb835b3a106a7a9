#pragma once

#include "frontend/text/TextString.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

/// The values that a message's "~1~" tokens take, in order.
using MessageNumbers = std::array<int32_t, 6>;
/// A message without numbers.
inline constexpr MessageNumbers kNoMessageNumbers = {-1, -1, -1, -1, -1, -1};

/// One queued message. The text stays in the game text; only the pointer is kept.
struct ScreenMessage {
    const TextChar* text = nullptr; ///< Null marks an empty entry.
    uint16_t flag = 0;              ///< Carried with the message for the caller; never read here.
    uint32_t duration = 0;          ///< Milliseconds from the moment it comes to the head.
    uint32_t startTime = 0;         ///< Game time at which it came to the head, ms.
    MessageNumbers numbers = kNoMessageNumbers;
    const TextChar* string = nullptr; ///< Replaces each "~a~"; null for none.
    bool briefAfterFade = false;      ///< The brief line is drawn over the screen fade.
};

/// A brief as the previous-briefs page lists it.
struct PreviousBrief {
    const TextChar* text = nullptr; ///< Null marks an empty record.
    MessageNumbers numbers = kNoMessageNumbers;
    const TextChar* string = nullptr;
};

/// The queues of the texts that the script and the game put on the screen: briefs and eight styles of big message,
/// with the lists of the briefs and help texts shown so far. Main thread only.
class CScreenMessages {
public:
    static constexpr int kNumBigStyles = 8;
    static constexpr int kBigQueueLength = 4;
    static constexpr int kBriefQueueLength = 8;
    static constexpr int kNumPreviousBriefs = 20;
    static constexpr int kHelpHistoryLength = 32;
    /// Characters of a composed text, the terminator included.
    static constexpr size_t kTextSize = 256;

    using TextBuffer = std::array<TextChar, kTextSize>;

    // ---- Text operations ----

    /// Copies the text with each "~1~" replaced by the next number; tokens past the last number repeat it.
    static void InsertNumbers(const TextChar* text, std::span<const int32_t> numbers, std::span<TextChar> output);
    static void InsertNumbers(const TextChar* text, std::initializer_list<int32_t> numbers,
                              std::span<TextChar> output) {
        InsertNumbers(text, std::span<const int32_t>(numbers.begin(), numbers.size()), output);
    }
    /// Replaces each "~a~" of the text, in place, by the string. Nothing happens when either is null.
    static void InsertString(std::span<TextChar> text, const TextChar* string);
    /// Replaces each "~k~" token of the text, in place, by the text of that control in the current scheme.
    static void InsertKeyTokens(std::span<TextChar> text);
    /// `token` points four characters past a "~k~" token's first mark. Appends the control's text to `output` and
    /// returns how many characters of the name it read, plus one.
    static int32_t ExpandControlKey(const TextChar* token, std::span<TextChar> output);

    static uint16_t StringLength(const TextChar* text);
    /// At most `output.size() - 1` characters, then zeros to the end. Null copies nothing.
    static void StringCopyLimited(std::span<TextChar> output, const TextChar* text);
    /// Equal lengths, or both at least `n` long, and the same first `n` characters.
    static bool StringsEqual(const TextChar* a, const TextChar* b, size_t n);
    /// The same letters, ignoring case, once both are narrowed to 8-bit characters. Null reads as empty.
    static bool SameNarrowTextIgnoringCase(const TextChar* a, const TextChar* b);

    // ---- Life cycle ----

    static void Init();
    /// Lets the heads whose time is over go, once a frame.
    static void Process();
    /// Hands the head of every queue to the HUD.
    static void Display();
    /// While the screen is black, hands over a brief that is meant to stand over the fade.
    static void RefreshBrief();

    // ---- Briefs ----

    /// Queues a brief behind the others.
    static void AddMessage(const TextChar* text, uint32_t durationMs, uint16_t flag);
    static void AddMessageWithNumber(const TextChar* text, uint32_t durationMs, uint16_t flag,
                                     const MessageNumbers& numbers);
    /// Only when no brief is queued.
    static void AddMessageIfIdle(const TextChar* text, uint32_t durationMs, uint16_t flag);
    /// Replaces the brief that is showing. A `recorded` one can be read again in the menu.
    static void AddMessageJumpQ(const TextChar* text, uint32_t durationMs, uint16_t flag, bool afterFade,
                                bool recorded);
    static void AddMessageJumpQWithNumber(const TextChar* text, uint32_t durationMs, uint16_t flag,
                                          const MessageNumbers& numbers, bool recorded);
    static void AddMessageJumpQWithString(const TextChar* text, uint32_t durationMs, uint16_t flag,
                                          const TextChar* string);
    /// Queues a brief right behind the one that is showing.
    static void AddMessageNext(const TextChar* text, uint32_t durationMs, uint16_t flag);
    static void AddMessageNextWithNumber(const TextChar* text, uint32_t durationMs, uint16_t flag,
                                         const MessageNumbers& numbers);

    // ---- Big messages; a style outside 0 to 7 is ignored ----

    /// Replaces the one that is showing.
    static void AddBigMessage(const TextChar* text, uint32_t durationMs, int style);
    static void AddBigMessageQ(const TextChar* text, uint32_t durationMs, int style);
    static void AddBigMessageWithNumber(const TextChar* text, uint32_t durationMs, int style,
                                        const MessageNumbers& numbers);
    static void AddBigMessageWithNumberQ(const TextChar* text, uint32_t durationMs, int style,
                                         const MessageNumbers& numbers);

    // ---- Taking messages away ----

    /// Empties the queues of the briefs and of the big messages.
    static void ClearMessages();
    /// Empties the queue of the briefs.
    static void ClearSmallMessages();
    static void ClearBigMessages();
    /// Removes every brief with these characters.
    static void ClearThisPrint(const TextChar* text);
    /// Removes every big message with these characters, of any style.
    static void ClearThisBigPrint(const TextChar* text);
    /// Takes the big message of that style off the screen.
    static void ClearBigMessageStyle(int style);
    /// Empties every queue and list. Messages point into the game text, so this precedes every change of it.
    static void ClearAll();
    /// Sets the duration of every queued brief, and of the head of big-message style 0, to nothing.
    static void ExpireBriefsAndTitle();

    // ---- The lists of the menu's pages ----

    static void AddToPreviousBriefs(const TextChar* text, const MessageNumbers& numbers, const TextChar* string);
    /// An empty text, or one already listed, is not added.
    static void AddToHelpHistory(const TextChar* text);

    static inline std::array<std::array<ScreenMessage, kBigQueueLength>, kNumBigStyles> bigMessages; ///< Heads first.
    static inline std::array<ScreenMessage, kBriefQueueLength> briefs;                               ///< Head first.
    static inline std::array<PreviousBrief, kNumPreviousBriefs> previousBriefs;                      ///< Newest first.
    /// Copies of the help texts shown, newest first. One set of buffers serves the whole run.
    static inline std::array<TextBuffer, kHelpHistoryLength> helpHistory = {};
    static inline int32_t helpHistoryCount = 0;  ///< Texts in `helpHistory`.
    static inline int32_t helpHistoryScroll = 0; ///< Of the help page; back to 0 whenever a text is added.
};
