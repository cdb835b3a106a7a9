// PARTICLE.CFG: one line of 41 columns for each particle system, in id order.
#include "base/Log.h"
#include "effects/particles/ParticleType.h"
#include "platform/FileAccess.h"
#include "streaming/DataMode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

// Turns the text of PARTICLE.CFG into the records of the particle systems. Init loads when it has
// to, then resets ids and live lists; Load blanks the single table block, reads the file and hands
// its text to Parse. Parse cuts the text into lines, and one TableReader carries the current
// record from token to token, sending each column to the float or the integer store. The functions
// write through the table pointer they are given, which stays owned by this file.
CParticleTypeTable* gParticleTypeTable = nullptr;

namespace {

constexpr const char* kDirectory = "Data";
constexpr const char* kFileName = "PARTICLE.CFG";
constexpr size_t kMaxFileSize = 102400; ///< Bytes; the loaders' shared buffer.
constexpr size_t kMaxLineLength = 499;  ///< Characters; the rest of a longer line is dropped.
// The name in column 0 and the values in columns 1 to 40.
constexpr size_t kTokensPerRecord = 41;
constexpr std::string_view kEndMarker = ";the end";
constexpr uint8_t kMostColourSpread = 100; ///< Percent.

// Owns the table; the pointers handed out by Load only refer to it. It is allocated once and
// refilled in place, so those pointers outlast a reload.
std::unique_ptr<CParticleTypeTable> gTableBlock;

template <typename T>
T AsInteger(const std::string& token) {
    // Reads decimal digits up to the first other character, so "12.7" gives 12 and a word gives 0.
    // Narrow types keep the low bits: "300" as uint8_t becomes 44.
    return static_cast<T>(std::atoi(token.c_str()));
}

/// A number beyond the range of a float is stored as the largest one of its sign; one that is not a number as 0.
float AsFloat(const std::string& token) {
    const double value = std::atof(token.c_str());
    if (std::isnan(value)) {
        return 0.0f;
    }
    // The limit is applied while the value is still a double, because converting one outside the
    // float range is undefined.
    constexpr double kLargest = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -kLargest, kLargest));
}

// Takes the columns that StoreFloatToken does not handle. Between them the two switches cover
// columns 1 to 40, so a new column needs a case in one of them and a higher kTokensPerRecord.
void StoreIntegerToken(CParticleSystemInfo& info, size_t column, const std::string& token) {
    switch (column) {
    case 1:
        info.startColour.red = AsInteger<uint8_t>(token);
        break;
    case 2:
        info.startColour.green = AsInteger<uint8_t>(token);
        break;
    case 3:
        info.startColour.blue = AsInteger<uint8_t>(token);
        break;
    case 4:
        // The limit acts after the narrowing: "150" is stored as 100, but "300" has already become
        // 44.
        info.colourSpreadPercent = std::min(AsInteger<uint8_t>(token), kMostColourSpread);
        break;
    case 5:
        info.endColour.red = AsInteger<uint8_t>(token);
        break;
    case 6:
        info.endColour.green = AsInteger<uint8_t>(token);
        break;
    case 7:
        info.endColour.blue = AsInteger<uint8_t>(token);
        break;
    case 8:
        info.colourChangeMs = AsInteger<uint32_t>(token);
        break;
    case 11:
        info.startIntensity = AsInteger<uint8_t>(token);
        break;
    case 12:
        info.intensityFadeDivisor = AsInteger<uint16_t>(token);
        break;
    case 13:
        info.intensityFadeAmount = AsInteger<int16_t>(token);
        break;
    case 14:
        info.startAlpha = AsInteger<uint8_t>(token);
        break;
    case 15:
        info.alphaFadeDivisor = AsInteger<uint16_t>(token);
        break;
    case 16:
        info.alphaFadeAmount = AsInteger<int16_t>(token);
        break;
    case 17:
        info.reserved1 = AsInteger<int16_t>(token);
        break;
    case 18:
        info.reserved2 = AsInteger<int16_t>(token);
        break;
    case 19:
        info.reserved3 = AsInteger<int16_t>(token);
        break;
    case 21:
        info.reserved5 = AsInteger<int16_t>(token);
        break;
    case 23:
        info.framePeriod = AsInteger<uint16_t>(token);
        break;
    case 24:
        info.firstFrame = AsInteger<uint8_t>(token);
        break;
    case 25:
        info.lastFrame = AsInteger<uint8_t>(token);
        break;
    case 26:
        info.rotationSpeed = AsInteger<int16_t>(token);
        break;
    case 28:
        info.dampingPercent = AsInteger<uint32_t>(token);
        break;
    case 29:
        info.lifetimeMs = AsInteger<uint32_t>(token);
        break;
    case 33:
        info.rotationSpeedSpread = AsInteger<int32_t>(token);
        break;
    case 34:
        info.lifetimeSpread = AsInteger<uint32_t>(token);
        break;
    case 40:
        // The bits are written as one decimal sum: 68 is 64 + 4, looping frames with alpha
        // blending.
        info.flags = AsInteger<uint32_t>(token);
        break;
    default:
        break;
    }
}

