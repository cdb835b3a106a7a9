/*
 * Computes each sound sample by sample from sines, noise and decaying envelopes. Every synth
 * function passes a formula to Render, which calls it once for each sample in order of time and
 * turns the result into 16 bits. Many formulas carry state from one sample to the next, such as a
 * noise source, a filter or a running phase, so they depend on that order. Noise seeds are fixed
 * or come from the arguments.
 */
#include "sample/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sample::audio {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

/// The same numbers on every run.
class Noise {
public:
    // The multiplication spreads small seeds far apart, so that neighbouring ones such as 100 and
    // 101 do not start alike.
    explicit Noise(uint32_t seed) : state(seed * 2654435761u + 1u) {}
    float Next() {
        state = state * 1664525u + 1013904223u;
        // Uses the upper 24 bits, which a float holds exactly and which are more random than the
        // low bits of such a generator. The result runs from -1 to just below 1.
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }

private:
    uint32_t state = 1;
};

/// Two-pole resonator: a band of noise around `hz`.
class Resonator {
public:
    Resonator(float hz, float q) {
        // The angle the wave turns through in one sample. A larger q brings r closer to 1, which
        // narrows the band and makes it ring longer: 2600 Hz with q 40 gives about 0.991. The
        // filter only dies away while r stays below 1.
        const float w = kTwoPi * hz / kRate;
        r = 1.0f - w / (2.0f * q);
        c = 2.0f * r * std::cos(w);
    }
    float Step(float in) {
        // The factor 1 - r holds the level down as the resonance sharpens. Each call advances the
        // filter by one sample, so call it exactly once per sample.
        const float out = in * (1.0f - r) + c * y1 - r * r * y2;
        y2 = y1;
        y1 = out;
        return out;
    }

private:
    float r = 0.0f;
    float c = 0.0f;
    float y1 = 0.0f;
    float y2 = 0.0f;
};

