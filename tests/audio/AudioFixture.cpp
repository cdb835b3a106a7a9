/*
 * Runs the sample manager on an OpenAL Soft loopback device, so that a test pulls the mix itself
 * and measures it. SetUp installs the clock and the device opener; WriteBanks must come before
 * StartSound, and Render needs the device that the opener stores. TearDown shuts the manager down
 * before it drops the opener and the clock, both of which capture the fixture.
 */
#include "audio/AudioFixture.h"

#include <AL/alc.h>
#include <AL/alext.h>

#include <cmath>
#include <numbers>

#include "audio/device/SampleManager.h"
#include "base/MediaClock.h"

namespace test {
namespace {

LPALCLOOPBACKOPENDEVICESOFT OpenLoopback() {
    return reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
}

} // namespace

void AudioFixture::SetUp() {
    GameClock_SetSource([this] { return clockSeconds; });
    CSampleManager::deviceOpener.open = [this]() -> void* {
        LPALCLOOPBACKOPENDEVICESOFT open = OpenLoopback();
        device = open != nullptr ? open(nullptr) : nullptr;
        return device;
    };
    // The two channels of 16-bit samples match the buffer that Render passes. HRTF is off so that
    // it can't colour the levels of the two sides.
    CSampleManager::deviceOpener.attributes = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, ALC_HRTF_SOFT, ALC_FALSE, 0};
}

void AudioFixture::TearDown() {
    CSampleManager::Shutdown();
    CSampleManager::deviceOpener = {};
    GameClock_SetSource({});
}

void AudioFixture::WriteBanks(const std::vector<sample::audio::SampleEntry>& entries, const std::vector<int16_t>& raw) {
    std::vector<sample::audio::SampleEntry> table(5661);
    std::copy(entries.begin(), entries.end(), table.begin());
    bundle.Write("AUDIO/NonPedBankLUT.dat", sample::audio::WriteSampleTable(table));
    std::vector<uint8_t> bytes;
    for (int16_t value : raw) {
        // Low byte first: -2 is 0xFFFE and is written as FE FF.
        bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(value) & 0xFF));
        bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8));
    }
    bundle.Write("AUDIO/NonPedBank.RAW", bytes);
}

bool AudioFixture::StartSound() {
    return CSampleManager::Initialise(false);
}

std::vector<int16_t> AudioFixture::Render(int32_t frames) {
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    std::vector<int16_t> mix(static_cast<size_t>(frames) * 2);
    render(static_cast<ALCdevice*>(device), mix.data(), frames);
    return mix;
}

double AudioFixture::Level(const std::vector<int16_t>& mix, int32_t side) {
    double sum = 0.0;
    // side is 0 for left and 1 for right. The mix must hold at least one frame, or the division
    // below is 0 by 0.
    for (size_t i = static_cast<size_t>(side); i < mix.size(); i += 2) {
        sum += static_cast<double>(mix[i]) * mix[i];
    }
    return std::sqrt(sum / static_cast<double>(mix.size() / 2));
}

void AudioFixture::SetClockMs(uint32_t ms) {
    clockSeconds = ms / 1000.0;
}

std::vector<int16_t> Tone(float hz, int32_t samples, float amplitude) {
    std::vector<int16_t> pcm(static_cast<size_t>(samples));
    for (int32_t i = 0; i < samples; ++i) {
        const float t = static_cast<float>(i) / 22050.0f;
        // An amplitude of 0.5 peaks at about 16384; above 1 the result would not fit 16 bits.
        pcm[static_cast<size_t>(i)] = static_cast<int16_t>(
            std::lround(amplitude * 32767.0f * std::sin(2.0f * std::numbers::pi_v<float> * hz * t)));
    }
    return pcm;
}

} // namespace test
