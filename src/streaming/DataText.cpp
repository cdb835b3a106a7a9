/*
 * Turns text data files into lines, words and path nodes. CDataTextFile reads a line into its
 * buffer, cleans it in place and hands out a view of it; ReadSections passes such lines to the
 * callback of the section that is open. Line parsers such as ParseNode wrap the line in a
 * CFieldReader, which cuts words off the front and remembers the first failure. CPathSectionReader
 * counts lines to tell headers from nodes and forwards the nodes to the road graph. The views
 * point into a single buffer, so they must be used or copied before the next line is read.
 */
#include "streaming/DataText.h"

#include "base/Convert.h"
#include "base/Log.h"
#include "base/StringUtil.h"
#include "platform/FileAccess.h"
#include "platform/FileSystem.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "traffic/RoadGraph.h"

#include <algorithm>

namespace {

constexpr float kFullSpawnRate = 15.0f;

/// Bytes beyond ASCII count as control characters.
bool IsSeparator(char character) {
    return static_cast<int8_t>(character) <= ' ' || character == ',';
}

RoadSegmentLine ParseNode(std::string_view line) {
    RoadSegmentLine node;
    uint8_t type = 0;
    int32_t next = -1;
    int32_t crossing = 0;
    CVector position;
    uint8_t flags = 0;
    float spawnRate = 1.0f;
    // The result is not checked: columns missing from a short line keep their defaults, so a line
    // without a spawn rate gets 1.0, which is stored as 15.
    CFieldReader(line).Read(type, next, crossing, position, node.width, node.lanesA, node.lanesB, node.speedClass,
                            flags, spawnRate);
    node.type = static_cast<RoadSegmentNodeType>(type);
    // With twelve nodes to a segment, 11 is kept while 12 or -5 becomes -1, so no link leads out
    // of the segment.
    node.next = static_cast<int8_t>(next >= 0 && next < kNodesPerRoadSegment ? next : -1);
    node.crossing = crossing != 0;
    node.x = SaturatingCast<int32_t>(position.x);
    node.y = SaturatingCast<int32_t>(position.y);
    node.z = SaturatingCast<int32_t>(position.z);
    node.flags = RoadSegmentFlags::FromRaw(flags);
    node.spawnRate = SaturatingCast<uint8_t>(spawnRate * kFullSpawnRate);
    return node;
}

FilePtr OpenTextFile(std::string_view fileName, CDataTextFile::IfMissing ifMissing) {
    if (ifMissing == CDataTextFile::IfMissing::Log) {
        return FilePtr(CFileAccess::Open(fileName, "rb"));
    }
    return FileSystem_Open(CFileAccess::GetPathPrefix() + std::string(fileName));
}

bool IsLineEnd(char character) {
    return character == '\n' || character == '\r';
}

} // namespace

// A run of separators counts as one, so "1,,2" holds two words and a column cannot be left empty.
// At the end of the line the word is empty, which counts as a missing field.
std::string_view CFieldReader::NextWord() {
    const auto start = std::ranges::find_if_not(rest, IsSeparator);
    const auto end = std::find_if(start, rest.end(), IsSeparator);
    rest = {end, rest.end()};
    return {start, end};
}

template <typename Value>
void CFieldReader::Store(const std::optional<Value>& parsed, Value& field) {
    // The failure sticks: in "5 x 7" the 5 is stored, x fails, and the 7 is cut off but not
    // stored.
    failed = failed || !parsed;
    if (!failed) {
        field = *parsed;
    }
}

bool CFieldReader::ReadHex(uint32_t& number) {
    Store(ParseHex(NextWord()), number);
    return !failed;
}

void CFieldReader::ReadField(int32_t& number) {
    Store(ParseInt(NextWord()), number);
}

void CFieldReader::ReadField(uint8_t& number) {
    // Starts from the old value, so that a failed read writes the same number back. A 300 ends up
    // as 44.
    int32_t wide = number;
    ReadField(wide);
    number = static_cast<uint8_t>(wide);
}

void CFieldReader::ReadField(float& number) {
    Store(ParseFloat(NextWord()), number);
}

