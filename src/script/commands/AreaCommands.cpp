// The tests of whether somebody is in a place. They differ in who is asked about, in how the place is given, in
// whether height counts, and in how the subject must be travelling. Each can show the place with a marker.

#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/ScriptQueries.h"
#include "script/commands/Topics.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

namespace {

/// In the order in which the numbers of a family follow each other.
enum class Travel : int32_t { AnyMeans, OnFoot, InVehicle, Stopped, StoppedOnFoot, StoppedInVehicle };

constexpr std::array kAnyTravel = {Travel::AnyMeans, Travel::OnFoot,        Travel::InVehicle,
                                   Travel::Stopped,  Travel::StoppedOnFoot, Travel::StoppedInVehicle};
constexpr std::span<const Travel> kMovingOrNot = std::span(kAnyTravel).first(3);
constexpr std::span<const Travel> kAllButAnyMeans = std::span(kAnyTravel).subspan(1);

/// The marker of the player's plain point test is shown only within this distance, on both axes.
constexpr float kMarkerRange = 80.0f;

/// The key of a marker, taken from the operand that comes next. Tests whose place is in the same variable share one.
struct PlaceKey {
    uint32_t value = 0;
};

/// An operand that names a group of peds.
enum class PedGroup : int32_t {};

} // namespace

template <>
struct ScriptOperand<PlaceKey> : ValueOperand<PlaceKey, OperandKind::Int, 0> {
    ScriptOperand(OperandReader& in) : ValueOperand{{in.thread.PeekOperandIdentity()}} {}
};

namespace {

/// The key of a marker that belongs to the command that has just been read.
uint32_t CommandKey(const CScriptThread& thread) {
    return thread.GetIdentity() + thread.Ip;
}

/// Spread over all 32 bits, so that no two targets of nearby commands give the same sum.
uint32_t IdentityOf(const CEntity& entity) {
    constexpr uint32_t kSpread = 0x9E3779B1;
    const int32_t handle = std::max({CPools::GetPedHandle(entity.AsPed()), CPools::GetVehicleHandle(entity.AsVehicle()),
                                     CPools::GetObjectHandle(entity.AsObject())});
    return static_cast<uint32_t>(handle) * kSpread;
}

// ---- Places. Those in two dimensions have no top or bottom, and their marker stands on the ground. ----

struct Box {
    static Box Between(const CVector2D& a, const CVector2D& b) {
        Box box = Between(CVector(a, -INFINITY), CVector(b, INFINITY));
        box.markerZ = kScriptGroundZ;
        return box;
    }
    static Box Between(const CVector& a, const CVector& b) {
        return {{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)},
                {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)},
                0.5f * (a.z + b.z)};
    }
    static Box Around(const CVector2D& centre, const CVector2D& half) {
        return {CVector(centre - half, -INFINITY), CVector(centre + half, INFINITY), kScriptGroundZ};
    }
    static Box Around(const CVector& centre, const CVector2D& half) { return Around(centre.XY(), half); }
    static Box Around(const CVector& centre, const CVector& half) { return {centre - half, centre + half, centre.z}; }

    bool Contains(const CVector& point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y && point.z >= min.z &&
               point.z <= max.z;
    }
    void DrawMarker(uint32_t key) const { DrawScriptAreaMarker(key, min.XY(), max.XY(), markerZ); }

    CVector min;
    CVector max;
    float markerZ = 0.0f;
};

/// A box whose faces count as outside.
struct OpenBox {
    OpenBox(const CVector2D& centre, const CVector2D& half) : centre(centre, 0.0f), half(half, INFINITY) {}
    OpenBox(const CVector& centre, const CVector& half) : centre(centre), half(half) {}

    bool Contains(const CVector& point) const {
        const CVector offset = point - centre;
        return std::abs(offset.x) < half.x && std::abs(offset.y) < half.y && std::abs(offset.z) < half.z;
    }

    CVector centre;
    CVector half;
};

/// A rectangle that lies to the left of one of its edges.
struct AngledBox {
    template <class Point>
    AngledBox(const Point& from, const Point& to, float width)
        : start(from.x, from.y), end(to.x, to.y), width(width), heights(Box::Between(from, to)) {
        if (start != end) {
            along = (end - start).Normalised();
            across = {-along.y, along.x};
        }
    }

