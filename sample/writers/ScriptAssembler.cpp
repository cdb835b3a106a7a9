/*
 * Turns script text into the bytes of a script file in several passes over one list of lines.
 * Reading flattens the includes first; then constants, mission names and globals are declared, so
 * that code can use them ahead of their own lines. The next pass appends each command's code to
 * the part being assembled and leaves a four-byte gap wherever a label is named. The gaps are
 * filled once the code and the tables have their final sizes, and only then is the file laid out.
 * Faults travel as exceptions that gain their file and line on the way.
 */
#include "sample/writers/ScriptAssembler.h"

#include "sample/writers/ScriptWriter.h"
#include "script/CommandTable.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>
#include <stdexcept>
#include <variant>

namespace sample {
namespace {

using namespace ScriptFormat;

// Stops a file that includes itself, directly or through others, with a fault instead of endless
// recursion.
constexpr int kMaxIncludeDepth = 16;
constexpr uint16_t kNopCommand = 0;
// Below any mission's number, so it can share a field with them; missions count from 0.
constexpr int kMainPart = -1;

using Words = std::span<const std::string>;
using Number = std::variant<int32_t, float>;

struct Line {
    std::string place; ///< "file:line"
    std::vector<std::string> words;
};

struct Label {
    int mission = kMainPart;
    size_t offset = 0; ///< Within that mission, or within the main code.
};

// A gap in the code that waits for a label's offset. The pointer stays valid because `lines` no
// longer changes once reading is done.
struct LabelUse {
    const Line* line = nullptr;
    std::string name;
    Label at;
};

[[noreturn]] void Fail(const std::string& fault) {
    throw std::runtime_error(fault);
}

/// Runs a step, and puts the line's place in front of its fault.
template <class Step>
void AtLine(const Line& line, Step step) {
    try {
        step();
    } catch (const std::exception& fault) {
        Fail(line.place + ": " + fault.what());
    }
}

std::string Unquote(const std::string& word) {
    if (word.size() < 2 || word.front() != '"' || word.back() != '"') {
        Fail("expected a text in quotes, not " + word);
    }
    return word.substr(1, word.size() - 2);
}

template <class T>
std::optional<Number> ParseWhole(std::string_view word) {
    T value{};
    const auto [end, error] = std::from_chars(word.begin(), word.end(), value);
    // The number must fill the whole word, so "12x" gives nothing, and so does a value too large
    // for the type.
    return error == std::errc() && end == word.end() ? std::optional<Number>(value) : std::nullopt;
}

/// "name[inner]" as its two parts; the second is empty without brackets.
std::pair<std::string, std::string> SplitIndex(const std::string& word) {
    const size_t open = word.find('[');
    if (open == std::string::npos || word.back() != ']') {
        return {word, ""};
    }
    // For "sums[3]" the bracket is at 4 and the size is 7, so the inner part is the 1 character
    // from 5 on.
    return {word.substr(0, open), word.substr(open + 1, word.size() - open - 2)};
}

// Lines that earlier passes have dealt with. The code pass must skip them, or it would look their
// first words up as commands.
bool IsDeclaration(const std::string& word) {
    return word == "const" || word == "global" || word == "saved" || word == "missionglobal";
}

// A value list may be empty, so only the operands before it are required. A call needs at least
// its label, which is what lets `WriteCall` read its first word unchecked. Both take whatever
// remains, so kinds of a label and a value list accept "blinker 3 0.5" as well as "blinker" alone.
bool TakesOperands(const ScriptCommand& command, size_t count) {
    const std::span<const OperandKind> kinds = command.operands;
    if (!kinds.empty() && kinds.back() == OperandKind::ValueList) {
        return count >= kinds.size() - 1;
    }
    return !kinds.empty() && kinds.back() == OperandKind::Call ? count >= kinds.size() : count == kinds.size();
}

class Assembler {
public:
    explicit Assembler(const ScriptSources& sources) : sources(sources) {}

    AssembledScript Run(const std::string& mainFile);

private:
    void ReadLines(const std::string& file, int depth);
    template <class Step>
    void ForEachLine(Step step);

    // Names.
    void CheckNewName(const std::string& name) const;
    void DeclareConstant(const std::string& name, Number value);
    void DeclareConstants(Words words);
    void DeclareGlobals(Words names, bool saved);
    void DeclareLocals(Words names);
    std::pair<std::string, int> ReadNameAndLength(const std::string& word) const;
    std::optional<Number> FindNumber(const std::string& word) const;
    std::optional<int32_t> FindInt(const std::string& word) const;
    std::optional<ScriptVariable> FindVariable(const std::string& word) const;
    int32_t FindModel(const std::string& name, bool named);

