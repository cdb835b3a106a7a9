// A save in the first slot, as the save page looks at it and as loading it reads it, block by block. No script is
// loaded, so a save with a script block stops there, as one of another game does.

#include <cstddef>
#include <cstdint>
#include <string>

#include "effects/TimeCycle.h"
#include "fuzz/Support.h"
#include "host/save/SaveGame.h"
#include "world/Pools.h"

namespace {

constexpr int32_t kSlot = 0;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string fileName = [] {
        // A save is loaded into a running game, which has its pools and its time cycle.
        static CTimeCycle cycle;
        gTimeCycle = &cycle;
        CPools::Initialise();
        SaveGame_InitNames();
        return SaveGame_MakeSlotFileName(kSlot).value_or("");
    }();
    fuzz::PutBundleFile(fileName, {data, size});
    SaveGame_ScanSlots();
    if (SaveGame_SelectLoadSlot(kSlot) && SaveGame_ReadBlocks()) {
        SaveGame_FinishLoad();
    }
    return 0;
}
