#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "sample/audio/AudioContent.h"
#include "support/TempBundle.h"

namespace test {

/// The sample manager on a loopback device, whose stereo mix the test renders itself, over a bundle of its own.
class AudioFixture : public ::testing::Test {
protected:
    static constexpr int32_t kMixRate = 22050;

    void SetUp() override;
    void TearDown() override;

    /// Writes a raw bank and its table; returns nothing.
    void WriteBanks(const std::vector<sample::audio::SampleEntry>& entries, const std::vector<int16_t>& raw);
    /// Starts the manager over what was written; false when it refused.
    bool StartSound();
    /// Interleaved left and right samples.
    std::vector<int16_t> Render(int32_t frames);
    /// Root mean square of one side of a rendered stereo block.
    static double Level(const std::vector<int16_t>& mix, int32_t side);
    /// The test's own real-time clock, in milliseconds.
    void SetClockMs(uint32_t ms);

    TempBundle bundle;
    void* device = nullptr;
    double clockSeconds = 1.0;
};

/// A tone as 16-bit mono at 22,050 Hz.
std::vector<int16_t> Tone(float hz, int32_t samples, float amplitude = 0.5f);

} // namespace test
