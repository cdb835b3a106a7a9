/*
 * Fills the handling table from a text file and hands out its records. `Parse` cuts the text into
 * lines, and `ParseLine` picks a reader by the line's first character and stores the result under
 * the id that the name column gives. Plain lines are also checked and converted to units per time
 * step before they are stored; bike, flyer and boat lines go to side tables. The readers take
 * columns strictly from left to right, so the order of their statements is the file format.
 */
#include "vehicles/HandlingTable.h"

#include "base/Convert.h"
#include "base/Log.h"
#include "base/MathUtil.h"
#include "base/StringUtil.h"
#include "platform/FileAccess.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>
#include <vector>

namespace {

constexpr const char* kFileName = "HANDLING.CFG";
constexpr size_t kMaxFileSize = 102'400;
constexpr std::string_view kEndMark = ";the end";

// This is 0.02 squared, for 50 steps per second.
constexpr float kPerStepSquared = 0.0004f; ///< From units per second squared.
// This is 1 / 180: a speed of 180 km/h becomes 1 unit per step.
constexpr float kPerStepFromKmh = 0.00555556f;
// The search goes down by 0.01 units a turn, so this limit, about 55.6 units, means some 5,600
// turns at most.
constexpr float kMaxKmh = 10'000.0f; ///< Keeps the search for the top speed short.
constexpr int kToyCarId = 39;        ///< As fast backwards as forwards.

/// The columns of one line, from left to right. One that is missing or unreadable counts as 0.
class Columns {
public:
    // Holds only a view: the list of fields must outlive this object.
    explicit Columns(std::span<const std::string_view> fields) : m_fields(fields) {}

