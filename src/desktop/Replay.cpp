#include "desktop/Replay.h"

#include <algorithm>
#include <charconv>

#include "base/Log.h"
#include "base/StringUtil.h"
#include "platform/File.h"

namespace Desktop {
namespace {

// The carriage return is among them, so files with Windows line ends parse the same.
constexpr std::string_view kBlanks = " \t\r";

/// Only the blanks part words: any other byte, a control byte too, belongs to a word and is quoted with it.
std::string_view TrimBlanks(std::string_view text) {
    const size_t start = text.find_first_not_of(kBlanks);
    return start == std::string_view::npos ? std::string_view()
                                           : text.substr(start, text.find_last_not_of(kBlanks) - start + 1);
}

// A word of the script and what it stands for. ReadChoice searches a table of these in order and
// lists its names in a fault.
template <typename T>
struct Named {
    std::string_view name;
    T value = {};
};

// Holds stick and trigger together so that one table of "left" and "right" serves both events.
struct Side {
    Axis stickX = Axis::LeftX;
    Axis stickY = Axis::LeftY;
    Axis trigger = Axis::LeftTrigger;
};

constexpr Named<TouchPhase> kPhases[] = {
    {"down", TouchPhase::Began}, {"move", TouchPhase::Moved}, {"up", TouchPhase::Ended}};
constexpr Named<bool> kDirections[] = {{"down", true}, {"up", false}};
constexpr Named<Side> kSides[] = {
    {"left", {Axis::LeftX, Axis::LeftY, Axis::LeftTrigger}},
    {"right", {Axis::RightX, Axis::RightY, Axis::RightTrigger}},
};
constexpr Named<Button> kButtons[] = {
    {"a", Button::A},
    {"b", Button::B},
    {"x", Button::X},
    {"y", Button::Y},
    {"pause", Button::Pause},
    {"left-shoulder", Button::LeftShoulder},
    {"right-shoulder", Button::RightShoulder},
    {"dpad-up", Button::DPadUp},
    {"dpad-down", Button::DPadDown},
    {"dpad-left", Button::DPadLeft},
    {"dpad-right", Button::DPadRight},
};

/// Takes a line apart from left to right. The first fault is kept, and makes what is read afterwards
/// meaningless.
class LineReader {
public:
    explicit LineReader(std::string_view line) : rest(TrimBlanks(line)) {}

    bool AtEnd() const { return rest.empty() || rest.front() == '#'; }
    const std::string& GetFault() const { return fault; }

    template <typename T>
    T ReadNumber(T lowest, T highest, std::string_view expected) {
        const std::string_view word = ReadWord();
        const char* end = word.data() + word.size();
        T value = {};
        const std::from_chars_result result = std::from_chars(word.data(), end, value);
        // The whole word must be used up: "12x" stops at the x and is refused. The range test is
        // written as a negation so that "nan", for which every comparison is false, fails too.
        if (result.ec != std::errc() || result.ptr != end || !(value >= lowest && value <= highest)) {
            Reject(word, expected);
        }
        return value;
    }

    template <typename T, size_t Count>
    T ReadChoice(const Named<T> (&choices)[Count]) {
        const std::string_view word = ReadWord();
        std::string expected;
        for (const Named<T>& choice : choices) {
            if (choice.name == word) {
                return choice.value;
            }
            expected.append(expected.empty() ? "one of " : ", ").append(choice.name);
        }
        Reject(word, expected);
        // Lets the caller carry on after a fault. For the event table this is a real function, so
        // calling the result is valid even then.
        return choices[0].value;
    }

    /// Everything that is left, up to a comment when there may be one.
    std::string ReadRest(bool endsAtComment, std::string_view expected) {
        // Typed text keeps a '#', so "text # hi" types "# hi", while a screenshot's name stops
        // there. Blanks inside either are kept.
        const std::string_view text = TrimBlanks(rest.substr(0, endsAtComment ? rest.find('#') : rest.size()));
        rest = {};
        if (text.empty()) {
            Reject(text, expected);
        }
        return std::string(text);
    }

    void ExpectEnd() {
        if (!AtEnd()) {
            Reject(ReadWord(), "the end of the line");
        }
    }

private:
    std::string_view ReadWord() {
        // Neither search finding anything gives the maximum size, and the word is then all that is
        // left. As the rest never starts with a blank, an empty word means the end of the line or
        // a comment.
        const std::string_view word = rest.substr(0, std::min(rest.find_first_of(kBlanks), rest.find('#')));
        rest = TrimBlanks(rest.substr(word.size()));
        return word;
    }

