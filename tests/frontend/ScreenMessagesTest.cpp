/*
 * Exercises the static message queues of CScreenMessages and the HUD texts that CHudRenderer
 * builds from them. Briefs and big messages go in with a duration, Process moves the brief queue
 * on by the game time, and Display hands the heads to the HUD with their tokens filled in. This
 * state outlives a single test, so the fixture loads its own text table, resets the clock and
 * fade, and empties the queues each time. Checks on a bare text pointer compare addresses, while
 * those wrapped in std::u16string compare characters.
 */
#include "frontend/hud/ScreenMessages.h"

#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/text/Text.h"
#include "sample/writers/TextFileWriter.h"
#include "support/TempBundle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Messages = CScreenMessages;

// The result is built from a plain pointer, so it ends at the first terminator and drops the
// unused rest of the buffer.
std::u16string Numbers(const TextChar* text, std::initializer_list<int32_t> numbers) {
    Messages::TextBuffer out = {};
    Messages::InsertNumbers(text, numbers, out);
    return out.data();
}

// InsertString rewrites the buffer in place, so the text has to be copied in before the call.
std::u16string WithString(const TextChar* text, const TextChar* string) {
    Messages::TextBuffer buffer = {};
    Messages::StringCopyLimited(buffer, text);
    Messages::InsertString(buffer, string);
    return buffer.data();
}

// Works in place like WithString, but takes the replacements from the loaded text table and
// therefore needs the fixture.
std::u16string WithKeys(const TextChar* text) {
    Messages::TextBuffer buffer = {};
    Messages::StringCopyLimited(buffer, text);
    Messages::InsertKeyTokens(buffer);
    return buffer.data();
}

/// A game text with the failure message and two controls of the first scheme, and a clear screen at one second.
class ScreenMessages : public testing::Test {
protected:
    ScreenMessages() {
        // The file must be in the bundle before Load reads it. A control token such as ~k~X~ATTK~
        // finds its text under "C0" plus the name, here C0ATTK.
        bundle.Write("TEXT/ENGLISH.KXT", sample::WriteTextFile({{"M_FAIL", u"Mission failed"},
                                                                {"C0ATTK", u"~S~ to attack"},
                                                                {"C0ENTER", u"~T~ or ~Q~enter"}}));
        CText::Global().Load();
        CFrameTimer::gameTime = 1000;
        // A fade in progress holds back the time of the head brief, so the timed tests need it at
        // zero.
        gCamera.m_fadeAlpha = 0.0f;
        Messages::Init();
        Messages::ClearAll();
    }
    ~ScreenMessages() override { CText::Global().Unload(); }

    // Process takes the time from the global clock, so the clock is set first. The argument is an
    // absolute time, not a step.
    static void ProcessAt(uint32_t time) {
        CFrameTimer::gameTime = time;
        Messages::Process();
    }

    // As a member it outlives the destructor's body, so the text is unloaded while the bundle
    // still exists.
    test::TempBundle bundle;
};

TEST_F(ScreenMessages, InsertsNumbersStringsAndControlsWithinTheBuffer) {
    EXPECT_EQ(Numbers(u"~1~ of ~1~", {3, 7}), u"3 of 7");
    // Tokens beyond the last number repeat it: six numbers for eight tokens give 1 to 6 and then 6
    // twice more.
    EXPECT_EQ(Numbers(u"~1~~1~~1~~1~~1~~1~~1~~1~", {1, 2, 3, 4, 5, 6}), u"12345666");
    // Here -1 is an ordinary number, although the lists of six used below fill their unused places
    // with it.
    EXPECT_EQ(Numbers(u"~1~", {-1}), u"-1");
    EXPECT_EQ(Numbers(nullptr, {1}), u"");

    // Three tokens make the text longer than text and string together; none of it is lost.
    EXPECT_EQ(WithString(u"~a~,~a~,~a~", u"abcdef"), u"abcdef,abcdef,abcdef");
    // An empty string removes the token, while a null one leaves the text untouched.
    EXPECT_EQ(WithString(u"x~a~y", u""), u"xy");
    EXPECT_EQ(WithString(u"x~a~y", nullptr), u"x~a~y");

    const std::u16string longText(300, u'z');
    // The result holds at most 255 characters plus the terminator, so 300 letters are cut and the
    // token behind them is never reached.
    EXPECT_EQ(Numbers((longText + u"~1~").c_str(), {5}), longText.substr(0, 255));
    EXPECT_EQ(WithString(u"~a~~a~", longText.c_str()), longText.substr(0, 255));

    EXPECT_EQ(WithKeys(u"Press ~k~X~ATTK~ now"), u"Press \u00E1 to attack now");
    // Other markers in the control's text are dropped.
    EXPECT_EQ(WithKeys(u"~k~X~ENTER~!"), u"\u00E0 or enter!");
    // A control without an entry in the text table leaves nothing behind, not even its markers.
    EXPECT_EQ(WithKeys(u"a~k~X~NONE~b"), u"ab");
    // A token that never closes ends the text; nothing past the terminator is read.
    EXPECT_EQ(WithKeys(u"Go ~k~X~ATT"), u"Go ");
    EXPECT_EQ(WithKeys(u"Go ~k~X"), u"Go ");
}

