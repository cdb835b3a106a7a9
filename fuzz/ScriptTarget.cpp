// A compiled script as the game loads it: the main part with its tables, each of the first missions into the mission
// area, and then the operands that a thread reads from the start of each, of every kind in turn, until the thread
// leaves script memory or its locals. Last the input is read once more, as the script block of a save, against the
// script it made.

#include <array>
#include <cstddef>
#include <cstdint>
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

void ReadOperand(OperandReader& reader, int kind) {
    switch (kind) {
    case 0: {
        std::array<int32_t, kArgsPerList> values = {};
        reader.thread.ReadArgs(values);
        break;
    }
    case 1:
        reader.ReadGroundPoint();
        break;
    case 2:
        reader.ReadNamedModel();
        break;
    case 3:
        reader.ReadText();
        break;
    case 4:
        reader.ReadGlobalOffset();
        break;
    case 5:
        reader.ReadEntity<CPed>();
        break;
    case 6:
        reader.ReadEntity<CVehicle>();
        break;
    case 7:
        reader.ReadEntity<CPlayerInfo>();
        break;
    case 8:
        reader.thread.PeekOperandIdentity();
        break;
    default:
        if (int32_t* variable = reader.ReadVariable()) {
            ++*variable;
        }
        break;
    }
}
constexpr int kOperandKinds = 10;

void ReadOperandsFrom(uint32_t offset) {
    CScriptThread* thread = CScriptEngine::StartThread(offset);
    if (thread == nullptr) {
        return;
    }
    for (int step = 0; step < kReadsPerThread && thread->IsActive; ++step) {
        OperandReader reader(*thread, 0);
        ReadOperand(reader, step % kOperandKinds);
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