    // Each call uses up one column, and past the end it keeps returning empty text.
    std::string_view Text() {
        if (m_fields.empty()) {
            return {};
        }
        const std::string_view text = m_fields.front();
        m_fields = m_fields.subspan(1);
        return text;
    }
    float Float() { return ParseFloat(Text()).value_or(0.0f); }
    int32_t Int() { return ParseInt(Text()).value_or(0); }
    char Letter() {
        const std::string_view text = Text();
        return text.empty() ? '\0' : text.front();
    }
    void Floats(std::initializer_list<float*> targets) {
        for (float* target : targets) {
            *target = Float();
        }
    }

private:
    std::span<const std::string_view> m_fields;
};

/// Only blanks and tabs separate the columns of a line.
std::vector<std::string_view> SplitColumns(std::string_view line) {
    constexpr std::string_view kSeparators = " \t";
    std::vector<std::string_view> fields;
    for (size_t start = line.find_first_not_of(kSeparators); start != std::string_view::npos;) {
        // The last column has no separator after it; `min` turns the "not found" value into the
        // line's end.
        const size_t end = std::min(line.find_first_of(kSeparators, start), line.size());
        fields.push_back(line.substr(start, end - start));
        start = line.find_first_not_of(kSeparators, end);
    }
    return fields;
}

/// The first record with whose name the field begins; `kNumIds` for none.
int MatchId(std::string_view field) {
    // A field with extra characters after the name still matches, so "CAR05X" gives 5. An empty
    // field matches nothing.
    int id = 0;
    while (id < CHandlingTable::kNumIds && !field.starts_with(CHandlingTable::GetName(id))) {
        ++id;
    }
    return id;
}

// Speeds and accelerations are still in the file's units here; `ConvertToGameUnits` changes them
// later.
CHandlingData ReadCar(int id, Columns& in) {
    CHandlingData car;
    CGearBox& box = car.gearBox;
    car.id = id;
    in.Floats({&car.mass, &car.turnMass, &car.dragMultiplier});
    in.Floats({&car.centreOfMass.x, &car.centreOfMass.y, &car.centreOfMass.z});
    car.percentSubmerged = SaturatingCast<uint8_t>(in.Int());
    in.Floats({&car.tractionMultiplier, &car.tractionLoss, &car.tractionBias});
    // The upper limit keeps gear numbers inside the `gears` array. A count of 0 is let through
    // here and refused by `IsUsable`.
    box.numGears = static_cast<uint8_t>(std::clamp(in.Int(), 0, CGearBox::kMaxForwardGears));
    in.Floats({&box.maxVelocity, &box.engineAcceleration, &box.engineInertia});
    box.driveType = static_cast<eDriveType>(in.Letter());
    box.engineType = in.Letter();
    in.Floats({&car.brakeDeceleration, &car.brakeBias});
    car.brakeFlag = in.Int() != 0;
    in.Floats({&car.steeringLock, &car.suspensionForce, &car.suspensionDamping});
    // Must still be read, or each later value would come from the column before its own.
    in.Text(); // A spare column.
    in.Floats({&car.suspensionUpperLimit, &car.suspensionLowerLimit, &car.suspensionBias, &car.tyreTorqueShare});
    in.Floats({&car.doorOffset, &car.collisionDamageMultiplier});
    car.value = in.Int();
    car.flags = ParseHex(in.Text()).value_or(0);
    car.frontLights = SaturatingCast<uint8_t>(in.Int());
    car.rearLights = SaturatingCast<uint8_t>(in.Int());
    return car;
}

/// Whether the physics can divide by all that it needs to. A boat has no springs: those columns mean other things.
bool IsUsable(const CHandlingData& car) {
    // Has to run before the conversion, which divides by `mass`, `percentSubmerged` and
    // `numGears`, and while `maxVelocity` is still in km/h.
    const CGearBox& box = car.gearBox;
    const bool hasSprings = car.suspensionForce != 0.0f && car.suspensionUpperLimit != car.suspensionLowerLimit;
    return car.mass > 0.0f && car.turnMass > 0.0f && car.percentSubmerged != 0 && box.numGears != 0 &&
           box.engineInertia != 0.0f && box.maxVelocity <= kMaxKmh && car.steeringLock != 0.0f &&
           (hasSprings || car.Has(HandlingFlag::Boat));
}

/// The speed at which the engine's pull just makes up for the drag.
float FindTopSpeed(const CHandlingData& car) {
    // Expects the acceleration per step squared, but not yet split between the wheels. An
    // acceleration of 20 in the file arrives as 0.0032, a pull of 0.000533. With drag 2 and a
    // start at 1.0, the search stops at 0.73, where the loss is 0.000533; at 0.74 it is still
    // 0.000548.
    const float pull = car.gearBox.engineAcceleration / 6.0f;
    const float drag = car.dragMultiplier;
    float speed = car.gearBox.maxVelocity;
    while (speed > 0.0f) {
        speed -= 0.01f;
        const float loss =
            drag >= 0.01f ? Square(speed) * 0.0005f * drag : speed - speed / (1.0f + drag * Square(speed));
        if (pull >= loss) {
            break;
        }
    }
    return speed;
}

// Scales the record in place, so it must run exactly once for each record read.
void ConvertToGameUnits(CHandlingData& car) {
    CGearBox& box = car.gearBox;
    box.engineAcceleration = box.engineAcceleration * 0.4f * kPerStepSquared;
    box.maxVelocity *= kPerStepFromKmh;
    car.brakeDeceleration *= kPerStepSquared;
    car.inverseMass = 1.0f / car.mass;
    // A mass of 1000 at 80 percent gives 10.
    car.buoyancyConstant = car.mass * 0.8f / car.percentSubmerged;
    // A mass of 2000 keeps the file's value, and 4000 halves it.
    car.collisionDamageMultiplier = car.collisionDamageMultiplier * 2000.0f / car.mass;

    if (car.id == kToyCarId) {
        box.topSpeed = box.maxVelocity;
        box.reverseSpeed = -box.maxVelocity;
    } else {
        const bool isBike = car.id >= CHandlingTable::kFirstBikeId && car.id < CHandlingTable::kFirstBoatId;
        box.topSpeed = FindTopSpeed(car);
        // The 20 percent on top leaves room above the balance speed before `ProcessGear` cuts the
        // drive altogether.
        box.maxVelocity = box.topSpeed * 1.2f;
        box.reverseSpeed = isBike ? -0.05f : -0.2f;
    }
    // Must come after `FindTopSpeed`, which needs the full pull. The value is per driven wheel:
    // 0.0032 becomes 0.0008 on four wheels or 0.0016 on two.
    box.engineAcceleration *= box.driveType == eDriveType::FourWheel ? 0.25f : 0.5f;
    // Comes last because it reads the final `maxVelocity` and `reverseSpeed`.
    box.BuildGears();
}

CBikeHandlingData ReadBike(int id, Columns& in) {
    CBikeHandlingData bike{.id = id};
    in.Floats({&bike.leanForwardShift, &bike.leanForwardTorque, &bike.leanBackShift, &bike.leanBackTorque});
    // The file gives degrees: 30 is stored as 0.5.
    bike.maxLeanSine = std::sin(DegToRad(in.Float()));
    bike.spareLeanAngle = DegToRad(in.Float());
    in.Floats({&bike.leanDamping, &bike.steerGripFactor, &bike.looseGroundGripFactor, &bike.riderlessComHeight});
    bike.wheelieAngleSine = std::sin(DegToRad(in.Float()));
    bike.stoppieAngleSine = std::sin(DegToRad(in.Float()));
    in.Floats({&bike.wheelieSteer, &bike.wheelieStability, &bike.stoppieStability});
    return bike;
}

CFlyingHandlingData ReadFlyer(int id, Columns& in) {
    CFlyingHandlingData flyer{.id = id};
    in.Floats({&flyer.thrust, &flyer.thrustFallOff, &flyer.yaw, &flyer.yawStab, &flyer.sideSlip, &flyer.roll});
    in.Floats({&flyer.rollStab, &flyer.pitch, &flyer.pitchStab, &flyer.formLift, &flyer.attackLift, &flyer.moveRes});
    in.Floats({&flyer.turnResX, &flyer.turnResY, &flyer.turnResZ});
    in.Floats({&flyer.turnResSpeedX, &flyer.turnResSpeedY, &flyer.turnResSpeedZ});
    return flyer;
}

CBoatHandlingData ReadBoat(int id, Columns& in) {
    CBoatHandlingData boat;
    boat.id = id;
    in.Floats({&boat.propellerScaleY, &boat.propellerScaleZ, &boat.thrustPointDepth});
    in.Floats({&boat.bowLiftFactor, &boat.bowLiftLimit, &boat.bowLiftOffset, &boat.splashSoundFactor});
    in.Floats({&boat.waterResistance.x, &boat.waterResistance.y, &boat.waterResistance.z});
    in.Floats({&boat.turnDamping.x, &boat.turnDamping.y, &boat.turnDamping.z, &boat.cameraHeight});
    return boat;
}

/// False when the line has no record to go to, or values that cannot be used.
bool ParseLine(CHandlingTable& table, char marker, Columns in) {
    constexpr char kBike = '!';
    constexpr char kFlyer = '$';
    constexpr char kBoat = '%';
    // On these lines the marker is a column of its own, and the name follows it.
    if (marker == kBike || marker == kFlyer || marker == kBoat) {
        in.Text();
    }
    const int id = MatchId(in.Text());
    if (marker == kBoat) {
        table.GetBoatRecord(id) = ReadBoat(id, in);
        return true;
    }
    if (marker == kBike) {
        // Without this test `GetBikeRecord` would fall back to the first bike, and the line would
        // overwrite it.
        if (id < CHandlingTable::kFirstBikeId || id >= CHandlingTable::kFirstBoatId) {
            return false;
        }
        table.GetBikeRecord(id) = ReadBike(id, in);
        return true;
    }
    if (id == CHandlingTable::kNumIds) {
        return false;
    }
    if (marker == kFlyer) {
        // No upper test is needed, as an unmatched name has already returned.
        if (id < CHandlingTable::kFirstFlyingId) {
            return false;
        }
        table.GetFlyingRecord(id) = ReadFlyer(id, in);
        return true;
    }
    CHandlingData car = ReadCar(id, in);
    if (!IsUsable(car)) {
        return false;
    }
    ConvertToGameUnits(car);
    // Reached only by a complete, converted record. A refused line leaves the old content, and a
    // second line for the same id replaces the first.
    table.records[id] = car;
    return true;
}

template <class Records>
auto& RecordOrFirst(Records& records, int index) {
    // The signed size lets a negative index, from an id below the kind's first, compare correctly.
    return records[index >= 0 && index < std::ssize(records) ? index : 0];
}

} // namespace

