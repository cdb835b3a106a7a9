/*
 * Checks how ParseReplay turns a text of timed input lines into a map from frame number to the
 * events and screenshots of that frame. The first test covers the accepted forms, with mixed line
 * ends, tabs, blank lines and comments. The second feeds one bad line at a time and compares the
 * logged message word for word, so a change in wording or in the list of commands has to be made
 * here too.
 */
#include "desktop/Replay.h"

#include "support/LogCapture.h"

#include <gmock/gmock.h>

namespace Desktop {
namespace {

TEST(Replay, EventsAreSortedIntoTheirFrames) {
    const auto replay = ParseReplay("# A comment\r\n"
                                    "\n"
                                    "0\ttouch 3 move 0.5 1\n"
                                    "90  stick right 0.25 -1 # Look up\r\n"
                                    "90 button dpad-left down\n"
                                    "200 text room #12 \n"
                                    "200 screenshot my street.png # The last line has no end",
                                    "test");
    ASSERT_TRUE(replay);
    // Seven lines of text give three frames, as lines with the same number share an entry and
    // comments and blank lines make none.
    ASSERT_EQ(replay->size(), 3);

    // The line for frame 0 is found under 1, while 90 and 200 keep their numbers.
    const auto& touch = std::get<TouchEvent>(replay->at(1).events.at(0));
    EXPECT_EQ(std::tuple(touch.finger, touch.phase, touch.x, touch.y), std::tuple(3, TouchPhase::Moved, 0.5f, 1.0f));
    // One stick line becomes two axis events, x before y, so the button from the following line is
    // third.
    const std::vector<InputEvent>& events = replay->at(90).events;
    EXPECT_EQ(std::get<AxisEvent>(events.at(0)).value, 0.25f);
    EXPECT_EQ(std::get<AxisEvent>(events.at(1)).axis, Axis::RightY);
    EXPECT_EQ(std::get<ButtonEvent>(events.at(2)).button, Button::DPadLeft);
    // The "#" stays because a digit follows it; the comments in this text have a space after
    // theirs. The blank at the end of the line is dropped.
    EXPECT_EQ(std::get<TextEvent>(replay->at(200).events.at(0)).text, "room #12");
    // A file name may contain spaces: it runs up to the comment.
    EXPECT_THAT(replay->at(200).screenshots, testing::ElementsAre("my street.png"));
}

TEST(Replay, BadLineIsNamedWithItsNumberAndItsFault) {
    // Each pair holds the faulty line and the fault to be logged. Frame numbers may repeat but not
    // go back, and the good line before uses frame 4, hence "4 or later". Control bytes, bytes
    // outside ASCII, quotes and backslashes are expected in escaped form, so that the message
    // stays readable on one line.
    const std::pair<std::string, std::string> cases[] = {
        {"soon button a down", "found \"soon\", expected a frame number of 4 or later"},
        {"-1 button a down", "found \"-1\", expected a frame number of 4 or later"},
        {"3 button a down", "found \"3\", expected a frame number of 4 or later"},
        {"5 a\x1b]0;\x9b\xff\"\\ b",
         "found \"a\\x1b]0;\\x9b\\xff\\\"\\\\\", expected one of touch, stick, trigger, button, "
         "text, screenshot"},
        {"5 \x1b[31mred", "found \"\\x1b[31mred\", expected one of touch, stick, trigger, button, text, screenshot"},
        {"5 jump", "found \"jump\", expected one of touch, stick, trigger, button, text, screenshot"},
        {"5 button a", "found nothing, expected one of down, up"},
        {"5 button a down now", "found \"now\", expected the end of the line"},
        {"5 touch 0 down 640 0.5", "found \"640\", expected a number from 0 to 1"},
        {"5 stick left nan 0", "found \"nan\", expected a number from -1 to 1"},
        {"5 trigger left 1x", "found \"1x\", expected a number from 0 to 1"},
        {"5 screenshot # None", "found nothing, expected a file name"},
    };
    for (const auto& [line, fault] : cases) {
        LogCapture log;
        // The tested line is the fourth, as the blank second line counts too. The line after it is
        // also bad, yet a single message is expected: parsing stops at the first fault.
        EXPECT_FALSE(ParseReplay("1 button a up\n\n4 button a down\n" + line + "\nbad too\n", "run.replay"));
        EXPECT_THAT(log.lines, testing::ElementsAre("run.replay:4: " + fault));
    }
}

} // namespace
} // namespace Desktop