TEST_F(ScreenMessages, ComparesTextsUpToALimit) {
    struct Case {
        const TextChar* a;
        const TextChar* b;
        size_t n;
        bool equal;
    };
    // A limit of 256 lets the terminator decide, 3 ignores the differing fourth letter, and 0
    // makes any two texts equal. Null counts as an empty text.
    for (const Case& c : {Case{u"abc", u"abc", 256, true}, Case{u"abc", u"abd", 256, false},
                          Case{u"abc", u"abcd", 256, false}, Case{u"abcx", u"abcy", 3, true}, Case{u"", u"", 256, true},
                          Case{u"a", u"b", 0, true}, Case{nullptr, u"", 4, true}}) {
        EXPECT_EQ(Messages::StringsEqual(c.a, c.b, c.n), c.equal) << TextString::ToAscii(c.a) << c.n;
    }
}

TEST_F(ScreenMessages, ShowsBriefsInTurnEachForItsOwnTimeAndListsThem) {
    const TextChar* first = u"first";
    const TextChar* second = u"second";
    const TextChar* third = u"third";
    // The queue keeps the pointer and not a copy, so a text must live as long as its entry.
    Messages::AddMessage(first, 1000, 0);
    Messages::AddMessage(second, 2000, 0);
    Messages::AddMessage(third, 500, 0);

    // A brief goes only once its time is exceeded. The first starts at 1000 and still stands at
    // 2000; the second starts at 2001, when it comes up, and lasts through 4001.
    ProcessAt(2000);
    EXPECT_EQ(Messages::briefs[0].text, first);
    ProcessAt(2001);
    EXPECT_EQ(Messages::briefs[0].text, second);
    ProcessAt(4001);
    EXPECT_EQ(Messages::briefs[0].text, second);
    ProcessAt(4002);
    EXPECT_EQ(Messages::briefs[0].text, third);

    // While the screen fades, no time passes for the head.
    gCamera.m_fadeAlpha = 128.0f;
    // Processing during the fade moves the start of the third brief to 9000, so its 500 run
    // through 9500 instead of ending at 4502.
    ProcessAt(9000);
    gCamera.m_fadeAlpha = 0.0f;
    ProcessAt(9500);
    EXPECT_EQ(Messages::briefs[0].text, third);
    ProcessAt(9501);
    EXPECT_EQ(Messages::briefs[0].text, nullptr);

    // The newest brief comes first, and each is listed when it becomes the head.
    EXPECT_EQ(Messages::previousBriefs[0].text, third);
    EXPECT_EQ(Messages::previousBriefs[1].text, second);
    EXPECT_EQ(Messages::previousBriefs[2].text, first);
    EXPECT_EQ(Messages::previousBriefs[3].text, nullptr);
}

