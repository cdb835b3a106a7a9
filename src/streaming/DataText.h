#pragma once

// Reading the level file and the definition and placement files.

#include "base/Vector.h"
#include "platform/File.h"
#include "traffic/RoadSegmentLine.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

/// The fields of a line, read from left to right. After the first that is missing or no number, nothing more is read
/// and the variables keep their values.
class CFieldReader {
public:
    explicit CFieldReader(std::string_view line) : rest(line) {}

    /// True when everything so far has been read.
    template <typename... Fields>
    bool Read(Fields&... fields) {
        (ReadField(fields), ...);
        return !failed;
    }

    bool ReadHex(uint32_t& number);

private:
    std::string_view NextWord();
    template <typename Value>
    void Store(const std::optional<Value>& parsed, Value& field);

    void ReadField(int32_t& number);
    /// Keeps the low byte.
    void ReadField(uint8_t& number);
    void ReadField(float& number);
    void ReadField(CVector& point);
    void ReadField(std::string_view& word);

    std::string_view rest;
    bool failed = false;
};

/// A text data file. One that does not open is logged, unless its reader names the fault itself, and reads as empty.
class CDataTextFile {
public:
    static constexpr size_t kLineCapacity = 256; ///< With the terminator.

    enum class IfMissing : uint8_t { Log = 0, Quiet = 1 };

    /// The lines from one that starts with `keyword` to one that starts with "end".
    struct Section {
        std::string_view keyword;
        std::function<void(std::string_view line)> readLine;
    };

    explicit CDataTextFile(std::string_view fileName, IfMissing ifMissing = IfMissing::Log);

    bool IsOpen() const { return file != nullptr; }
    const std::string& GetName() const { return name; }

    /// The next line that is neither empty nor a comment, with commas and control characters turned into blanks and
    /// without leading ones. It lasts until the next call.
    std::optional<std::string_view> NextLine();
    /// The line last read with any blanks that end it, a carriage return's among them; what the line feed ends.
    std::string_view GetLineWithTrailingBlanks() const { return lineWithTrailingBlanks; }
    /// True when the line last read ends the file without a line end: a file cut off there.
    bool IsLineCutShort() const;
    /// Hands out the rest of the file; lines outside these sections are ignored. A file that ends inside a section
    /// is cut short: that is logged, its unfinished last line is not handed out, and the result is false.
    bool ReadSections(std::initializer_list<Section> sections);

    /// Logs that the line last read is skipped.
    void Reject(const char* reason) const;

private:
    std::string name;
    FilePtr file;
    char buffer[kLineCapacity] = {};
    std::string_view line;
    std::string_view lineWithTrailingBlanks;
    bool lineEnded = true; ///< Whether the line last read had its line end.
};

/// Hands the "path" sections of one file to the road graph. A segment is a header line and twelve node lines.
class CPathSectionReader {
public:
    enum class Space : uint8_t { Model, World };

    CPathSectionReader(const CDataTextFile& file, Space space) : file(file), space(space) {}

    void ReadLine(std::string_view line);

private:
    void ReadHeader(std::string_view line);
    void StoreNode(const RoadSegmentLine& node) const;

    const CDataTextFile& file;
    Space space = Space::Model;
    int position = kNodesPerRoadSegment; ///< Of the next node; past the last, a header is due.
    std::optional<RoadSegmentKind> kind; ///< None for a segment that is skipped.
    int32_t model = -1;
};