int16_t ToSample(float value) {
    // Clamping comes first, because a value beyond 16 bits would wrap into a loud click. Full
    // scale is 32767 both ways, so -32768 does not occur.
    return static_cast<int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

// The count must not be negative, since it becomes the size of the vector; 0 gives an empty clip.
// The wave receives the sample number and the time in seconds.
Pcm Render(int32_t count, auto&& wave) {
    Pcm pcm(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        pcm[static_cast<size_t>(i)] = ToSample(wave(i, static_cast<float>(i) / kRate));
    }
    return pcm;
}

float Frequency(int32_t semitonesFromA4) {
    // Twelve semitones double the pitch: 12 gives 880 Hz and -12 gives 220 Hz.
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

} // namespace

Pcm SynthEngine(float fundamentalHz, int32_t periods) {
    // Rounds the period to whole samples and lets the pitch give way: 55 Hz becomes 401 samples,
    // or about 54.99 Hz. The lower limit of 1 prevents a division by zero at very high pitches.
    const int32_t period = std::max(1, static_cast<int32_t>(std::lround(kRate / fundamentalHz)));
    const float f = static_cast<float>(kRate) / period; // Exactly whole periods, so that the loop has no seam.
    return Render(period * periods, [f](int32_t, float t) {
        float v = 0.0f;
        for (int32_t h = 1; h <= 8; ++h) {
            // Odd firing harmonics louder, like a four-cylinder at idle.
            const float amp = (h % 2 == 0 ? 0.9f : 0.5f) / static_cast<float>(h);
            v += amp * std::sin(kTwoPi * f * h * t + static_cast<float>(h));
        }
        const float throb = 0.8f + 0.2f * std::sin(kTwoPi * f * 0.5f * t);
        return 0.22f * v * throb;
    });
}

Pcm SynthSkid() {
    Noise noise(7);
    Resonator band(1400.0f, 6.0f);
    Resonator squeal(2600.0f, 40.0f);
    return Render(kRate / 2, [&](int32_t, float) {
        // Both filters receive the same noise value, so the hiss and the squeal move together.
        const float n = noise.Next();
        return 2.2f * band.Step(n) + 3.0f * squeal.Step(n);
    });
}

Pcm SynthFootstep(float weight) {
    Noise noise(11);
    Resonator body(180.0f, 2.0f);
    return Render(kRate / 8, [&](int32_t, float t) {
        // Falls to 37% after 18 ms, so the scrape is gone before the deeper thump, which takes 30
        // ms.
        const float envelope = std::exp(-t / 0.018f);
        const float thump = std::sin(kTwoPi * 95.0f * t) * std::exp(-t / 0.03f);
        return weight * (0.35f * thump + 1.6f * body.Step(noise.Next()) * envelope + 0.08f * noise.Next() * envelope);
    });
}

Pcm SynthSiren() {
    float phase = 0.0f;
    return Render(kRate, [&](int32_t, float t) {
        // One rise and fall a second, 650 to 1,350 Hz.
        const float sweep = 0.5f - 0.5f * std::cos(kTwoPi * t);
        // With a changing pitch the phase has to be summed step by step; multiplying the current
        // pitch by t would bend the tone wrongly. The pitch averages 1,000 Hz over the second, so
        // the phase ends on whole turns and the loop joins.
        phase += kTwoPi * (650.0f + 700.0f * sweep) / kRate;
        const float tone = std::sin(phase) + 0.3f * std::sin(2.0f * phase);
        return 0.3f * tone;
    });
}

Pcm SynthGunshot(float size) {
    Noise noise(23);
    Resonator crack(2200.0f, 1.5f);
    Resonator boom(140.0f, 1.2f);
    return Render(kRate / 4, [&](int32_t, float t) {
        const float n = noise.Next();
        const float attack = std::exp(-t / 0.012f);
        // Size stretches only the tail, not the attack, and must be above 0 because it divides. At
        // 1 the boom falls to 37% in 50 ms.
        const float tail = std::exp(-t / (0.05f * size));
        return 0.9f * (0.7f * n * attack + 1.5f * crack.Step(n) * attack + 2.5f * boom.Step(n) * tail);
    });
}

Pcm SynthHorn() {
    return Render(kRate / 2, [](int32_t, float t) {
        // Two square waves, whose sum is 2, 0 or -2. Half a second holds 200 and 250 whole cycles,
        // so the clip ends where it began.
        const float a = std::sin(kTwoPi * 400.0f * t) > 0.0f ? 1.0f : -1.0f;
        const float b = std::sin(kTwoPi * 500.0f * t) > 0.0f ? 1.0f : -1.0f;
        return 0.14f * (a + b);
    });
}

Pcm SynthExplosion() {
    Noise noise(31);
    Resonator low(90.0f, 0.9f);
    Resonator mid(500.0f, 1.0f);
    // Multiplying first matters in whole numbers: 22050 x 6 / 5 is 26460 samples, whereas 6 / 5
    // alone would be 1.
    return Render(kRate * 6 / 5, [&](int32_t, float t) {
        const float n = noise.Next();
        const float envelope = std::exp(-t / 0.35f);
        return envelope * (4.0f * low.Step(n) + 1.2f * mid.Step(n) + 0.2f * n * std::exp(-t / 0.05f));
    });
}

Pcm SynthBeep(float hz) {
    return Render(kRate / 12, [hz](int32_t, float t) {
        // The rise over the first 5 ms avoids a click at the start.
        const float envelope = std::min(1.0f, t / 0.005f) * std::exp(-t / 0.06f);
        return 0.3f * envelope * std::sin(kTwoPi * hz * t);
    });
}

Pcm SynthKnock(float hz) {
    Noise noise(41);
    Resonator body(hz, 4.0f);
    return Render(kRate / 6, [&](int32_t, float t) { return 1.2f * body.Step(noise.Next()) * std::exp(-t / 0.04f); });
}

Pcm SynthVoice(int32_t variant) {
    // The two resonators act as the formants of a vowel. Higher variants move them up, raise the
    // pitch and lengthen the clip, from 0.5 seconds for variant 0 to 0.8 for variant 3.
    Resonator first(650.0f + 60.0f * variant, 5.0f);
    Resonator second(1100.0f + 140.0f * variant, 7.0f);
    float phase = 0.0f;
    const float seconds = 0.5f + 0.1f * variant;
    return Render(static_cast<int32_t>(seconds * kRate), [&](int32_t, float t) {
        // A spoken phrase rises, then falls away at its end.
        const float contour = 1.0f + 0.25f * std::sin(std::numbers::pi_v<float> * t / seconds);
        phase += kTwoPi * (120.0f + 15.0f * variant) * contour / kRate;
        // Folds the running phase into a sawtooth from -1 to 1, whose many harmonics give the
        // resonators something to shape.
        const float buzz = std::fmod(phase, kTwoPi) / std::numbers::pi_v<float> - 1.0f;
        const float syllables = 0.55f + 0.45f * std::sin(kTwoPi * 4.0f * t);
        // Fades in over 20 ms and out over the last 50 ms.
        const float envelope = std::min(1.0f, t / 0.02f) * std::min(1.0f, (seconds - t) / 0.05f);
        return 0.9f * envelope * syllables * (first.Step(buzz) + 0.6f * second.Step(buzz));
    });
}

Pcm SynthTune(int32_t station, float seconds) {
    // Each station has its own key, tempo and figure.
    static constexpr int32_t kScale[7] = {0, 2, 4, 5, 7, 9, 11};
    static constexpr int32_t kProgression[4] = {0, 5, 3, 4};
    // Gives -9 to 2 semitones from A4 for stations from 0 upwards; a negative station would break
    // the remainders here and below. Station 0 gets -9, which is middle C.
    const int32_t key = (station * 5) % 12 - 9;
    // Tempo runs from 84 to 129 beats a minute. Stations twelve apart share key, tempo and figure
    // and differ only in the noise of the hat.
    const float beat = 60.0f / (84.0f + 9.0f * static_cast<float>(station % 6));
    Noise noise(100 + static_cast<uint32_t>(station));
    return Render(static_cast<int32_t>(seconds * kRate), [&](int32_t, float t) {
        const int32_t beatIndex = static_cast<int32_t>(t / beat);
        const float inBeat = t - static_cast<float>(beatIndex) * beat;
        // The chord changes every four beats, and the progression repeats after sixteen.
        const int32_t chord = kProgression[(beatIndex / 4) % 4];
        const int32_t bassNote = key - 24 + kScale[chord % 7];
        const int32_t step = (beatIndex * (3 + station % 3) + beatIndex / 4) % 7;
        // Scale steps past the seventh wrap round and go up an octave. For station 0 at beat 5 the
        // chord is 5 and the step is (15 + 1) % 7 = 2; their sum 7 wraps to the first note plus
        // 12, so the note is -9 + 12 = 3, about 523 Hz.
        const int32_t melodyNote = key + kScale[(chord + step) % 7] + ((chord + step) >= 7 ? 12 : 0);
        const float bass = std::sin(kTwoPi * Frequency(bassNote) * t) * std::exp(-inBeat / (beat * 0.8f));
        const float lead = std::sin(kTwoPi * Frequency(melodyNote) * t + 0.5f * std::sin(kTwoPi * 2.0f * t)) *
                           std::min(1.0f, inBeat / 0.01f) * std::exp(-inBeat / (beat * 0.35f));
        const float kick = beatIndex % 2 == 0 ? std::sin(kTwoPi * 60.0f * inBeat) * std::exp(-inBeat / 0.06f) : 0.0f;
        // The remainder restarts the decay twice a beat, which makes the hat tick on the half
        // beats.
        const float hat = noise.Next() * std::exp(-std::fmod(inBeat, beat * 0.5f) / 0.01f);
        // The weights add up to 0.92, so the mix stays within full scale without clamping.
        return 0.3f * bass + 0.22f * lead + 0.35f * kick + 0.05f * hat;
    });
}

} // namespace sample::audio
