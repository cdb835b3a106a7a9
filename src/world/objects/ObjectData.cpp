/*
 * Reads the physical properties of object models from text and copies them onto objects.
 * `ParseObjectData` starts the table with the built-in records, then takes one model per line: a
 * record that matches a built-in one shares its slot, another takes the next free slot, and the
 * model remembers the index. `ApplyObjectData` follows that index when an object is set up. Access
 * goes through one table pointer, which `Adopt` turns to a snapshot's table and a new parse turns
 * back to the one kept here.
 */
#include "world/objects/ObjectData.h"

#include "base/Log.h"
#include "base/StringUtil.h"
#include "platform/FileAccess.h"
#include "streaming/modelinfo/ModelInfoStore.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

namespace {

constexpr float kBuiltInMass = 99999.0f;
// Lies just below the built-in mass, so an object with a built-in record is made immovable by
// `ApplyObjectData`.
constexpr float kImmovableMass = 99998.0f;

CObjectData::Table ownTable;
CObjectData::Table* table = &ownTable;

// A smaller share under water means more lift: 50 percent gives twice the weight, 25 percent four
// times. The share must not be 0.
constexpr float BuoyancyOf(float mass, float percentSubmerged) {
    return mass * kGravity * (100.0f / percentSubmerged);
}

constexpr CObjectData BuiltIn(CollisionResponseKind response, uint8_t lineOfSightClass) {
    return {.mass = kBuiltInMass,
            .turnMass = kBuiltInMass,
            .airResistance = 0.99f,
            .elasticity = 0.1f,
            .buoyancy = BuoyancyOf(kBuiltInMass, 50.0f),
            .damageMultiplier = 1.0f,
            .specialResponse = response,
            .lineOfSightClass = lineOfSightClass};
}

constexpr std::array<CObjectData, CObjectData::kNumBuiltIn> kBuiltIn = {
    BuiltIn(CollisionResponseKind::Ordinary, 0),
    BuiltIn(CollisionResponseKind::Ordinary, CObject::kSolidSightClass),
    BuiltIn(CollisionResponseKind::FencePart, 0),
    BuiltIn(CollisionResponseKind::FencePart, CObject::kSolidSightClass),
};

/// The built-in record that stands for this one, if there is any.
std::optional<int> FindBuiltIn(const CObjectData& record) {
    for (int index = 0; index < CObjectData::kNumBuiltIn; ++index) {
        const CObjectData& builtIn = kBuiltIn[index];
        // Turn mass, air resistance, elasticity, buoyancy and uproot limit are not compared; after
        // a match the built-in values stand for them. Sight classes need only agree on being zero
        // or not, so 2 matches 1.
        if (record.mass == builtIn.mass && record.damageMultiplier == builtIn.damageMultiplier &&
            record.damageEffect == builtIn.damageEffect && record.specialResponse == builtIn.specialResponse &&
            (record.lineOfSightClass != 0) == (builtIn.lineOfSightClass != 0)) {
            return index;
        }
    }
    return std::nullopt;
}

/// From the first number that is missing or unreadable on, all count as 0. Nothing when the physics could not use it.
std::optional<CObjectData> ReadRecord(std::span<const std::string_view> fields) {
    const auto next = [&fields](auto parse) {
        const auto value = parse(fields.empty() ? std::string_view() : fields.front());
        // Dropping all remaining fields on a failure keeps later numbers from sliding into the
        // wrong members.
        fields = value ? fields.subspan(1) : decltype(fields)();
        return value.value_or(0);
    };
    CObjectData record;
    record.mass = next(ParseFloat);
    record.turnMass = next(ParseFloat);
    record.airResistance = next(ParseFloat);
    record.elasticity = next(ParseFloat);
    const float percentSubmerged = next(ParseFloat);
    record.uprootLimit = next(ParseFloat);
    record.damageMultiplier = next(ParseFloat);
    record.damageEffect = static_cast<DamageEffect>(next(ParseInt));
    record.specialResponse = static_cast<CollisionResponseKind>(next(ParseInt));
    record.lineOfSightClass = static_cast<uint8_t>(next(ParseInt));
    // The percentage is the fifth number, so a bad one among the first five rejects the whole
    // record. A bad one after that only zeroes itself and what follows: without a damage effect,
    // for instance, the object cannot be broken.
    if (record.mass <= 0.0f || record.turnMass <= 0.0f || percentSubmerged <= 0.0f) {
        return std::nullopt;
    }
    record.buoyancy = BuoyancyOf(record.mass, percentSubmerged);
    return record;
}

/// The next line without its comment.
std::string_view TakeLine(std::string_view& text) {
    const std::string_view line = text.substr(0, text.find_first_of("\r\n"));
    // Steps over one line-end character. When a carriage return and a line feed come together, the
    // second makes an empty line, which the caller skips. The minimum covers a last line without
    // an ending.
    text.remove_prefix(std::min(line.size() + 1, text.size()));
    return line.substr(0, line.find(';'));
}

} // namespace

