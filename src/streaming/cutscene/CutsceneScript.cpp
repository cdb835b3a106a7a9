/*
 * Turns the text of a cutscene script into a CutsceneScript in one pass. A line that names a
 * section selects a reader from kSections, the lines after it are split into fields and handed to
 * that reader, and "end" goes back to looking for a section. The readers fill the same script
 * object through shared helpers that convert numbers, cut names and keep the list limits. Bad
 * lines are dropped without a report.
 */
#include "streaming/cutscene/CutsceneScript.h"

#include "base/StringUtil.h"

#include <algorithm>
#include <span>

namespace {

constexpr size_t kMaxLineLength = 1023;
constexpr size_t kNumEffectFields = 11;

using Fields = std::span<const std::string_view>;

std::string CutName(std::string_view name) {
    return std::string(name.substr(0, CutsceneScript::kMaxNameLength));
}

// A full list drops the entry silently, so the earliest lines of a script win.
template <typename Entry>
void Append(std::vector<Entry>& list, size_t limit, Entry entry) {
    if (list.size() < limit) {
        list.push_back(std::move(entry));
    }
}

/// The first `Count` fields as numbers, when they all are.
template <size_t Count, typename Number>
std::optional<std::array<Number, Count>> ReadNumbers(Fields fields, std::optional<Number> (*parse)(std::string_view)) {
    std::array<Number, Count> numbers{};
    for (size_t i = 0; i < Count; ++i) {
        // A missing field counts as a failed parse, so a short line gives nullopt rather than
        // zeros. Fields beyond Count are ignored.
        const std::optional<Number> number = i < fields.size() ? parse(fields[i]) : std::nullopt;
        if (!number) {
            return std::nullopt;
        }
        numbers[i] = *number;
    }
    return numbers;
}

std::optional<CVector> ReadPoint(Fields fields) {
    const auto numbers = ReadNumbers<3>(fields, ParseFloat);
    return numbers ? std::optional(CVector((*numbers)[0], (*numbers)[1], (*numbers)[2], 1.0f)) : std::nullopt;
}

void ReadInfo(CutsceneScript& script, Fields fields) {
    if (fields[0] == "offset") {
        // An incomplete or malformed offset keeps the origin read so far.
        script.origin = ReadPoint(fields.subspan(1)).value_or(script.origin);
    }
}

void ReadModel(CutsceneScript& script, Fields fields) {
    constexpr size_t kFirstAnimField = 2;
    // One line gives an entry for each animation: fields "0, Bob, Walk, Run" become {bob, walk,
    // false} and {bob, run, true}. The first field is unused, a line without an animation adds
    // nothing, and the limit of 50 counts entries, not lines.
    for (size_t i = kFirstAnimField; i < fields.size(); ++i) {
        Append(script.models, CutsceneScript::kMaxModels,
               {ToLower(CutName(fields[1])), ToLower(CutName(fields[i])), i > kFirstAnimField});
    }
}

void ReadSubtitle(CutsceneScript& script, Fields fields) {
    if (const auto times = ReadNumbers<2>(fields, ParseInt); times && fields.size() > 2) {
        Append(script.subtitles, CutsceneScript::kMaxSubtitles,
               {(*times)[0], (*times)[1], ToUpper(fields[2].substr(0, CutsceneScript::kMaxKeyLength))});
    }
}

void ReadUncompress(CutsceneScript& script, Fields fields) {
    script.AddUncompress(fields[0]);
}

void ReadAttachment(CutsceneScript& script, Fields fields) {
    if (const auto numbers = ReadNumbers<3>(fields, ParseInt)) {
        Append(script.attachments, CutsceneScript::kMaxAttachments, {(*numbers)[0], (*numbers)[1], (*numbers)[2]});
    }
}

void ReadRemoval(CutsceneScript& script, Fields fields) {
    if (const std::optional<CVector> point = ReadPoint(fields); point && fields.size() > 3) {
        Append(script.removals, CutsceneScript::kMaxRemovals, {*point, CutName(fields[3])});
    }
}

// The 11 fields are a name at 0, integers at 1 to 3, a second name at 4 and floats at 5 to 10. One
// bad number drops the whole effect.
void ReadEffect(CutsceneScript& script, Fields fields) {
    if (fields.size() < kNumEffectFields) {
        return;
    }
    const auto integers = ReadNumbers<3>(fields.subspan(1), ParseInt);
    const auto numbers = ReadNumbers<6>(fields.subspan(5), ParseFloat);
    if (integers && numbers) {
        Append(script.effects, CutsceneScript::kMaxEffects,
               {CutName(fields[0]), *integers, CutName(fields[4]), *numbers});
    }
}

void ReadColours(CutsceneScript& script, Fields fields) {
    const int32_t number = ParseInt(fields[0]).value_or(0);
    // The first non-zero number is kept and later ones are ignored. The script counts from 1 and
    // the stored row from 0, so 5 becomes 4; a negative number becomes -1.
    if (number != 0 && !script.colourOverride) {
        script.colourOverride = std::max(number, 0) - 1;
    }
}

struct Section {
    std::string_view name;
    // Gets at least one field, which readers rely on when they use fields[0] unchecked.
    void (*readLine)(CutsceneScript& script, Fields fields);
};

constexpr Section kSections[] = {
    {"info", ReadInfo},         {"model", ReadModel},    {"text", ReadSubtitle},  {"uncompress", ReadUncompress},
    {"attach", ReadAttachment}, {"remove", ReadRemoval}, {"peffect", ReadEffect}, {"extracol", ReadColours},
};

const Section* FindSection(std::string_view name) {
    const auto* found = std::find_if(std::begin(kSections), std::end(kSections),
                                     [name](const Section& section) { return section.name == name; });
    return found != std::end(kSections) ? found : nullptr;
}

} // namespace

void CutsceneScript::AddUncompress(std::string_view animName) {
    Append(uncompress, kMaxModels, CutName(animName));
}

CutsceneScript ParseCutsceneScript(std::string_view text) {
    CutsceneScript script;
    const Section* section = nullptr;
    text = text.substr(0, text.find('\0'));
    while (!text.empty()) {
        // Without a line break the search gives npos, and the minimum makes the rest of the text
        // the last line. A "\r\n" pair yields an extra empty line, which changes nothing.
        const size_t length = std::min(text.find_first_of("\r\n"), text.size());
        const std::string_view line = Trim(text.substr(0, std::min(length, kMaxLineLength)));
        // Steps by the full length, not the cut one, so the tail of an overlong line is lost
        // instead of being read as a new line.
        text.remove_prefix(std::min(length + 1, text.size()));

        // The whole line must equal a section name, case included. After an unknown name section
        // stays null, so the lines below it are tried as names too.
        if (section == nullptr) {
            section = FindSection(line);
        } else if (line == "end") {
            section = nullptr;
        } else if (const std::vector<std::string_view> fields = SplitFields(line); !fields.empty()) {
            section->readLine(script, fields);
        }
    }
    return script;
}
