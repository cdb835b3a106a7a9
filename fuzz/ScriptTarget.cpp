// A compiled script as the game loads it: the main part with its tables, each of the first missions into the mission
// area, and then the operands that a thread reads from the start of each, of every kind in turn, until the thread
// leaves script memory or its locals. Last the input is read once more, as the script block of a save, against the
// script it made.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "base/ByteReader.h"
#include "fuzz/Support.h"
#include "peds/player/PlayerInfo.h"
#include "script/OperandReader.h"
#include "script/ScriptEngine.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"

namespace {

constexpr std::string_view kFileName = "Data/main.scm";
constexpr int32_t kMissionsTried = 4;
constexpr int kReadsPerThread = 256;
constexpr size_t kArgsPerList = 8;

void ReadArgList(OperandReader& reader) {
    std::array<int32_t, kArgsPerList> values = {};
    reader.thread.ReadArgs(values);
}

void StepVariable(OperandReader& reader) {
    if (int32_t* variable = reader.ReadVariable()) {
        ++*variable;
    }
}

/// Every kind of operand that commands read, taken in turn.
constexpr void (*kOperandReads[])(OperandReader&) = {
    ReadArgList,
    [](OperandReader& reader) { reader.ReadGroundPoint(); },
    [](OperandReader& reader) { reader.ReadNamedModel(); },
    [](OperandReader& reader) { reader.ReadText(); },
    [](OperandReader& reader) { reader.ReadGlobalOffset(); },
    [](OperandReader& reader) { reader.ReadEntity<CPed>(); },
    [](OperandReader& reader) { reader.ReadEntity<CVehicle>(); },
    [](OperandReader& reader) { reader.ReadEntity<CPlayerInfo>(); },
    [](OperandReader& reader) { reader.thread.PeekOperandIdentity(); },
    StepVariable,
};

void ReadOperandsFrom(uint32_t offset) {
    CScriptThread* thread = CScriptEngine::StartThread(offset);
    if (thread == nullptr) {
        return;
    }
    for (int step = 0; step < kReadsPerThread && thread->IsActive; ++step) {
        OperandReader reader(*thread, 0);
        kOperandReads[static_cast<size_t>(step) % std::size(kOperandReads)](reader);
    }
    if (thread->IsActive) {
        thread->End();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool poolsReady = [] {
        CPools::Initialise();
        return true;
    }();
    (void)poolsReady;
    fuzz::PutBundleFile(kFileName, {data, size});
    if (CScriptEngine::Init(false)) {
        ReadOperandsFrom(0);
        for (int32_t mission = 0; mission < std::min<int32_t>(CScriptEngine::MissionCount, kMissionsTried); ++mission) {
            if (CScriptEngine::LoadMission(mission)) {
                ReadOperandsFrom(CScriptEngine::MainPartSize);
            }
        }
        ByteReader saved(data, size);
        CScriptEngine::LoadState(saved);
    }
    CScriptEngine::Shutdown();
    return 0;
}
