#pragma once

#include <filesystem>

namespace test {

/// The root of the checkout.
std::filesystem::path SourceDir();

/// The folder that holds the executables of this build.
std::filesystem::path BuildDir();

/// The generated sample bundle.
std::filesystem::path SampleBundleDir();

} // namespace test
