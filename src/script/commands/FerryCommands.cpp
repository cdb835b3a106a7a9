// The two car ferries: where they are, their ramps and their schedule.

#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "vehicles/Ferry.h"

#include <cmath>

namespace {

/// A ferry named by its index in the ferry system, 0 or 1.
struct FerryRef {
    CFerry* operator->() const { return ferry; }

    CFerry* ferry = nullptr;
};

/// Null for an index outside the system, and for a ferry that has not been made.
CFerry* FindFerry(int32_t index) {
    FerrySystem* system = CFerry::GetSystem();
    if (system == nullptr || index < 0 || static_cast<size_t>(index) >= system->ferries.size()) {
        return nullptr;
    }
    return system->ferries[static_cast<size_t>(index)].Get();
}

} // namespace

template <>
struct ScriptOperand<FerryRef> : ValueOperand<FerryRef, OperandKind::Int> {
    explicit ScriptOperand(OperandReader& in) : ValueOperand{{FindFerry(in.ReadInt())}} {
        in.Require(value.ferry != nullptr);
    }
};

namespace {

constexpr int32_t kNoFerry = -1;

void GetStoppedFerryNear(float x, float y, int32_t& ferry) {
    const CFerry* nearest = CFerry::FindNearestFerry(x, y);
    ferry = nearest != nullptr && nearest->IsStopped() ? nearest->ferryIndex : kNoFerry;
}

void GetFerryBoardingPoint(FerryRef ferry, eBoardingPoint kind, int32_t end, uint8_t carPoint, float& x, float& y) {
    const CVector point = ferry->GetBoardingPoint(kind, end, carPoint);
    x = point.x;
    y = point.y;
}

/// Radians, unlike the script's other headings.
void GetFerryHeading(FerryRef ferry, float& heading) {
    const CVector& forward = ferry->GetForward();
    heading = forward.x == 0.0f && forward.y == 0.0f ? 0.0f : std::atan2(-forward.x, forward.y);
}

/// The first operand has no use.
void SetFerriesPaused(int32_t /*unused*/, bool on) {
    if (FerrySystem* system = CFerry::GetSystem()) {
        system->paused = on;
    }
}

} // namespace

void AddFerryCommands(ScriptCommandTable& table) {
    table.Add(1497, "IgnoreOneOperand1497", [](int32_t /*unused*/) {});
    table.Add(1498, "CreateFerries", CFerry::CreateFerries);
    table.Add(1499, "GetStoppedFerryNear", GetStoppedFerryNear);
    table.Add(1500, "OpenFerryRamps", [](FerryRef ferry) { ferry->OpenRamps(); });
    table.Add(1501, "CloseFerryRamps", [](FerryRef ferry) { ferry->CloseRamps(); });
    table.Add(1502, "AreFerryRampsOpen", [](FerryRef ferry) { return ferry->AreRampsOpen(); });
    table.Add(1503, "AreFerryRampsClosed", [](FerryRef ferry) { return ferry->AreRampsClosed(); });
    table.Add(1504, "SkipFerryToNextStop", [](FerryRef ferry) { ferry->SkipToNextStop(); });
    table.Add(1507, "GetFerryBoardingPoint", GetFerryBoardingPoint);
    table.Add(1508, "GetFerryHeading", GetFerryHeading);
    table.Add(1509, "SetFerriesPaused", SetFerriesPaused);
    table.Add(1510, "FinishFerryRampMove", [](FerryRef ferry) { ferry->FinishRampMove(); });
    table.Add(1583, "SetFerryCollisionMode", CFerry::SetCollisionMode);
}
