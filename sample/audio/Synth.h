#pragma once

#include <cstdint>
#include <vector>

// Sound synthesis for the sample banks and the radio: 16-bit mono at 22,050 Hz.

namespace sample::audio {

constexpr int32_t kRate = 22050;

using Pcm = std::vector<int16_t>;

/// A looping engine hum whose length is whole periods of its fundamental.
Pcm SynthEngine(float fundamentalHz, int32_t periods);
/// Tyres sliding on tarmac: a loop of resonant noise.
Pcm SynthSkid();
/// A shoe on a hard floor.
Pcm SynthFootstep(float weight);
/// One rise and fall of a two-tone siren, ready to loop.
Pcm SynthSiren();
/// A pistol-like crack with a short tail.
Pcm SynthGunshot(float size);
Pcm SynthHorn();
Pcm SynthExplosion();
Pcm SynthBeep(float hz);
/// A soft knock for whatever has no sound of its own yet.
Pcm SynthKnock(float hz);
/// A short murmur with the pitch contour of a phrase.
Pcm SynthVoice(int32_t variant);
/// A tune of some bars in the manner of one station.
Pcm SynthTune(int32_t station, float seconds);

} // namespace sample::audio
