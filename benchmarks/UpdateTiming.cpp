// The benchmarks' link sends the frame's call of the world update through here (`--wrap`), so that the update is
// timed inside real frames without a hook in the game.
#include "UpdateTiming.h"

#include <chrono>

namespace {

double gLastSeconds = 0.0;

} // namespace

// CGame::Process(), by its linker name.
extern "C" void __real__ZN5CGame7ProcessEv();

extern "C" void __wrap__ZN5CGame7ProcessEv() {
    const auto start = std::chrono::steady_clock::now();
    __real__ZN5CGame7ProcessEv();
    gLastSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

namespace bench {

double LastWorldUpdateSeconds() {
    return gLastSeconds;
}

} // namespace bench
