/*
 * Gives tests the source and build folders, which macros fix at compile time.
 */
#include "support/Paths.h"

namespace test {

std::filesystem::path SourceDir() {
    return HALDEN_SOURCE_DIR;
}

std::filesystem::path BuildDir() {
    return HALDEN_BUILD_DIR;
}

std::filesystem::path SampleBundleDir() {
    return BuildDir() / "bundle";
}

} // namespace test