void StoreFloatToken(CParticleSystemInfo& info, size_t column, const std::string& token) {
    switch (column) {
    case 9:
        info.startSize = AsFloat(token);
        break;
    case 10:
        info.growth = AsFloat(token);
        break;
    case 20:
        info.reserved4 = AsFloat(token);
        break;
    case 22:
        info.reserved6 = AsFloat(token);
        break;
    case 27:
        info.gravity = AsFloat(token);
        break;
    case 30:
        info.positionSpread = AsFloat(token);
        break;
    case 31:
        info.velocitySpread = AsFloat(token);
        break;
    case 32:
        info.growthSpread = AsFloat(token);
        break;
    case 35:
        info.stretch = AsFloat(token);
        break;
    case 36:
        info.widthJitter = AsFloat(token);
        break;
    case 37:
        info.heightJitter = AsFloat(token);
        break;
    case 38:
        info.windSensitivity = AsFloat(token);
        break;
    case 39:
        // Squared here once: a column of 40 is stored as 1600.
        info.drawDistanceSquared = AsFloat(token) * AsFloat(token);
        break;
    default:
        StoreIntegerToken(info, column, token);
        break;
    }
}

// Lives for the whole text, so `nextRecord` counts across lines, while the column starts again at
// 0 on each line.
struct TableReader {
    CParticleTypeTable& table;
    size_t nextRecord = 0;
    CParticleSystemInfo* record = nullptr;

    bool Full() const { return nextRecord >= kNumParticleTypes; }

    /// False once every record is filled.
    bool Token(size_t column, const std::string& token) {
        if (column == 0) {
            if (Full()) {
                return false;
            }
            // Later columns write through this pointer. It is set before they come, because the
            // first token of a line is column 0.
            record = &table.systems[nextRecord];
            record->id = static_cast<uint32_t>(nextRecord++);
            // Leaves room for the terminator: at most 19 characters of the name are kept.
            const size_t length = std::min(token.size(), record->name.size() - 1);
            std::memcpy(record->name.data(), token.data(), length);
            record->name[length] = '\0';
            return true;
        }
        StoreFloatToken(*record, column, token);
        return true;
    }

    // Splits at blanks and tabs. A line with fewer than 41 tokens leaves the remaining fields as
    // they were; a 42nd token wraps to column 0 and begins the next record.
    bool Line(std::string_view line) {
        size_t column = 0;
        while (true) {
            const size_t start = line.find_first_not_of(" \t");
            if (start == std::string_view::npos) {
                return true;
            }
            line.remove_prefix(start);
            // Without a further blank the search returns npos, the largest size_t, and the minimum
            // becomes the rest of the line.
            const size_t end = std::min(line.find_first_of(" \t"), line.size());
            if (!Token(column, std::string(line.substr(0, end)))) {
                return false;
            }
            column = (column + 1) % kTokensPerRecord;
            line.remove_prefix(end);
        }
    }
};

} // namespace

// Does not clear the table first, so fields without a token keep what the caller left in them.
// Reading ends at the end marker, at the end of the text or when all 82 records are taken.
void CParticleTypeTable::Parse(CParticleTypeTable& table, std::string_view text) {
    TableReader reader{table};
    while (!text.empty() && !reader.Full()) {
        std::string_view line = text.substr(0, text.find('\n'));
        // Skips the newline as well; the last line may have none, hence the limit.
        text.remove_prefix(std::min(line.size() + 1, text.size()));
        // Must come before the comparison with the end marker, which has to match the whole line.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        line = line.substr(0, kMaxLineLength);
        // Tested before the comment rule below, which would otherwise skip the marker because it
        // also starts with a semicolon.
        if (line == kEndMarker) {
            return;
        }
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (!reader.Line(line)) {
            return;
        }
    }
}

// The table pointer is valid even when the file is missing; the records then hold their defaults.
void CParticleTypeTable::Load(CParticleTypeTable*& table) {
    if (!gTableBlock) {
        gTableBlock = std::make_unique<CParticleTypeTable>();
    }
    *gTableBlock = {};
    table = gTableBlock.get();

    CFileAccess::SelectDir(kDirectory);
    const auto bytes = CFileAccess::ReadWholeFile(kFileName);
    CFileAccess::SelectDir("");
    if (!bytes) {
        LogError("%s/%s: missing; every particle system is blank", kDirectory, kFileName);
        return;
    }
    // The cut may fall inside a line, and that record then keeps defaults in its last columns.
    const size_t size = std::min(bytes->size(), kMaxFileSize);
    if (size < bytes->size()) {
        LogError("%s/%s: longer than %zu bytes; the rest is ignored", kDirectory, kFileName, kMaxFileSize);
    }
    Parse(*table, {reinterpret_cast<const char*>(bytes->data()), size});
}

// Without the text-file mode an existing table keeps its values, and only ids and live lists are
// reset.
void CParticleTypeTable::Init(CParticleTypeTable*& table) {
    if (gDataMode.loadFromTextFiles || !table) {
        Load(table);
    }
    for (size_t index = 0; index < kNumParticleTypes; ++index) {
        // Parse numbers only the records it reads; this also numbers the blank ones, whose id
        // would otherwise stay 0.
        table->systems[index].id = static_cast<uint32_t>(index);
        table->systems[index].liveList = nullptr;
    }
}