    bool Contains(const CVector& point) const {
        const float ahead = DotProduct(point.XY() - start, along);
        const float aside = DotProduct(point.XY() - start, across);
        return ahead >= 0.0f && ahead <= Distance(start, end) && aside >= 0.0f && aside <= width &&
               point.z >= heights.min.z && point.z <= heights.max.z;
    }
    void DrawMarker(uint32_t key) const {
        DrawScriptAngledAreaMarker(key, {start, end, end + across * width, start + across * width}, heights.markerZ);
    }

    CVector2D start;
    CVector2D end;
    float width = 0.0f;
    Box heights; ///< Only its z counts.
    CVector2D along{1.0f, 0.0f};
    CVector2D across{1.0f, 0.0f};
};

// ---- Subjects ----

CVector PositionOf(const CEntity& entity) {
    return entity.GetPosition();
}

CVector PositionOf(CPed& ped) {
    return VehicleOrPed(ped).GetPosition();
}

bool MustBeStill(Travel travel) {
    return travel >= Travel::Stopped;
}

bool TravelsAs(const CPed& ped, Travel travel) {
    if (travel == Travel::OnFoot || travel == Travel::StoppedOnFoot) {
        return !ped.inVehicle;
    }
    return ped.inVehicle || travel == Travel::AnyMeans || travel == Travel::Stopped;
}

/// A ped's handle asks about the ped alone, even when it is the player's ped; a player's index also asks about the
/// moves that bring him to a halt.
bool IsStill(const CPed& ped) {
    return IsPedStill(ped);
}

bool IsStill(const CPlayerPed& player) {
    const auto record =
        std::find_if(gPlayers.begin(), gPlayers.end(), [&](const CPlayerInfo& each) { return each.ped == &player; });
    return record != gPlayers.end() && IsPlayerStill(*record);
}

template <class Ped, class Place>
requires std::is_base_of_v<CPed, Ped>
bool IsIn(Ped& ped, const Place& place, Travel travel) {
    if (MustBeStill(travel) && !IsStill(ped)) {
        return false;
    }
    return place.Contains(PositionOf(ped)) && TravelsAs(ped, travel);
}

bool IsIn(const CVehicle& vehicle, const Box& box, Travel travel) {
    return (!MustBeStill(travel) || IsVehicleStill(vehicle)) && box.Contains(vehicle.GetPosition());
}

bool IsIn(const CObject& object, const Box& box, Travel) {
    return box.Contains(object.GetPosition());
}

/// True for a group with no members too.
bool IsIn(PedGroup group, const Box& box, Travel travel) {
    return std::all_of(CScriptEngine::PedGroups.begin(), CScriptEngine::PedGroups.end(), [&](PedGroupEntry& entry) {
        CPed* member = entry.GetMemberOf(static_cast<int32_t>(group));
        return member == nullptr || IsIn(*member, box, travel);
    });
}

template <class Subject, class Place>
bool TestAndMark(Subject& subject, const Place& place, Travel travel, bool marker, uint32_t key) {
    const bool inside = IsIn(subject, place, travel);
    if (marker) {
        place.DrawMarker(key);
    }
    return inside;
}

// ---- Handlers. `Point` is CVector2D or CVector; `Subject` and `Target` are operand types. ----

template <class Point>
bool LocatePlayerAtPoint(Given<Travel> travel, CPlayerPed& player, PlaceKey key, Point centre, Point half,
                         bool marker) {
    const OpenBox markerRange(CVector2D(centre.x, centre.y), CVector2D(kMarkerRange, kMarkerRange));
    if (marker && markerRange.Contains(PositionOf(player))) {
        Box::Around(centre, half).DrawMarker(key.value);
    }
    return IsIn(player, OpenBox(centre, half), travel);
}

template <class Subject, class Point>
bool LocateAtPoint(Given<Travel> travel, Subject subject, PlaceKey key, Point centre, Point half, bool marker) {
    return TestAndMark(subject, Box::Around(centre, half), travel, marker, key.value);
}

/// A ped that is gone changes neither the condition nor an open and/or group, and shows no marker.
template <class Point>
OptionalTest LocatePedAtPoint(Given<Travel> travel, CPed& ped, PlaceKey key, Point centre, Point half, bool marker) {
    return LocateAtPoint<CPed&>(travel, ped, key, centre, half, marker);
}

