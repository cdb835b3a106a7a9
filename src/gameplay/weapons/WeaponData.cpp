/*
 * Fills the weapon tables from text and hands out the entry of a weapon type. Load either adopts
 * finished tables or allocates a set and runs ParseFile on both files; there the bytes are cut
 * into lines, ReadColumns turns a line into a WeaponLine, and StoreLine converts that into the
 * table entry. A line that fails a check changes nothing and the next one is tried. Load and Get
 * share the table pointer, so until Load has run Get answers with default values. Parsing also
 * writes weapon types into the model infos, so models registered later are not stamped.
 */
#include "gameplay/weapons/WeaponData.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>

#include "base/Convert.h"
#include "base/Log.h"
#include "base/StringUtil.h"
#include "platform/FileAccess.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"

namespace {

constexpr size_t kMaxLineLength = 255; ///< Characters of one line, without its end.
constexpr size_t kMaxWordLength = 31;  ///< Characters of a name or keyword column.
constexpr size_t kNumColumns = 26;     ///< Of every weapon line.
constexpr float kSecondsPerFrame = 0.033333335f;
constexpr float kMsPerFrame = 30.000002f;
constexpr float kFireTimeNudge = 0.001f;       ///< Keeps the shot moment off the loop start, seconds.
constexpr float kFixedIntervalLoopEnd = 98.0f; ///< From this loop end on, frames, the file's interval stays.
constexpr std::string_view kEndMarker = "ENDWEAPONDATA";

// The position in this list is cast straight to WeaponType, so the order must be that of the enum.
// Names are compared exactly, case included: "m4" is found, "M4" is not.
constexpr std::array<std::string_view, kNumWeaponTypes> kWeaponNames = {
    "Unarmed",
    "BrassKnuckle",
    "ScrewDriver",
    "GolfClub",
    "NightStick",
    "Knife",
    "BaseballBat",
    "Hammer",
    "Cleaver",
    "Machete",
    "Katana",
    "Chainsaw",
    "Grenade",
    "DetonateGrenade",
    "TearGas",
    "Molotov",
    "Rocket",
    "Colt45",
    "Python",
    "Shotgun",
    "Spas12Shotgun",
    "StubbyShotgun",
    "Tec9",
    "Uzi",
    "SilencedIngram",
    "Mp5",
    "m4",
    "Ruger",
    "SniperRifle",
    "LaserScope",
    "RocketLauncher",
    "FlameThrower",
    "M60",
    "Minigun",
    "Detonator",
    "HeliCannon",
    "Camera",
};

// Same rule as for the weapon names: the index becomes the WeaponFireType.
constexpr std::array<std::string_view, 5> kFireTypeNames = {"MELEE", "INSTANT_HIT", "PROJECTILE", "AREA_EFFECT",
                                                            "CAMERA"};

// Holds only tables that Load allocated. `s_tables` points either here or at adopted tables, which
// stay the caller's and must outlive their use.
std::unique_ptr<WeaponTables> s_ownedTables;
WeaponTables* s_tables = nullptr;

std::optional<WeaponType> FindWeaponName(std::string_view name) {
    for (size_t index = 0; index < kWeaponNames.size(); ++index) {
        if (kWeaponNames[index] == name) {
            return static_cast<WeaponType>(index);
        }
    }
    return std::nullopt;
}

// An unknown word is not an error; it gives INSTANT_HIT, the same value a fresh entry has.
WeaponFireType FindFireType(std::string_view word) {
    for (size_t index = 0; index < kFireTypeNames.size(); ++index) {
        if (kFireTypeNames[index] == word) {
            return static_cast<WeaponFireType>(index);
        }
    }
    return WeaponFireType::INSTANT_HIT;
}

/// The numbers of one line, in the file's units.
struct WeaponLine {
    // The three views point into the text being parsed, so a WeaponLine must not outlive the
    // buffer that ParseFile holds.
    std::string_view name;
    std::string_view fireType;
    std::string_view animGroup;
    std::array<float, 11> values{}; ///< range, interval, reload, clip, damage, speed, radius, life, spread, x, y
    float offsetZ = 0.0f;
    std::array<float, 7> frames{}; ///< The seven animation moments, in frames.
    int32_t modelId = -1;
    int32_t model2Id = -1;
    uint32_t flags = 0;
    int32_t slot = 0;
};

/// False when a column is missing or does not read as its kind of number.
bool ReadColumns(const std::vector<std::string_view>& fields, WeaponLine& line) {
    // Columns beyond the 26th are ignored; one too few rejects the line before any field is
    // indexed.
    if (fields.size() < kNumColumns) {
        return false;
    }
    line.name = fields[0];
    line.fireType = fields[1];
    line.animGroup = fields[14];
    if (line.name.size() > kMaxWordLength || line.fireType.size() > kMaxWordLength ||
        line.animGroup.size() > kMaxWordLength) {
        return false;
    }
    // Position in both arrays is the index in `values`. Column 5, the clip, is read as an integer
    // into values[3], while column 2, the range, is read as a float into values[0].
    static constexpr std::array<size_t, 11> kValueColumns = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    static constexpr std::array<bool, 11> kIsInteger = {false, true,  true,  true,  true, false,
                                                        false, false, false, false, false};
    for (size_t index = 0; index < kValueColumns.size(); ++index) {
        const std::string_view field = fields[kValueColumns[index]];
        if (kIsInteger[index]) {
            const auto value = ParseInt(field);
            if (!value) {
                return false;
            }
            // Integers pass through float here and are cast back in StoreLine, which is exact up
            // to 16777216.
            line.values[index] = static_cast<float>(*value);
        } else {
            const auto value = ParseFloat(field);
            if (!value) {
                return false;
            }
            line.values[index] = *value;
        }
    }
    const auto z = ParseFloat(fields[13]);
    if (!z) {
        return false;
    }
    line.offsetZ = *z;
    for (size_t index = 0; index < line.frames.size(); ++index) {
        // Columns 15 to 21 hold the seven moments; 14 was the animation group, and 22 follows with
        // the model.
        const auto value = ParseFloat(fields[15 + index]);
        if (!value) {
            return false;
        }
        line.frames[index] = *value;
    }
    // The last four columns are parsed first and checked together. The flags are hexadecimal: 800
    // sets bit 11.
    const auto model = ParseInt(fields[22]);
    const auto model2 = ParseInt(fields[23]);
    const auto flags = ParseHex(fields[24]);
    const auto slot = ParseInt(fields[25]);
    if (!model || !model2 || !flags || !slot) {
        return false;
    }
    line.modelId = *model;
    line.model2Id = *model2;
    line.flags = *flags;
    line.slot = *slot;
    return true;
}

void StoreTimes(const WeaponLine& line, CWeaponDataEntry& entry) {
    entry.animLoopStart = line.frames[0] * kSecondsPerFrame;
    entry.animLoopEnd = line.frames[1] * kSecondsPerFrame;
    entry.animFireTime = line.frames[2] * kSecondsPerFrame;
    entry.anim2LoopStart = line.frames[3] * kSecondsPerFrame;
    entry.anim2LoopEnd = line.frames[4] * kSecondsPerFrame;
    entry.anim2FireTime = line.frames[5] * kSecondsPerFrame;
    entry.animBreakoutTime = line.frames[6] * kSecondsPerFrame;
    // Exact comparison works because equal frame numbers go through the same multiplication. Loop
    // start 10 and fire frame 10 both give about 0.3333 s, and the shot moves to about 0.3343 s.
    if (entry.animFireTime == entry.animLoopStart) {
        entry.animFireTime += kFireTimeNudge;
    }
    if (entry.anim2FireTime == entry.anim2LoopStart) {
        entry.anim2FireTime += kFireTimeNudge;
    }
}

/// The shotguns and the flame thrower keep the interval of the file; others take it from the fire loop.
void StoreFiringInterval(WeaponType type, const WeaponLine& line, CWeaponDataEntry& entry) {
    const bool keepsFileInterval =
        line.frames[1] >= kFixedIntervalLoopEnd || IsShotgun(type) || type == WeaponType::FlameThrower;
    if (!keepsFileInterval) {
        // A loop from frame 10 to frame 14 gives 4 * 30 = 120 ms, replacing the interval that
        // StoreLine has already copied from the file.
        entry.firingInterval = SaturatingCast<int32_t>((line.frames[1] - line.frames[0]) * kMsPerFrame);
    }
}

/// Lets a weapon model lying in the world know which weapon it is. Only weapon models are stamped.
void StampModel(WeaponType type, int32_t modelId) {
    // The Detonator returns early because its model is claimed by DetonateGrenade below; stamping
    // it here as well would make the result depend on line order.
    if (type == WeaponType::Detonator || type == WeaponType::HeliCannon) {
        return;
    }
    // Replaces the model before the -1 test, so this stamp does not depend on the model column.
    if (type == WeaponType::DetonateGrenade) {
        modelId = FixedModel::Detonator;
    }
    if (modelId == -1) {
        return;
    }
    if (CWeaponModelInfo* model = CModelInfoStore::GetWeapon(modelId)) {
        model->SetWeaponType(type);
    }
}

// A name that matches no group leaves the entry as it was, which in a fresh table means Unarmed.
void StoreAnimGroup(std::string_view name, CWeaponDataEntry& entry) {
    for (int group = 0; group < kNumAnimGroups; ++group) {
        if (CAnimStore::GetGroupName(static_cast<AnimGroupId>(group)) == name) {
            entry.animGroup = static_cast<AnimGroupId>(group);
            return;
        }
    }
}

void StoreLine(WeaponType type, const WeaponLine& line, CWeaponDataEntry& entry) {
    entry.fireType = FindFireType(line.fireType);
    entry.range = line.values[0];
    // Must come before StoreFiringInterval, which overwrites this value for weapons timed by their
    // loop.
    entry.firingInterval = SaturatingCast<int32_t>(line.values[1]);
    entry.reloadTime = SaturatingCast<int32_t>(line.values[2]);
    entry.clipSize = SaturatingCast<int32_t>(line.values[3]);
    entry.damage = SaturatingCast<int32_t>(line.values[4]);
    entry.speed = line.values[5];
    entry.radius = line.values[6];
    entry.lifeSpan = line.values[7];
    entry.spread = line.values[8];
    entry.fireOffset = {line.values[9], line.values[10], line.offsetZ, 1.0f};
    StoreTimes(line, entry);
    StoreFiringInterval(type, line, entry);
    entry.modelId = line.modelId;
    entry.secondPartModelId = line.model2Id;
    entry.slot = line.slot;
    entry.flags = WeaponFlags::FromRaw(line.flags);
    StampModel(type, line.modelId);
    StoreAnimGroup(line.animGroup, entry);
}

/// False at the end marker.
bool ParseLine(std::string_view text, std::string_view fileName, WeaponTable& table) {
    // Trimmed first, so blanks around a line do not count towards the length limit and an indented
    // '#' still starts a comment.
    text = Trim(text);
    if (text.empty() || text.front() == '#') {
        return true;
    }
    // Tested before the column count, which the marker would fail. Only the beginning has to
    // match, so text after the marker does no harm.
    if (text.starts_with(kEndMarker)) {
        return false;
    }
    WeaponLine line;
    if (text.size() > kMaxLineLength || !ReadColumns(SplitFields(text), line)) {
        LogError("%.*s: skipped a weapon line that is too long or lacks columns", static_cast<int>(fileName.size()),
                 fileName.data());
        return true;
    }
    const std::optional<WeaponType> type = FindWeaponName(line.name);
    // The slot is checked here because it later serves as an index. A rejected line leaves the
    // weapon with its earlier or default values.
    if (!type || line.slot < 0 || line.slot >= kNumWeaponSlots) {
        LogError("%.*s: skipped weapon line '%.*s': unknown weapon or slot", static_cast<int>(fileName.size()),
                 fileName.data(), static_cast<int>(line.name.size()), line.name.data());
        return true;
    }
    // A second line for the same weapon overwrites the first.
    StoreLine(*type, line, table[static_cast<size_t>(*type)]);
    return true;
}

} // namespace