    void Reject(std::string_view word, std::string_view expected) {
        // Later faults may merely follow from the first, so they are ignored.
        if (fault.empty()) {
            const std::string found = word.empty() ? "nothing" : QuoteForLog(word);
            fault = "found " + found + ", expected " + std::string(expected);
        }
    }

    std::string_view rest;
    std::string fault;
};

float ReadFraction(LineReader& line) {
    return line.ReadNumber(0.0f, 1.0f, "a number from 0 to 1");
}

void ReadTouch(LineReader& line, ReplayFrame& frame) {
    TouchEvent touch;
    touch.finger = line.ReadNumber<int64_t>(0, INT64_MAX, "a finger number");
    touch.phase = line.ReadChoice(kPhases);
    touch.x = ReadFraction(line);
    touch.y = ReadFraction(line);
    frame.events.emplace_back(touch);
}

void ReadStick(LineReader& line, ReplayFrame& frame) {
    const Side side = line.ReadChoice(kSides);
    // One line gives two events, X before Y: "stick left 0 -1" sets LeftX to 0 and LeftY to -1.
    for (const Axis axis : {side.stickX, side.stickY}) {
        frame.events.emplace_back(AxisEvent{axis, line.ReadNumber(-1.0f, 1.0f, "a number from -1 to 1")});
    }
}

void ReadTrigger(LineReader& line, ReplayFrame& frame) {
    frame.events.emplace_back(AxisEvent{line.ReadChoice(kSides).trigger, ReadFraction(line)});
}

void ReadButton(LineReader& line, ReplayFrame& frame) {
    // Braces guarantee evaluation from left to right, so the button's name is read before its
    // direction. Parentheses would not.
    frame.events.emplace_back(ButtonEvent{line.ReadChoice(kButtons), line.ReadChoice(kDirections)});
}

void ReadText(LineReader& line, ReplayFrame& frame) {
    frame.events.emplace_back(TextEvent{line.ReadRest(false, "some text")});
}

void ReadScreenshot(LineReader& line, ReplayFrame& frame) {
    frame.screenshots.push_back(line.ReadRest(true, "a file name"));
}

// A new event needs its reader here. The first entry is also what an unknown name falls back on.
constexpr Named<void (*)(LineReader&, ReplayFrame&)> kEventReaders[] = {
    {"touch", ReadTouch},   {"stick", ReadStick}, {"trigger", ReadTrigger},
    {"button", ReadButton}, {"text", ReadText},   {"screenshot", ReadScreenshot},
};

/// A file whose frames go back is most likely two files run together, or lines moved by mistake.
void ReadLine(LineReader& line, Replay& replay, uint64_t& lastFrame) {
    const std::string expected =
        lastFrame == 0 ? "a frame number" : "a frame number of " + std::to_string(lastFrame) + " or later";
    // The last number is the lower limit: after 12, another 12 is accepted and adds to the same
    // frame, while 9 is refused.
    lastFrame = line.ReadNumber<uint64_t>(lastFrame, UINT64_MAX, expected);
    // Whatever is due before the first frame happens in it.
    line.ReadChoice(kEventReaders)(line, replay[std::max<uint64_t>(lastFrame, 1)]);
    line.ExpectEnd();
}

} // namespace

std::optional<Replay> ParseReplay(std::string_view text, const std::string& fileName) {
    Replay replay;
    uint64_t lastFrame = 0;
    for (size_t lineNumber = 1; !text.empty(); ++lineNumber) {
        const size_t length = std::min(text.find('\n'), text.size());
        LineReader line(text.substr(0, length));
        // Drops the line and its newline, if it has one: "ab\ncd" loses three characters, then
        // two. The minimum keeps a last line without a newline from running past the end.
        text.remove_prefix(std::min(length + 1, text.size()));
        // Blank lines and pure comments are skipped but still counted, so logged numbers match the
        // file.
        if (!line.AtEnd()) {
            ReadLine(line, replay, lastFrame);
        }
        if (!line.GetFault().empty()) {
            LogError("%s:%zu: %s", fileName.c_str(), lineNumber, line.GetFault().c_str());
            return std::nullopt;
        }
    }
    return replay;
}

std::optional<Replay> LoadReplay(const std::string& path) {
    const FilePtr file = Platform::File::Open(path, Platform::FileMode::Read);
    const auto bytes = file ? ReadToEnd(*file) : std::nullopt;
    if (!bytes) {
        LogError("%s: the replay cannot be read", path.c_str());
        return std::nullopt;
    }
    return ParseReplay(std::string(bytes->begin(), bytes->end()), path);
}

} // namespace Desktop