void CHandlingTable::Init() {
    *this = {};
    // The records were cleared in place, so pointers to them stay valid and see the new values.
    LoadFile();
}

void CHandlingTable::LoadFile() {
    CFileAccess::SelectDir("Data");
    // A file that cannot be read counts as empty text, which leaves the table as it was.
    const std::vector<uint8_t> bytes = CFileAccess::ReadWholeFile(kFileName).value_or(std::vector<uint8_t>());
    CFileAccess::SelectDir("");
    Parse({reinterpret_cast<const char*>(bytes.data()), std::min(bytes.size(), kMaxFileSize)});
}

void CHandlingTable::Parse(std::string_view text) {
    // Blank lines and comments count too, so the logged number matches the file.
    for (int number = 1; !text.empty(); ++number) {
        const size_t length = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, length);
        // The last line may lack a line break; `min` then keeps the cut within the text.
        text.remove_prefix(std::min(length + 1, text.size()));
        // The mark must fill the whole line. With anything after it, the line is skipped as a
        // comment and reading goes on.
        if (line == kEndMark) {
            return;
        }
        // The temporary list of columns lives until `ParseLine` returns, which is as long as
        // `Columns` needs it.
        if (!line.empty() && line.front() != ';' && !ParseLine(*this, line.front(), Columns(SplitColumns(line)))) {
            LogError("%s: line %d names no record of its kind, or has a value that cannot be used", kFileName, number);
        }
    }
}

bool CHandlingTable::IsFilled(int id) const {
    // Mass serves as the mark of a filled record, since `IsUsable` refuses a mass of 0 or less.
    return id >= 0 && id < kNumIds && records[id].mass > 0.0f;
}

CBikeHandlingData& CHandlingTable::GetBikeRecord(int id) {
    return RecordOrFirst(bikeRecords, id - kFirstBikeId);
}

CBoatHandlingData& CHandlingTable::GetBoatRecord(int id) {
    return RecordOrFirst(boatRecords, id - kFirstBoatId);
}

CFlyingHandlingData& CHandlingTable::GetFlyingRecord(int id) {
    return RecordOrFirst(flyingRecords, id - kFirstFlyingId);
}

CHandlingData* HandlingOfModel(int model) {
    const CVehicleModelInfo* info = CModelInfoStore::GetVehicle(model);
    // The model's `handlingId` indexes the array directly, so it must be below `kNumIds`.
    return info != nullptr && gHandlingTable != nullptr ? &gHandlingTable->records[info->handlingId] : nullptr;
}