    // Code.
    ByteWriter& CodeOf(int part) { return part == kMainPart ? script.mainCode : script.missions[part]; }
    ByteWriter& Code() { return CodeOf(mission); }
    void AssembleLine(Words words);
    void PlaceLabel(const std::string& name);
    void WriteCommand(Words words);
    void WriteOperand(OperandKind kind, const std::string& word);
    void WriteValue(OperandKind kind, const std::string& word);
    void WriteCall(Words words);
    void PatchLabel(const LabelUse& use, uint32_t mainCodeOffset);

    // Not owned: the sources must outlive the assembler, which lives for a single call of
    // `AssembleScript`.
    const ScriptSources& sources;
    std::vector<Line> lines;
    const Line* currentLine = nullptr;
    ScriptFileContents script;
    int mission = kMainPart; ///< The one being assembled.
    // Counts the mission lines met in the code pass. They come in the order in which
    // `DeclareConstants` numbered them, so the count picks the matching entry of
    // `script.missions`.
    int missionsBegun = 0;

    std::map<std::string, Number> constants;
    // The timers sit among the globals so that they are known in every part and their names cannot
    // be declared again.
    std::map<std::string, ScriptVariable> globals = {{"timerA", {ScriptVariable::Kind::TimerA}},
                                                     {"timerB", {ScriptVariable::Kind::TimerB}}};
    std::map<std::string, ScriptVariable> locals;
    int numLocals = 0;
    std::map<std::string, Label> labels;
    std::vector<LabelUse> labelUses;
};

AssembledScript Assembler::Run(const std::string& mainFile) {
    ReadLines(mainFile, 0);
    // Constants go before globals because an array's length may be one. A constant whose value is
    // another constant still needs that one on an earlier line, since this pass runs in file
    // order.
    ForEachLine([&](Words words) { DeclareConstants(words); });
    ForEachLine([&](Words words) {
        if (words[0] == "global" || words[0] == "saved") {
            DeclareGlobals(words.subspan(1), words[0] == "saved");
        }
    });
    const int numCommonGlobals = script.numGlobals;
    // A pass of its own gives the mission globals the highest numbers, wherever their lines stand.
    // The file stores just two counts, so they must form one run at the end.
    ForEachLine([&](Words words) {
        if (words[0] == "missionglobal") {
            DeclareGlobals(words.subspan(1), false);
        }
    });
    script.numMissionGlobals = script.numGlobals - numCommonGlobals;

    ForEachLine([&](Words words) { AssembleLine(words); });
    // Taken only now, because naming a model during the code pass lengthens a table that lies
    // ahead of the main code. Patching overwrites bytes in place and so leaves this offset valid.
    const uint32_t mainCodeOffset = script.GetMainCodeOffset();
    for (const LabelUse& use : labelUses) {
        AtLine(*use.line, [&] { PatchLabel(use, mainCodeOffset); });
    }

    AssembledScript result{script.Write(), {}};
    for (const auto& [name, variable] : globals) {
        // Leaves out the timers, which have no place among the globals' words. An array is listed
        // at its first element.
        if (variable.kind == ScriptVariable::Kind::Global) {
            result.globalOffsets[name] = variable.number * static_cast<int32_t>(kWordSize);
        }
    }
    return result;
}

void Assembler::ReadLines(const std::string& file, int depth) {
    std::istringstream text(sources.readFile(file));
    int number = 0;
    for (std::string raw; std::getline(text, raw);) {
        Line line{file + ":" + std::to_string(++number), {}};
        // Everything from '#' on is dropped, even within quotes, and the rest is split at white
        // space. A quoted text can therefore hold neither a space nor a '#'.
        std::istringstream words(raw.substr(0, raw.find('#')));
        for (std::string word; words >> word;) {
            line.words.push_back(word);
        }
        if (line.words.size() == 2 && line.words[0] == "include") {
            // The included lines land in `lines` right here, ahead of the rest of this file, so
            // order across files is that of the text. The include line itself is not kept.
            AtLine(line, [&] {
                if (depth == kMaxIncludeDepth) {
                    Fail("the includes nest too deeply");
                }
                ReadLines(Unquote(line.words[1]), depth + 1);
            });
        } else if (!line.words.empty()) {
            lines.push_back(std::move(line));
        }
    }
}

template <class Step>
void Assembler::ForEachLine(Step step) {
    for (const Line& line : lines) {
        currentLine = &line;
        AtLine(line, [&] { step(line.words); });
    }
}

void Assembler::CheckNewName(const std::string& name) const {
    const auto isNamePart = [](unsigned char character) { return std::isalnum(character) != 0 || character == '_'; };
    if (name.empty() || !std::all_of(name.begin(), name.end(), isNamePart) || (name[0] >= '0' && name[0] <= '9')) {
        Fail("'" + name + "' is not a name");
    }
    // Labels are placed during the code pass, so a clash between a label and a constant or global
    // comes to light at the label.
    if (constants.contains(name) || globals.contains(name) || locals.contains(name) || labels.contains(name)) {
        Fail("'" + name + "' is declared twice");
    }
}

void Assembler::DeclareConstant(const std::string& name, Number value) {
    CheckNewName(name);
    constants[name] = value;
}

void Assembler::DeclareConstants(Words words) {
    if (words[0] == "const") {
        const std::optional<Number> value = words.size() == 3 ? FindNumber(words[2]) : std::nullopt;
        if (!value) {
            Fail("a constant takes a name and a number");
        }
        DeclareConstant(words[1], *value);
    } else if (words[0] == "mission") {
        // A mission's name becomes a constant that holds its number: the first is 0, the next 1. A
        // line without exactly one name passes an empty one, which `CheckNewName` rejects. The
        // empty code is added at once, so every mission has its entry before the code pass starts.
        DeclareConstant(words.size() == 2 ? words[1] : "", static_cast<int32_t>(script.missions.size()));
        script.missions.emplace_back();
    }
}

std::pair<std::string, int> Assembler::ReadNameAndLength(const std::string& word) const {
    const auto [name, inner] = SplitIndex(word);
    CheckNewName(name);
    // Plain names and empty brackets both mean one element. A length that is not a whole number
    // becomes 0 and fails the range check; the upper bound is what the length byte of an indexed
    // operand can hold.
    const int length = inner.empty() ? 1 : FindInt(inner).value_or(0);
    if (length < 1 || length > UINT8_MAX) {
        Fail("an array has 1 to 255 elements");
    }
    return {name, length};
}

void Assembler::DeclareGlobals(Words names, bool saved) {
    for (const std::string& word : names) {
        const auto [name, length] = ReadNameAndLength(word);
        // With no globals yet, "cars[4] blip" gives cars the first four usable numbers and blip
        // the fifth, and leaves `numGlobals` at 5.
        const int first = static_cast<int>(kFirstUsableGlobal) + script.numGlobals;
        if (first + length > static_cast<int>(kNumAddressableGlobals)) {
            Fail("there are too many globals");
        }
        globals[name] = {ScriptVariable::Kind::Global, first, length};
        script.numGlobals += length;
        // Every element of a saved array is listed by itself, since the file's list of saved
        // globals has no lengths.
        for (int i = 0; saved && i < length; ++i) {
            script.savedGlobals.push_back(first + i);
        }
    }
}

// Replaces the earlier locals instead of adding to them, so numbering starts at 0 again and a name
// may return in a later list. An empty list, as at the start of a mission, forgets them all.
void Assembler::DeclareLocals(Words names) {
    locals.clear();
    numLocals = 0;
    for (const std::string& word : names) {
        const auto [name, length] = ReadNameAndLength(word);
        locals[name] = {ScriptVariable::Kind::Local, numLocals, length};
        numLocals += length;
    }
    if (numLocals > static_cast<int>(kNumAddressableLocals)) {
        Fail("there are too many locals");
    }
}

std::optional<Number> Assembler::FindNumber(const std::string& word) const {
    if (const auto constant = constants.find(word); constant != constants.end()) {
        return constant->second;
    }
    // A point in the word decides the type: "5" is whole and "5.0" is a float. An exponent without
    // a point, as in "1e3", is neither.
    return word.find('.') == std::string::npos ? ParseWhole<int32_t>(word) : ParseWhole<float>(word);
}

std::optional<int32_t> Assembler::FindInt(const std::string& word) const {
    const std::optional<Number> number = FindNumber(word);
    const int32_t* value = number ? std::get_if<int32_t>(&*number) : nullptr;
    return value != nullptr ? std::optional(*value) : std::nullopt;
}

// Gives nothing for an unknown name, so that callers can try other readings of the word, but
// throws when the name is known and its index is not usable.
std::optional<ScriptVariable> Assembler::FindVariable(const std::string& word) const {
    const auto [name, index] = SplitIndex(word);
    if (!locals.contains(name) && !globals.contains(name)) {
        return std::nullopt;
    }
    ScriptVariable variable = locals.contains(name) ? locals.at(name) : globals.at(name);
    if (locals.contains(index)) {
        // The element is chosen at run time, so `number` stays at the array's start and the
        // local's number goes along.
        variable.indexLocal = locals.at(index).number;
    } else if (!index.empty()) {
        const int element = FindInt(index).value_or(-1);
        if (element < 0 || element >= variable.length) {
            Fail("the index of " + word + " is neither a local nor a number within the array");
        }
        // A fixed index needs no array operand: if cars starts at 10, "cars[2]" is simply variable
        // 12.
        variable.number += element;
    }
    return variable;
}

// Without `named`, the model's number comes straight from the sources. With it, the name gets a
// slot in the script's own table and the result is that slot, negated. A name used again shares
// its slot.
int32_t Assembler::FindModel(const std::string& name, bool named) {
    if (!named) {
        if (!sources.findModel) {
            Fail("this command takes no named model");
        }
        return sources.findModel(name);
    }
    if (name.size() > kModelNameSize) {
        Fail("the model name '" + name + "' is too long");
    }
    if (sources.findModel) {
        sources.findModel(name); // Throws for a model that does not exist.
    }
    std::vector<std::string>& models = script.namedModels;
    if (std::find(models.begin(), models.end(), name) == models.end()) {
        models.push_back(name);
    }
    // Slot 0 holds the empty name that the table starts with, so the first named model gives -1
    // and the second -2, apart from ordinary numbers.
    return -static_cast<int32_t>(std::find(models.begin(), models.end(), name) - models.begin());
}

// Mission and main lines switch the part that `Code` appends to and forget the locals. Main code
// may be taken up again after a mission and simply continues where it stopped.
void Assembler::AssembleLine(Words words) {
    if (words[0] == "mission") {
        mission = missionsBegun++;
        DeclareLocals({});
    } else if (words.size() == 1 && words[0] == "main") {
        mission = kMainPart;
        DeclareLocals({});
    } else if (words[0] == "locals") {
        DeclareLocals(words.subspan(1));
    } else if (words.size() == 1 && words[0].back() == ':') {
        PlaceLabel(words[0].substr(0, words[0].size() - 1));
    } else if (!IsDeclaration(words[0])) {
        WriteCommand(words);
    }
}

void Assembler::PlaceLabel(const std::string& name) {
    // Constants, globals, current locals and labels are all checked, because an operand is told to
    // be a label by not being any of the others.
    CheckNewName(name);
    // A mission's labels are its negated offsets, so none can be 0.
    if (mission != kMainPart && Code().Size() == 0) {
        Code().WriteU16(kNopCommand);
    }
    labels[name] = {mission, Code().Size()};
}

void Assembler::WriteCommand(Words words) {
    // "not" standing alone is looked up as a command's name, which keeps the next index within the
    // words.
    const bool negated = words[0] == "not" && words.size() > 1;
    const std::string& name = words[negated ? 1 : 0];
    const Words operands = words.subspan(negated ? 2 : 1);

    const std::vector<const ScriptCommand*> forms = ScriptCommandTable::Get().FindByName(name);
    if (forms.empty()) {
        Fail("there is no command '" + name + "'");
    }
    const auto form = std::find_if(forms.begin(), forms.end(),
                                   [&](const ScriptCommand* each) { return TakesOperands(*each, operands.size()); });
    if (form == forms.end()) {
        Fail(name + " takes " + std::to_string(forms[0]->operands.size()) + " operands");
    }
    const ScriptCommand& command = **form;
    if (negated && !command.isTest) {
        Fail(name + " is not a test");
    }

    Code().WriteU16(negated ? command.number | kNotBit : command.number);
    // A call or a value list takes all words from its position on, which works because
    // `TakesOperands` accepts extra words only for a last operand of those kinds.
    for (size_t i = 0; i < command.operands.size(); ++i) {
        if (command.operands[i] == OperandKind::Call) {
            WriteCall(operands.subspan(i));
        } else if (command.operands[i] == OperandKind::ValueList) {
            for (const std::string& word : operands.subspan(i)) {
                WriteValue(OperandKind::Word, word);
            }
            // The list's length is not stored, so this end marker is needed even after an empty
            // list.
            Code().Write(ScriptArgType::EndOfList);
        } else {
            WriteOperand(command.operands[i], operands[i]);
        }
    }
}

void Assembler::WriteOperand(OperandKind kind, const std::string& word) {
    if (kind == OperandKind::Text) {
        const std::string text = Unquote(word);
        if (text.size() > kTextSize) {
            Fail(word + " has more than 8 characters");
        }
        Code().WriteFixedString(text, kTextSize);
    } else if (kind == OperandKind::Variable || kind == OperandKind::GlobalVariable) {
        const std::optional<ScriptVariable> variable = FindVariable(word);
        const bool mustBeGlobal = kind == OperandKind::GlobalVariable;
        if (!variable || (mustBeGlobal && variable->kind != ScriptVariable::Kind::Global)) {
            Fail(word + (mustBeGlobal ? " is not a global variable" : " is not a variable"));
        }
        WriteVariableOperand(Code(), *variable);
    } else if (kind == OperandKind::Label && !FindVariable(word) && !FindNumber(word)) {
        labelUses.push_back({currentLine, word, {mission, WriteOpenOperand(Code())}});
    } else {
        WriteValue(kind, word);
    }
}

// A variable is accepted for any kind that gets here. Otherwise the kind decides how a number is
// stored: "10" becomes 10.0 for a float and stays whole elsewhere, while "0.5" is taken only for a
// float or an untyped word.
void Assembler::WriteValue(OperandKind kind, const std::string& word) {
    if (const std::optional<ScriptVariable> variable = FindVariable(word)) {
        WriteVariableOperand(Code(), *variable);
        return;
    }
    const std::optional<Number> number =
        word[0] == '%' ? FindModel(word.substr(1), kind == OperandKind::NamedModel) : FindNumber(word);
    if (!number) {
        Fail("'" + word + "' is neither a number nor a variable");
    }
    if (const int32_t* whole = std::get_if<int32_t>(&*number)) {
        kind == OperandKind::Float ? WriteFloatOperand(Code(), static_cast<float>(*whole))
                                   : WriteIntOperand(Code(), *whole);
    } else if (kind == OperandKind::Float || kind == OperandKind::Word) {
        WriteFloatOperand(Code(), std::get<float>(*number));
    } else {
        Fail("expected a whole number, not " + word);
    }
}

// For "distance x y -> result" the code gets the counts 2 and 1, the number of locals, the label,
// x, y and result. The counts come first, so the words are split at the arrow before anything is
// written. Without an arrow, all words after the label are arguments.
void Assembler::WriteCall(Words words) {
    const auto arrow = std::find(words.begin() + 1, words.end(), "->");
    const Words arguments(words.begin() + 1, arrow);
    const Words results(arrow == words.end() ? arrow : arrow + 1, words.end());
    Code().WriteU8(static_cast<uint8_t>(arguments.size()));
    Code().WriteU8(static_cast<uint8_t>(results.size()));
    // Reflects the latest list of locals at this point in the text, not the largest one in the
    // mission.
    Code().WriteU8(static_cast<uint8_t>(numLocals));
    WriteOperand(OperandKind::Label, words[0]);
    for (const std::string& word : arguments) {
        WriteValue(OperandKind::Word, word);
    }
    for (const std::string& word : results) {
        WriteOperand(OperandKind::Variable, word);
    }
}

void Assembler::PatchLabel(const LabelUse& use, uint32_t mainCodeOffset) {
    const auto found = labels.find(use.name);
    if (found == labels.end()) {
        Fail("there is no label '" + use.name + "'");
    }
    const Label& label = found->second;
    // Main labels can be reached from everywhere, but a mission's labels only from that same
    // mission.
    if (label.mission != kMainPart && label.mission != use.at.mission) {
        Fail("the label '" + use.name + "' is in a mission that is not loaded here");
    }
    const auto offset = static_cast<uint32_t>(label.offset);
    // The sign tells the two sorts apart. With main code at 1000, a main label at 24 becomes 1024,
    // while a mission label at 24 becomes -24, stored as 0xFFFFFFE8 through unsigned wrap-around.
    CodeOf(use.at.mission).PatchU32(use.at.offset, label.mission == kMainPart ? mainCodeOffset + offset : 0 - offset);
}

} // namespace

AssembledScript AssembleScript(const std::string& mainFile, const ScriptSources& sources) {
    return Assembler(sources).Run(mainFile);
}

} // namespace sample
