#include <algorithm>

#include "audio/device/SampleManager.h"
#include "audio/entities/EntitySounds.h"
#include "audio/manager/AudioManager.h"
#include "effects/sky/WeatherCycle.h"

namespace {

constexpr uint8_t kLeftPan = 0;
constexpr uint8_t kCentrePan = 63;
constexpr uint8_t kRightPan = 127;
constexpr uint8_t kMenuBank = 3;
constexpr uint32_t kRepeatFrames = 5;

/// What the front-end sounds keep between frames.
struct FrontEndState {
    uint8_t counter = 0;         ///< Runs freely.
    uint32_t guard = 0;          ///< Frame before which guarded sounds stay quiet.
    uint32_t countdownGuard = 0; ///< The same for the countdown.
    int32_t tuningSample = 255;  ///< 255 to 257.
};

FrontEndState gFrontEnd;

void Play(int32_t sample, uint8_t bank, uint32_t frequency, uint8_t volume, uint8_t pan, int32_t priority = 0,
          float distance = 1.0f) {
    CSoundRequest& r = gAudioManager.request;
    r.sampleId = sample;
    r.bank = bank;
    r.frequency = frequency;
    r.volume = volume;
    r.is2D = true;
    r.pan = pan;
    r.counter = gFrontEnd.counter++;
    r.loopCount = 1;
    r.restart = true;
    r.priority = priority;
    r.distance = distance;
    r.reflect = false;
    r.releaseFrames = 0;
    r.dopplerFactor = 0.0f;
    gAudioManager.AddRequest();
}

uint32_t Hz(int32_t sample) {
    return CSampleManager::GetSampleFrequency(sample);
}

void Plain(int32_t sample, uint8_t bank = 0) {
    Play(sample, bank, Hz(sample), 127, kCentrePan);
}

/// Sample s on the left, s + 1 on the right, and with `centre` also s - 1 in the middle.
void Pair(int32_t sample, uint32_t frequency, bool centre, uint8_t bank = 0) {
    Play(sample, bank, frequency, 127, kLeftPan);
    Play(sample + 1, bank, frequency, 127, kRightPan);
    if (centre) {
        Play(sample - 1, bank, Hz(sample - 1), 127, kCentrePan);
    }
}

bool Guarded(uint32_t& guard) {
    if (gAudioManager.frameCounter <= guard) {
        return true;
    }
    guard = gAudioManager.frameCounter + kRepeatFrames;
    return false;
}

void Tuning() {
    constexpr int32_t kFirst = 255;
    constexpr int32_t kEnd = 258;
    int32_t& id = gFrontEnd.tuningSample;
    id += (gAudioManager.random[1] & 1) != 0 ? 1 : 2;
    if (id >= kEnd) {
        id -= 3;
    }
    id = std::clamp(id, kFirst, kEnd - 1);
    const uint32_t hz = static_cast<uint32_t>(static_cast<int32_t>(Hz(id)) + gAudioManager.RandomVariation(1500));
    Play(id, 0, hz, 127, kCentrePan);
}

void BulletPass(int32_t event, float value) {
    const int32_t sample = static_cast<int32_t>((gAudioManager.random[0] & 1) | 26);
    const uint32_t hz = Hz(sample);
    const uint32_t spread =
        static_cast<uint32_t>(static_cast<int32_t>(hz) + gAudioManager.RandomVariation(static_cast<int32_t>(hz >> 5)));
    const auto volume = static_cast<uint8_t>(std::clamp(value, 0.0f, 127.0f));
    Play(sample, 0, spread, volume, event == 184 ? 20 : 107, 10, 100.0f);
}

void OneEvent(int32_t event, float value) {
    switch (event) {
    case 59:
        Plain(164);
        break;
    case 60:
        Plain(165);
        break;
    case 63:
    case 64:
    case 66:
        Pair(308, 5382, true);
        break;
    case 65:
    case 71:
    case 72:
    case 73:
    case 79:
    case 81:
    case 82:
    case 83:
    case 85:
    case 100:
    case 101:
        if (!Guarded(gFrontEnd.guard)) {
            Pair(221, Hz(221), false);
        }
        break;
    case 67:
    case 68:
    case 69:
    case 77:
    case 78:
        if (!Guarded(gFrontEnd.guard)) {
            Pair(308, Hz(308), true);
        }
        break;
    case 80:
        if (!Guarded(gFrontEnd.guard)) {
            Pair(308, 5382, true);
        }
        break;
    case 84:
    case 169:
    case 179:
        Pair(205, Hz(205), false);
        break;
    case 86:
    case 87:
    case 88:
    case 89:
        if (!Guarded(gFrontEnd.guard)) {
            Pair(234, Hz(234), true);
        }
        break;
    case 159:
    case 160:
    case 161:
    case 168:
        if (!Guarded(gFrontEnd.countdownGuard)) {
            Pair(234, Hz(234), true);
        }
        break;
    case 162:
        Pair(194, Hz(194), true);
        break;
    case 167:
        Plain(295);
        break;
    case 176:
        Play(254, 0, 28509, 127, kCentrePan);
        break;
    case 177:
        Play(254, 0, 32000, 127, kCentrePan);
        break;
    case 178:
        if (CWeatherCycle::wind > 1.0f) {
            Play(202, 0, Hz(202), static_cast<uint8_t>(std::clamp(CWeatherCycle::wind * 127.0f - 127.0f, 0.0f, 127.0f)),
                 kCentrePan);
        }
        break;
    case 184:
    case 185:
        BulletPass(event, value);
        break;
    case 193:
        Plain(9);
        break;
    case 194:
        Tuning();
        break;
    case 195:
        Plain(5522, kMenuBank);
        break;
    case 196:
        Plain(5518, kMenuBank);
        break;
    case 197:
        Plain(5515, kMenuBank);
        break;
    case 198:
        Pair(5516, Hz(5516), false, kMenuBank);
        break;
    case 199:
        Plain(5519 + static_cast<int32_t>(gAudioManager.random[0] % 3), kMenuBank);
        break;
    case 205:
        Plain(13);
        break;
    default:
        break;
    }
}

} // namespace

void CAudioManager::ProcessFrontEnd() {
    const int32_t index = request.entityIndex;
    if (index < 0 || index >= kMaxEntities) {
        return;
    }
    const CAudioEntity& entity = entities[static_cast<size_t>(index)];
    for (uint8_t i = 0; i < entity.eventCount && i < CAudioEntity::kMaxEvents; ++i) {
        OneEvent(entity.eventIds[i], entity.eventValues[i]);
    }
}
