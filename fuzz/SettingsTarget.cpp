// The settings file, read into the front end as the game reads it at start.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "frontend/menus/FrontEnd.h"
#include "fuzz/Support.h"

namespace {

constexpr std::string_view kFileName = "zrk_ntr.set";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::PutBundleFile(kFileName, {data, size});
    Settings_Load(gFrontEnd);
    return 0;
}
