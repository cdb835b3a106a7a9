// Briefs and big messages that show one number, and big messages that wait their turn.

#include "frontend/hud/ScreenMessages.h"
#include "frontend/text/Text.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

namespace {

// Works on a copy of kNoMessageNumbers, so the shared constant stays as it is and the places after
// the first keep its value for unused.
MessageNumbers OneNumber(int32_t number) {
    MessageNumbers numbers = kNoMessageNumbers;
    numbers[0] = number;
    return numbers;
}

// The script counts the big styles from 1; the messages ignore a style outside their table.

void PrintBigWithNumber(ScriptText key, int32_t number, uint32_t durationMs, int32_t style) {
    // Style 1 from the script becomes index 0 here, and a style of 0 becomes -1, which falls
    // outside the table and shows nothing.
    CScreenMessages::AddBigMessageWithNumber(CText::LookupGlobal(key), durationMs, style - 1, OneNumber(number));
}

// Carries no number, so it needs no OneNumber, but the style is shifted down by one just as in the
// other big messages.
void PrintBigQueued(ScriptText key, uint32_t durationMs, int32_t style) {
    CScreenMessages::AddBigMessageQ(CText::LookupGlobal(key), durationMs, style - 1);
}

void PrintBigWithNumberQueued(ScriptText key, int32_t number, uint32_t durationMs, int32_t style) {
    CScreenMessages::AddBigMessageWithNumberQ(CText::LookupGlobal(key), durationMs, style - 1, OneNumber(number));
}

// Briefs have no style: the flag goes through unchanged, with nothing subtracted. The three brief
// commands take the same operands and differ only in the queue call they make.
void PrintWithNumber(ScriptText key, int32_t number, uint32_t durationMs, uint16_t flag) {
    CScreenMessages::AddMessageWithNumber(CText::LookupGlobal(key), durationMs, flag, OneNumber(number));
}

void PrintWithNumberNow(ScriptText key, int32_t number, uint32_t durationMs, uint16_t flag) {
    CScreenMessages::AddMessageJumpQWithNumber(CText::LookupGlobal(key), durationMs, flag, OneNumber(number), true);
}

void PrintWithNumberNext(ScriptText key, int32_t number, uint32_t durationMs, uint16_t flag) {
    CScreenMessages::AddMessageNextWithNumber(CText::LookupGlobal(key), durationMs, flag, OneNumber(number));
}

} // namespace

// The big handlers end in a 32-bit style and the brief ones in a 16-bit flag, so the two kinds
// cannot trade numbers.
void AddMessageWithNumberCommands(ScriptCommandTable& table) {
    table.Add(488, "PrintBigWithNumber", PrintBigWithNumber);
    table.Add(489, "PrintWithNumber", PrintWithNumber);
    table.Add(490, "PrintWithNumberNow", PrintWithNumberNow);
    table.Add(491, "PrintWithNumberNext", PrintWithNumberNext);
    table.Add(540, "PrintBigQueued", PrintBigQueued);
    table.Add(541, "PrintBigWithNumberQueued", PrintBigWithNumberQueued);
}