/// Each target of the command has a marker of its own.
template <class Subject, class Target, class Point>
bool LocateNear(CScriptThread& thread, Given<Travel> travel, Subject subject, Target& target, Point half, bool marker) {
    const uint32_t key = IdentityOf(target) + CommandKey(thread);
    return TestAndMark(subject, Box::Around(PositionOf(target), half), travel, marker, key);
}

template <class Target>
bool LocateGroupNear(CScriptThread& thread, Given<Travel> travel, PedGroup group, Target& target, CVector2D half,
                     bool marker) {
    return TestAndMark(group, Box::Around(PositionOf(target), half), travel, marker, CommandKey(thread));
}

template <class Subject, class Point>
bool IsBetweenCorners(Given<Travel> travel, Subject subject, PlaceKey key, Point a, Point b, bool marker) {
    return TestAndMark(subject, Box::Between(a, b), travel, marker, key.value);
}

/// The same, with a marker that is never shared.
template <class Subject, class Point>
bool IsInOwnArea(CScriptThread& thread, Given<Travel> travel, Subject subject, Point a, Point b, bool marker) {
    return TestAndMark(subject, Box::Between(a, b), travel, marker, CommandKey(thread));
}

template <class Point>
bool IsPlayerInAngledArea(CScriptThread& thread, Given<Travel> travel, CPlayerPed& player, Point from, Point to,
                          float width, bool marker) {
    return TestAndMark(player, AngledBox(from, to, width), travel, marker, CommandKey(thread));
}

// ---- The table ----

/// A run of numbers, one for each way of travelling.
struct Family {
    Family(std::initializer_list<const char*> names)
        : travels(std::span(kAnyTravel).first(names.size())), names(names.begin(), names.end()) {}

    /// Named as in "IsPedInAreaStoppedOnFoot".
    Family(std::string_view stem, std::span<const Travel> travels) : travels(travels) {
        constexpr std::string_view kSuffixes[] = {"",        "OnFoot",        "InVehicle",
                                                  "Stopped", "StoppedOnFoot", "StoppedInVehicle"};
        for (const Travel travel : travels) {
            names.push_back(std::string(stem).append(kSuffixes[static_cast<size_t>(travel)]));
        }
    }

    template <class Handler>
    const Family& Add(ScriptCommandTable& table, int firstNumber, Handler handler) const {
        for (size_t i = 0; i < travels.size(); ++i) {
            table.Add(firstNumber + static_cast<int>(i), names[i], handler, travels[i]);
        }
        return *this;
    }

    std::span<const Travel> travels;
    std::vector<std::string> names;
};

void AddPlayerTests(ScriptCommandTable& table) {
    table.Add(86, "IsPlayerInArea2D", IsInOwnArea<CPlayerPed&, CVector2D>);
    table.Add(87, "IsPlayerInArea3D", IsInOwnArea<CPlayerPed&, CVector>);
    Family({"LocatePlayerAnyMeans", "LocatePlayerOnFoot", "LocatePlayerInVehicle", "LocateStoppedPlayerAnyMeans",
            "LocateStoppedPlayerOnFoot", "LocateStoppedPlayerInVehicle"})
        .Add(table, 232, LocatePlayerAtPoint<CVector2D>)
        .Add(table, 250, LocatePlayerAtPoint<CVector>);
    Family({"LocatePlayerAnyMeansPed", "LocatePlayerOnFootPed", "LocatePlayerInVehiclePed"})
        .Add(table, 238, LocateNear<CPlayerPed&, CPed, CVector2D>)
        .Add(table, 256, LocateNear<CPlayerPed&, CPed, CVector>);
    Family("IsPlayerInArea", kAllButAnyMeans)
        .Add(table, 412, IsBetweenCorners<CPlayerPed&, CVector2D>)
        .Add(table, 417, IsBetweenCorners<CPlayerPed&, CVector>);
    Family("LocatePlayerNearVehicle", kMovingOrNot)
        .Add(table, 513, LocateNear<CPlayerPed&, CVehicle, CVector2D>)
        .Add(table, 516, LocateNear<CPlayerPed&, CVehicle, CVector>);
    Family("IsPlayerInAngledArea", kAnyTravel)
        .Add(table, 690, IsPlayerInAngledArea<CVector2D>)
        .Add(table, 696, IsPlayerInAngledArea<CVector>);
}

