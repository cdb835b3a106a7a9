// The lines of the "cars" section of an object definition file.

#include "base/Convert.h"
#include "base/Log.h"
#include "base/StringUtil.h"
#include "streaming/DataFileLoader.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "traffic/TrafficManager.h"
#include "vehicles/HandlingTable.h"

#include <algorithm>
#include <utility>

namespace {

/// The columns from `Frequency` on may be missing.
enum Column : size_t {
    ModelNumber = 0,
    ModelName = 1,
    Dictionary = 2,
    Kind = 3,
    Handling = 4,
    GameName = 5,
    AnimFile = 6,
    Class = 7,
    Frequency = 8,
    Level = 9,
    ComponentRules = 10,
    // For a car or plane this is the model number of its wheel, for a bike the angle of its
    // steering; `ReadKind` decides by the kind.
    WheelModelOrAngle = 11,
    WheelScale = 12,
    // `ReadVehicleLine` brings each accepted line to this length, so every column above can be
    // indexed.
    NumColumns = 13,
};

using Columns = std::vector<std::string_view>;

constexpr std::pair<std::string_view, eVehicleType> kKindWords[] = {
    {"car", eVehicleType::Car},     {"boat", eVehicleType::Boat},   {"train", eVehicleType::Train},
    {"heli", eVehicleType::Heli},   {"plane", eVehicleType::Plane}, {"bike", eVehicleType::Bike},
    {"ferry", eVehicleType::Ferry},
};

constexpr std::pair<std::string_view, eVehicleClass> kClassWords[] = {
    {"normal", eVehicleClass::Normal},
    {"poorfamily", eVehicleClass::PoorFamily},
    {"richfamily", eVehicleClass::RichFamily},
    {"executive", eVehicleClass::Executive},
    {"worker", eVehicleClass::Worker},
    {"big", eVehicleClass::Big},
    {"taxi", eVehicleClass::Taxi},
    {"moped", eVehicleClass::Moped},
    {"motorbike", eVehicleClass::Motorbike},
    {"leisureboat", eVehicleClass::LeisureBoat},
    {"workerboat", eVehicleClass::WorkerBoat},
    {"ignore", eVehicleClass::Ignore},
};

/// An unknown word leaves the field as it is.
template <typename Value, size_t Count>
bool ReadWord(const std::pair<std::string_view, Value> (&words)[Count], std::string_view word, Value& field) {
    // Words match only exactly, capitals included. `ReadKind` stops on a false result, while
    // `ReadClass` ignores it and goes on with the class that the model already has.
    for (const auto& [known, value] : words) {
        if (known == word) {
            field = value;
            return true;
        }
    }
    return false;
}

void ReadGameName(CVehicleModelInfo& model, std::string_view word) {
    CopyString(model.gameName, word);
    // The search starts at the second character, so a leading underscore stays: `_A_B` becomes `_A
    // B`.
    std::replace(std::begin(model.gameName) + 1, std::end(model.gameName), '_', ' ');
}

// Column 11 has two meanings: `23` sets `wheelModel` to 23 for a car or plane, but `bikeAngle` to
// 23.0 for a bike. The other kinds, and a line with an unknown kind word, leave `wheelModel`
// alone; while that is `kNone`, `AddWheels` removes the wheel frames.
void ReadKind(CVehicleModelInfo& model, const Columns& columns) {
    if (!ReadWord(kKindWords, columns[Kind], model.vehicleType)) {
        return;
    }
    const std::optional<int32_t> number = ParseInt(columns[WheelModelOrAngle]);
    const auto wheelModel = SaturatingCast<int16_t>(number.value_or(CBaseModelInfo::kNone));
    const float wheelScale = ParseFloat(columns[WheelScale]).value_or(1.0f);
    switch (model.vehicleType) {
    case eVehicleType::Car:
        model.wheelModel = wheelModel;
        model.wheelScale = wheelScale;
        break;
    case eVehicleType::Plane:
        model.wheelModel = wheelModel;
        // The scale column is ignored for a plane, so its wheels keep the size of their own model.
        model.wheelScale = 1.0f;
        break;
    case eVehicleType::Bike:
        model.bikeAngle = static_cast<float>(number.value_or(0));
        model.wheelScale = wheelScale;
        break;
    default:
        break;
    }
}

void ReadClass(CVehicleModelInfo& model, int modelIndex, const Columns& columns) {
    ReadWord(kClassWords, columns[Class], model.vehicleClass);
    // A model of class `Ignore` stays out of the class lists, and its frequency column is not
    // read.
    if (model.vehicleClass != eVehicleClass::Ignore) {
        CTrafficManager::AddModelToClassList(modelIndex, model.vehicleClass);
        model.frequency = SaturatingCast<int16_t>(ParseInt(columns[Frequency]).value_or(0));
    }
}

void LogSkipped(std::string_view line, const char* fault) {
    // A string view need not end in a null character, so its length is passed along with the text.
    LogError("Vehicle definition \"%.*s\" skipped: %s", static_cast<int>(line.size()), line.data(), fault);
}

} // namespace

void CDataFileLoader::ReadVehicleLine(std::string_view line) {
    Columns columns = SplitFields(line);
    // The first eight columns are required: seven fields fail this test, eight pass. The model
    // number is parsed here as well, so it can be dereferenced below without another check.
    if (columns.size() <= Class || !ParseInt(columns[ModelNumber])) {
        LogSkipped(line, "it is incomplete");
        return;
    }
    // Absent columns become empty views, which lets the readers index them; fields past the
    // thirteenth are dropped.
    columns.resize(NumColumns);
    const int handlingId = CHandlingTable::FindId(columns[Handling]);
    // Tested before the model is added, so that a line with unknown handling leaves no half-filled
    // model in the store.
    if (handlingId >= CHandlingTable::kNumIds) {
        LogSkipped(line, "no such handling");
        return;
    }
    const int modelIndex = *ParseInt(columns[ModelNumber]);
    CVehicleModelInfo* model = CModelInfoStore::AddVehicleModel(modelIndex);
    if (model == nullptr) {
        return;
    }
    model->SetName(columns[ModelName]);
    model->SetTexDictionary(columns[Dictionary]);
    model->SetAnimFileName(columns[AnimFile]);
    ReadGameName(*model, columns[GameName]);
    model->level = SaturatingCast<uint8_t>(ParseInt(columns[Level]).value_or(0));
    // The digits are hexadecimal: `12` gives 18. A column that does not parse gives 0, as with the
    // level.
    model->componentRules = ParseHex(columns[ComponentRules]).value_or(0);
    ReadKind(*model, columns);
    model->handlingId = static_cast<int16_t>(handlingId);
    ReadClass(*model, modelIndex, columns);
}