TEST_F(ScreenMessages, ClearingARepeatedHeadListsEachBriefThatComesUp) {
    // Two arrays give equal characters at different addresses. Clearing compares characters and
    // removes both, while the list of previous briefs keeps both because their pointers differ.
    const TextChar firstCopy[] = u"same";
    const TextChar secondCopy[] = u"same";
    const TextChar* other = u"other";
    Messages::AddMessage(firstCopy, 1000, 0);
    Messages::AddMessage(secondCopy, 1000, 0);
    Messages::AddMessage(other, 1000, 0);

    Messages::ClearThisPrint(u"same");
    EXPECT_EQ(Messages::briefs[0].text, other);
    EXPECT_EQ(Messages::briefs[1].text, nullptr);
    EXPECT_EQ(Messages::previousBriefs[0].text, other);
    EXPECT_EQ(Messages::previousBriefs[1].text, secondCopy);
    EXPECT_EQ(Messages::previousBriefs[2].text, firstCopy);
}

TEST_F(ScreenMessages, HandsTheHudTheHeadsWithTheirNumbersStringsAndControls) {
    // Unused places in the list of six numbers hold -1.
    Messages::AddMessageWithNumber(u"Hit ~1~ of ~1~ with ~k~X~ATTK~", 1000, 0, {2, 5, -1, -1, -1, -1});
    Messages::AddBigMessageWithNumber(u"~1~ left", 1000, 3, {4, -1, -1, -1, -1, -1});
    Messages::Display();
    EXPECT_EQ(std::u16string(CHudRenderer::briefText.data()), u"Hit 2 of 5 with \u00E1 to attack");
    EXPECT_EQ(std::u16string(CHudRenderer::bigText[3].data()), u"4 left");
    // A style with nothing queued gets an empty text.
    EXPECT_EQ(CHudRenderer::bigText[0][0], 0);
}