void AddPedTests(ScriptCommandTable& table) {
    table.Add(163, "IsPedInArea2D", IsInOwnArea<CPed&, CVector2D>);
    table.Add(164, "IsPedInArea3D", IsInOwnArea<CPed&, CVector>);
    Family({"LocatePedAnyMeans", "LocatePedOnFoot", "LocatePedInVehicle", "LocateStoppedPedAnyMeans",
            "LocateStoppedPedOnFoot", "LocateStoppedPedInVehicle"})
        .Add(table, 241, LocatePedAtPoint<CVector2D>)
        .Add(table, 259, LocatePedAtPoint<CVector>);
    Family({"LocatePedAnyMeansPed", "LocatePedOnFootPed", "LocatePedInVehiclePed"})
        .Add(table, 247, LocateNear<CPed&, CPed, CVector2D>)
        .Add(table, 265, LocateNear<CPed&, CPed, CVector>);
    Family("IsPedInArea", kAllButAnyMeans)
        .Add(table, 422, IsBetweenCorners<CPed&, CVector2D>)
        .Add(table, 427, IsBetweenCorners<CPed&, CVector>);
    Family("LocatePedNearVehicle", kMovingOrNot)
        .Add(table, 519, LocateNear<CPed&, CVehicle, CVector2D>)
        .Add(table, 522, LocateNear<CPed&, CVehicle, CVector>);
    Family("LocatePedNearObject", kMovingOrNot)
        .Add(table, 1142, LocateNear<CPed&, CObject, CVector2D>)
        .Add(table, 1145, LocateNear<CPed&, CObject, CVector>);
}

void AddVehicleAndObjectTests(ScriptCommandTable& table) {
    table.Add(176, "IsVehicleInArea2D", IsInOwnArea<CVehicle&, CVector2D>);
    table.Add(177, "IsVehicleInArea3D", IsInOwnArea<CVehicle&, CVector>);
    table.Add(432, "IsVehicleInAreaStopped", IsBetweenCorners<CVehicle&, CVector2D>, Travel::Stopped);
    table.Add(433, "IsVehicleInAreaStopped", IsBetweenCorners<CVehicle&, CVector>, Travel::Stopped);
    table.Add(434, "LocateVehicleAtPoint", LocateAtPoint<CVehicle&, CVector2D>);
    table.Add(435, "LocateVehicleAtPointStopped", LocateAtPoint<CVehicle&, CVector2D>, Travel::Stopped);
    table.Add(436, "LocateVehicleAtPoint", LocateAtPoint<CVehicle&, CVector>);
    table.Add(437, "LocateVehicleAtPointStopped", LocateAtPoint<CVehicle&, CVector>, Travel::Stopped);

    table.Add(1258, "IsObjectInArea2D", LocateAtPoint<CObject&, CVector2D>);
    table.Add(1259, "IsObjectInArea3D", LocateAtPoint<CObject&, CVector>);
    table.Add(1262, "IsObjectInRect2D", IsBetweenCorners<CObject&, CVector2D>);
    table.Add(1263, "IsObjectInRect3D", IsBetweenCorners<CObject&, CVector>);
}

void AddGroupTests(ScriptCommandTable& table) {
    Family("LocateGroupAtPoint", kAnyTravel).Add(table, 640, LocateAtPoint<PedGroup, CVector2D>);
    Family("LocateGroupNearPed", kMovingOrNot).Add(table, 646, LocateGroupNear<CPed>);
    Family("LocateGroupNearVehicle", kMovingOrNot).Add(table, 649, LocateGroupNear<CVehicle>);
    Family("LocateGroupNearPlayer", kMovingOrNot).Add(table, 652, LocateGroupNear<CPlayerPed>);
    Family("IsGroupInArea", kAnyTravel).Add(table, 655, IsInOwnArea<PedGroup, CVector2D>);
}

} // namespace

void AddAreaCommands(ScriptCommandTable& table) {
    AddPlayerTests(table);
    AddPedTests(table);
    AddVehicleAndObjectTests(table);
    AddGroupTests(table);
}