void CWeaponData::Load(WeaponTables* tables) {
    if (tables != nullptr) {
        s_tables = tables;
        return;
    }
    // Frees the set of an earlier file load, so references that Get returned from it must not be
    // kept across this call.
    s_ownedTables = std::make_unique<WeaponTables>();
    s_tables = s_ownedTables.get();
    ParseFile("WEAPON.DAT", s_tables->singlePlayer);
    ParseFile("WEAPON_MULTI.DAT", s_tables->multiPlayer);
}

void CWeaponData::ParseFile(const char* fileName, WeaponTable& table) {
    // The name is given without a path, so the directory has to be selected before the read.
    CFileAccess::SelectDir("Data");
    const std::optional<std::vector<uint8_t>> bytes = CFileAccess::ReadWholeFile(fileName);
    // A missing or empty file is passed over silently and the table keeps its defaults.
    if (!bytes || bytes->empty()) {
        return;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    size_t start = 0;
    while (start < text.size()) {
        // The length 2 is given explicitly because the NUL would otherwise end the literal.
        // Without a further separator the search yields npos, which is cut to the text size;
        // `start` then lands one past it and the loop ends.
        const size_t end = std::min(text.find_first_of(std::string_view("\n\0", 2), start), text.size());
        if (!ParseLine(text.substr(start, end - start), fileName, table)) {
            return;
        }
        start = end + 1;
    }
}

const CWeaponDataEntry& CWeaponData::Get(WeaponType type) {
    static const CWeaponDataEntry kDefaultEntry;
    // Makes the lookup total: an invalid type or a call before Load gets the static default entry,
    // so callers need no null test, and the array is not indexed out of range.
    if (s_tables == nullptr || !IsRealWeapon(type)) {
        return kDefaultEntry;
    }
    return s_tables->singlePlayer[static_cast<size_t>(type)];
}