CObjectData::Table& CObjectData::GetTable() {
    return *table;
}

// Keeps only the pointer, so the snapshot's table must stay alive while it is in use here.
void CObjectData::Adopt(Table* snapshotTable) {
    table = snapshotTable;
}

void LoadObjectData(const char* fileName) {
    CFileAccess::SelectDir("");
    const std::vector<uint8_t> bytes = CFileAccess::ReadWholeFile(fileName).value_or(std::vector<uint8_t>());
    ParseObjectData({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, fileName);
}

void ParseObjectData(std::string_view text, const char* fileName) {
    table = &ownTable;
    ownTable = {};
    std::ranges::copy(kBuiltIn, ownTable.begin());
    int16_t numUsed = CObjectData::kNumBuiltIn;

    // Reading ends at the first asterisk, even one inside a comment, because comments are removed
    // later.
    text = text.substr(0, text.find('*'));
    while (!text.empty()) {
        const std::vector<std::string_view> fields = SplitFields(TakeLine(text));
        CBaseModelInfo* model = fields.empty() ? nullptr : CModelInfoStore::FindByName(fields.front());
        if (model == nullptr) {
            continue;
        }
        const std::optional<CObjectData> record = ReadRecord(std::span(fields).subspan(1));
        if (!record) {
            LogError("%s: \"%s\" needs a mass, a turn mass and a percentage above 0", fileName, model->GetName());
        } else if (const std::optional<int> builtIn = FindBuiltIn(*record)) {
            model->objectDataIndex = static_cast<int16_t>(*builtIn);
        } else if (numUsed == CObjectData::kNumRecords) {
            // Tested after the built-in match, so a model that can share a built-in record still
            // gets it when the table is full.
            LogError("%s: no room for the record of \"%s\"", fileName, model->GetName());
        } else {
            ownTable[numUsed] = *record;
            model->objectDataIndex = numUsed++;
        }
    }
}

void ApplyObjectData(int modelIndex, CObject& object) {
    const CBaseModelInfo* model = CModelInfoStore::Get(modelIndex);
    // Without a valid index the object keeps the values it already has.
    if (model == nullptr || model->objectDataIndex < 0 || model->objectDataIndex >= CObjectData::kNumRecords) {
        return;
    }
    const CObjectData& record = (*table)[model->objectDataIndex];
    object.mass = record.mass;
    object.turnMass = record.turnMass;
    object.airResistance = record.airResistance;
    object.elasticity = record.elasticity;
    object.buoyancy = record.buoyancy;
    object.uprootLimit = record.uprootLimit;
    object.damageMultiplier = record.damageMultiplier;
    object.damageEffect = record.damageEffect;
    object.specialResponse = record.specialResponse;
    object.lineOfSightClass = record.lineOfSightClass;
    if (record.mass >= kImmovableMass) {
        object.physicsFlags.Set({PhysicsFlag::Immovable, PhysicsFlag::FixedObstacle});
        object.physicsFlags.Clear(PhysicsFlag::Gravity);
        object.flags.Set(EntityFlag::ExplosionProof);
    }
}