TEST_F(ScreenMessages, PutsANextBriefBehindTheHeadAndLosesTheLastOfAFullQueue) {
    // Eight briefs fill the queue, so the ninth is dropped. The insertion behind the head then
    // moves "1" to "6" back by one place and pushes "7" out.
    const std::u16string texts[] = {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7"};
    for (const std::u16string& text : texts) {
        Messages::AddMessage(text.c_str(), 100, 0);
    }
    Messages::AddMessage(u"dropped", 100, 0);
    Messages::AddMessageNext(u"next", 100, 0);
    EXPECT_EQ(std::u16string(Messages::briefs[0].text), u"0");
    EXPECT_EQ(std::u16string(Messages::briefs[1].text), u"next");
    EXPECT_EQ(std::u16string(Messages::briefs[2].text), u"1");
    EXPECT_EQ(std::u16string(Messages::briefs[7].text), u"6");
}

TEST_F(ScreenMessages, KeepsOnePreviousBriefForATextAndStringWithItsLatestNumbers) {
    const TextChar* text = u"~1~ to go";
    Messages::AddToPreviousBriefs(text, {1, -1, -1, -1, -1, -1}, nullptr);
    Messages::AddToPreviousBriefs(u"other", kNoMessageNumbers, nullptr);
    // The same text pointer with the same string replaces its older entry and moves to the front,
    // so "other" slips to second place.
    Messages::AddToPreviousBriefs(text, {2, -1, -1, -1, -1, -1}, nullptr);
    EXPECT_EQ(Messages::previousBriefs[0].text, text);
    EXPECT_EQ(Messages::previousBriefs[0].numbers[0], 2);
    EXPECT_EQ(std::u16string(Messages::previousBriefs[1].text), u"other");
    EXPECT_EQ(Messages::previousBriefs[2].text, nullptr);
}

TEST_F(ScreenMessages, KeepsTheLast32HelpTextsOnce) {
    // The letters run from 'A' to 'a', which is 'A' + 32. The 33rd text pushes out "help A" and
    // leaves "help B" as the oldest. Each string dies with its statement, so the history has to
    // copy it.
    for (int i = 0; i < 33; ++i) {
        Messages::AddToHelpHistory(std::u16string(u"help ").append(1, static_cast<char16_t>(u'A' + i)).c_str());
    }
    // A text already listed is ignored and does not move to the front, and an empty one is not
    // listed at all.
    Messages::AddToHelpHistory(u"help Z");
    Messages::AddToHelpHistory(u"");
    EXPECT_EQ(Messages::helpHistoryCount, 32);
    EXPECT_EQ(std::u16string(Messages::helpHistory[0].data()), u"help a");
    EXPECT_EQ(std::u16string(Messages::helpHistory[31].data()), u"help B");

    // A new level starts the history afresh in the same buffers.
    Messages::Init();
    Messages::AddToHelpHistory(u"help B");
    EXPECT_EQ(Messages::helpHistoryCount, 1);
    EXPECT_EQ(Messages::helpHistory[1][0], 0);
}

TEST_F(ScreenMessages, IgnoresUnknownStylesAndLetsTheFailureClearTheTitle) {
    // Styles 8 and -1 both lie outside the table and must not reach any queue.
    Messages::AddBigMessage(u"nine", 1000, 8);
    Messages::AddBigMessageQ(u"minus", 1000, -1);
    for (const auto& queue : Messages::bigMessages) {
        EXPECT_EQ(queue[0].text, nullptr);
    }

    CHudRenderer::SetBigMessageText(u"Well done", 0);
    CHudRenderer::SetBigMessageText(u"Wasted", 2);
    // A value above zero marks the title as running; the failure must reset this as well as the
    // text.
    CHudRenderer::bigRun[0] = 1.0f;
    // Written in capitals, unlike the fixture's M_FAIL entry, and still expected to clear the
    // texts in slots 0 and 2.
    Messages::AddBigMessage(u"MISSION FAILED", 5000, 0);
    EXPECT_FALSE(CHudRenderer::IsBigMessageShowing(0));
    EXPECT_FALSE(CHudRenderer::IsBigMessageShowing(2));
    EXPECT_EQ(CHudRenderer::bigRun[0], 0.0f);
}

TEST_F(ScreenMessages, EndsThePlayersFateWhenItsQueueEmpties) {
    CHudRenderer::SetBigMessageText(u"Wasted", 2);
    CHudRenderer::bigRun[2] = 1.0f;
    // While slot 2 runs, another text is refused, but an empty one ends it.
    CHudRenderer::SetBigMessageText(u"Other", 2);
    EXPECT_EQ(std::u16string(CHudRenderer::bigText[2].data()), u"Wasted");
    CHudRenderer::SetBigMessageText(u"", 2);
    EXPECT_FALSE(CHudRenderer::IsBigMessageShowing(2));

    // A running title keeps its text whatever its queue hands over; its own timing ends it.
    CHudRenderer::SetBigMessageText(u"Title", 0);
    CHudRenderer::bigRun[0] = 1.0f;
    CHudRenderer::SetBigMessageText(u"", 0);
    EXPECT_TRUE(CHudRenderer::IsBigMessageShowing(0));
}

TEST_F(ScreenMessages, LeavesAnActiveHelpBoxAloneForTheSameText) {
    CHudRenderer::SetHelpMessage(u"Use ~k~X~ATTK~", false, false);
    EXPECT_EQ(std::u16string(CHudRenderer::helpText.data()), u"Use \u00E1 to attack");
    // The box is put into its shown state by hand, with the expanded text as the one on display.
    // The odd timer value would reveal a restart.
    CHudRenderer::helpState = HelpBoxState::Shown;
    CHudRenderer::helpTextShown = CHudRenderer::helpText;
    CHudRenderer::helpTimer = 1234;
    CHudRenderer::SetHelpMessage(u"Use ~k~X~ATTK~", false, false);
    EXPECT_EQ(CHudRenderer::helpState, HelpBoxState::Shown);
    EXPECT_EQ(CHudRenderer::helpTimer, 1234);
    EXPECT_EQ(Messages::helpHistoryCount, 1);

    // With the first flag set, a new text replaces the old one and resets the box, but does not
    // enter the help history.
    CHudRenderer::SetHelpMessage(u"Something else", true, false);
    EXPECT_EQ(CHudRenderer::helpState, HelpBoxState::Off);
    EXPECT_EQ(std::u16string(CHudRenderer::helpText.data()), u"Something else");
    EXPECT_EQ(Messages::helpHistoryCount, 1);
}

} // namespace
