#pragma once

#include "sample/Bundle.h"
#include "sample/Level.h"
#include "support/SceneFixture.h"
#include "support/TempBundle.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace test {

/// A level that the test describes to the generator, and that the real loader and streamer then read from a real
/// bundle. Needs no display. The stream thread runs, so a suite's name must contain "Thread".
class LevelFixture : public testing::Test {
protected:
    LevelFixture();
    ~LevelFixture() override;

    /// Defines a prop, with a box as its streamed model file, and returns its number.
    int AddProp(const std::string& name, const std::string& dictionary = "generic", float drawDistance = 100.0f);
    /// A streamed dictionary without textures.
    void AddDictionary(const std::string& name);
    static sample::Bytes BoxModelFile(const std::string& name);

    /// Writes what has been described, and reads it as a level start does.
    void LoadLevel();

    /// The streamer's step of that many frames. Each read is finished before the next frame.
    static void StreamFrames(int count = 1);

    TempBundle folder;
    TextureStoreScope textureStore;
    TestWorld world;
    sample::Bundle bundle{{}};
    sample::Level level{bundle};
};

} // namespace test
