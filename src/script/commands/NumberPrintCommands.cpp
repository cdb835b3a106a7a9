// Briefs and big messages with numbers or a second text put into them, and the taking away of one message.

#include "frontend/hud/ScreenMessages.h"
#include "frontend/text/Text.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

#include <algorithm>

namespace {

/// Where a brief goes in the queue.
enum class BriefPlace : uint8_t { Queued, Now, Soon };

/// The numbers that the script gives fill the first places; the others stay unused.
template <size_t Count>
MessageNumbers FirstNumbers(const std::array<int32_t, Count>& given) {
    MessageNumbers numbers = kNoMessageNumbers;
    std::copy(given.begin(), given.end(), numbers.begin());
    return numbers;
}

template <size_t Count, BriefPlace Place>
void PrintWithNumbers(ScriptText key, std::array<int32_t, Count> given, uint32_t durationMs, uint16_t flag) {
    const TextChar* text = CText::LookupGlobal(key);
    const MessageNumbers numbers = FirstNumbers(given);
    switch (Place) {
    case BriefPlace::Queued:
        CScreenMessages::AddMessageWithNumber(text, durationMs, flag, numbers);
        break;
    case BriefPlace::Now:
        CScreenMessages::AddMessageJumpQWithNumber(text, durationMs, flag, numbers, true);
        break;
    case BriefPlace::Soon:
        CScreenMessages::AddMessageNextWithNumber(text, durationMs, flag, numbers);
        break;
    }
}

/// The script counts the styles from 1, in the low 16 bits; the messages ignore a style outside their table.
template <size_t Count>
void PrintBigWithNumbers(ScriptText key, std::array<int32_t, Count> given, uint32_t durationMs, int16_t style) {
    CScreenMessages::AddBigMessageWithNumber(CText::LookupGlobal(key), durationMs, static_cast<int16_t>(style - 1),
                                             FirstNumbers(given));
}

void PrintStringInStringNow(ScriptText key, ScriptText inserted, uint32_t durationMs, uint16_t flag) {
    CScreenMessages::AddMessageJumpQWithString(CText::LookupGlobal(key), durationMs, flag,
                                               CText::LookupGlobal(inserted));
}

} // namespace

void AddNumberPrintCommands(ScriptCommandTable& table) {
    table.Add(769, "PrintWith2Numbers", PrintWithNumbers<2, BriefPlace::Queued>);
    table.Add(770, "PrintWith2NumbersNow", PrintWithNumbers<2, BriefPlace::Now>);
    table.Add(771, "PrintWith2NumbersSoon", PrintWithNumbers<2, BriefPlace::Soon>);
    table.Add(772, "PrintWith3Numbers", PrintWithNumbers<3, BriefPlace::Queued>);
    table.Add(773, "PrintWith3NumbersNow", PrintWithNumbers<3, BriefPlace::Now>);
    table.Add(775, "PrintWith4Numbers", PrintWithNumbers<4, BriefPlace::Queued>);
    table.Add(781, "PrintWith6Numbers", PrintWithNumbers<6, BriefPlace::Queued>);
    table.Add(882, "PrintBigWith2Numbers", PrintBigWithNumbers<2>);
    table.Add(883, "PrintBigWith3Numbers", PrintBigWithNumbers<3>);
    table.Add(905, "PrintStringInStringNow", PrintStringInStringNow);

    table.Add(986, "ClearPrint", [](ScriptText key) { CScreenMessages::ClearThisPrint(CText::LookupGlobal(key)); });
    table.Add(987, "ClearBigPrint",
              [](ScriptText key) { CScreenMessages::ClearThisBigPrint(CText::LookupGlobal(key)); });
}