void CFieldReader::ReadField(CVector& point) {
    // Not all or nothing: "1 2" changes x and y and leaves z as it was.
    Read(point.x, point.y, point.z);
}

void CFieldReader::ReadField(std::string_view& word) {
    const std::string_view next = NextWord();
    Store(next.empty() ? std::nullopt : std::optional(next), word);
}

CDataTextFile::CDataTextFile(std::string_view fileName, IfMissing ifMissing)
    : name(fileName), file(OpenTextFile(fileName, ifMissing)) {}

std::optional<std::string_view> CDataTextFile::NextLine() {
    while (CFileAccess::ReadTextLine(file.get(), buffer, kLineCapacity)) {
        const std::string_view text = buffer;
        // Must be taken before the replacement below, which turns the line end itself into blanks.
        lineEnded = !text.empty() && IsLineEnd(text.back());
        const std::string_view content = text.ends_with('\n') ? text.substr(0, text.size() - 1) : text;
        std::replace_if(buffer, buffer + text.size(), IsSeparator, ' ');
        line = Trim(text);
        if (!line.empty() && line.front() != '#') {
            // From "  a b \r\n" the line is "a b", and this is "a b" with two blanks, the second
            // of them once the carriage return.
            lineWithTrailingBlanks = content.substr(static_cast<size_t>(line.data() - content.data()));
            return line;
        }
    }
    return std::nullopt;
}

bool CDataTextFile::IsLineCutShort() const {
    // A line too long for the buffer loses its end here too, but then more of the file follows.
    return !lineEnded && file != nullptr && file->Tell() >= file->GetSize();
}

bool CDataTextFile::ReadSections(std::initializer_list<Section> sections) {
    const Section* open = sections.end();
    while (NextLine()) {
        if (open == sections.end()) {
            open = std::ranges::find_if(sections, [&](const Section& each) { return line.starts_with(each.keyword); });
        } else if (line.starts_with("end")) {
            // Tested before the check for a cut line, so a final "end" without a line end still
            // closes its section.
            open = sections.end();
        } else if (!IsLineCutShort()) {
            open->readLine(line);
        }
    }
    // A file that is empty or did not open leaves no section open and so gives true; callers that
    // care must check for that themselves.
    if (open != sections.end()) {
        LogError("%s: is cut short: the \"%s\" section has no end", name.c_str(), std::string(open->keyword).c_str());
        return false;
    }
    return true;
}

void CDataTextFile::Reject(const char* reason) const {
    LogError("%s: %s: \"%s\"", name.c_str(), reason, std::string(line).c_str());
}

void CPathSectionReader::ReadLine(std::string_view line) {
    if (position == kNodesPerRoadSegment) {
        ReadHeader(line);
        // Done for a rejected header too, so that its twelve node lines are counted past and the
        // next header is found.
        position = 0;
        return;
    }
    if (kind) {
        StoreNode(ParseNode(line));
    }
    ++position;
}

void CPathSectionReader::ReadHeader(std::string_view line) {
    int32_t number = -1;
    // Reset so that a header without a model number is rejected in model space instead of taking
    // the previous segment's model.
    model = -1;
    CFieldReader(line).Read(number, model);
    kind.reset();
    if (number < ToUnderlying(RoadSegmentKind::Ped) || number > ToUnderlying(RoadSegmentKind::SecondNetworkCar)) {
        file.Reject("no such kind of path");
    } else if (space == Space::Model && (model < 0 || model >= CModelInfoStore::kNumModels)) {
        file.Reject("no such model number");
    } else {
        kind = static_cast<RoadSegmentKind>(number);
    }
}

void CPathSectionReader::StoreNode(const RoadSegmentLine& node) const {
    const bool forPeds = kind == RoadSegmentKind::Ped;
    if (space == Space::Model && forPeds) {
        CRoadGraph::StorePedSegmentNode(model, position, node);
    } else if (space == Space::Model) {
        CRoadGraph::StoreCarSegmentNode(model, position, node);
    } else if (forPeds) {
        CRoadGraph::StoreDynamicPedSegmentNode(position, node);
    } else {
        CRoadGraph::StoreDynamicCarSegmentNode(position, node, kind == RoadSegmentKind::SecondNetworkCar);
    }
}
