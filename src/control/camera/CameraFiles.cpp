// The camera's two text formats: the train cameras' nodes and a cutscene's path.

#include "base/Log.h"
#include "base/StringUtil.h"
#include "control/camera/Camera.h"
#include "platform/File.h"
#include "platform/FileAccess.h"

#include <algorithm>
#include <string>

namespace {

constexpr size_t kMaxNodeFileSize = 16384;
constexpr size_t kMaxTrackNumbers = 800;

/// Gathers the characters of one number and passes over all others. Each ',' or ';' ends a number, an empty one
/// reading 0.
class NumberReader {
public:
    explicit NumberReader(std::string_view numberCharacters) : accepted(numberCharacters) {}

    /// Gives the number that this character ends, if it ends one.
    std::optional<float> Feed(char character) {
        if (character == ',' || character == ';') {
            const float value = ParseFloat(text).value_or(0.0f);
            text.clear();
            return value;
        }
        if (accepted.find(character) != std::string_view::npos && text.size() < kMaxLength) {
            text += character;
        }
        return {};
    }

private:
    static constexpr size_t kMaxLength = 15;

    std::string_view accepted;
    std::string text;
};

/// Four points, a spare value and the near clip. A line that ends on the spare value has that as its near clip.
constexpr size_t kNodeValues = 14;

CCameraNode MakeNode(const std::vector<float>& values) {
    const auto point = [&](size_t first) { return CVector(values[first], values[first + 1], values[first + 2], 1.0f); };
    constexpr size_t kReserved = 12;
    return {point(0), point(3), point(6), point(9), values[kReserved], values.back()};
}

} // namespace

void CCamera::LoadNodeFile(std::string_view name) {
    m_nodes = {};
    m_nodeCount = 0;

    const std::string fileName = std::string(name) + ".dat";
    CFileAccess::SelectDir("Data");
    const FilePtr file(CFileAccess::Open(fileName, "r"));
    CFileAccess::SelectDir("");
    // Only the first stretch of a longer file counts, so no more than that is read.
    std::vector<uint8_t> text(kMaxNodeFileSize);
    const int64_t length = file != nullptr ? file->Read(text.data(), static_cast<int64_t>(text.size())) : 0;
    text.resize(static_cast<size_t>(std::clamp<int64_t>(length, 0, static_cast<int64_t>(kMaxNodeFileSize))));

    NumberReader reader("-.0123456789");
    std::vector<float> values;
    for (const uint8_t character : text) {
        const std::optional<float> value = reader.Feed(static_cast<char>(character));
        if (value) {
            values.push_back(*value);
        }
        // A ';' that ends the spare value makes it the near clip as well; one after a ',' ends a number of its own.
        const bool endsOnSpare = value && character == ';' && values.size() == kNodeValues - 1;
        if (values.size() == kNodeValues || endsOnSpare) {
            if (m_nodeCount == kMaxNodes) {
                LogError("%s: more than %d camera nodes", fileName.c_str(), kMaxNodes);
                return;
            }
            m_nodes[m_nodeCount++] = MakeNode(values);
            values.clear();
        }
    }
}

void CCamera::LoadSplineData(IFile& file) {
    FreeSplineData();
    m_splineStarted = false;

    // One character at a time, since the path is only a stretch of a far larger archive.
    NumberReader reader("+-.0123456789Ee");
    size_t track = 0;
    char character = 0;
    while (track < m_splineData.size() && file.Read(&character, 1) == 1 && character != 0) {
        const std::optional<float> value = reader.Feed(character);
        if (value && m_splineData[track].size() < kMaxTrackNumbers) {
            m_splineData[track].push_back(*value);
        }
        if (character == ';') {
            ++track;
        }
    }
}

void CCamera::FreeSplineData() {
    m_splineData = {};
}
