#include <algorithm>

#include "audio/device/SampleManager.h"
#include "audio/entities/EntitySounds.h"
#include "audio/manager/AudioManager.h"
#include "peds/Ped.h"
#include "peds/PedFlags.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "vehicles/Vehicle.h"

using namespace EntitySounds;

namespace {

constexpr uint8_t kFirstPedCounter = 21;
constexpr uint8_t kLastPedCounter = 61;

/// What the pedestrians' sounds keep between frames.
struct PedSoundState {
    uint8_t counter = kFirstPedCounter;
    uint32_t bikeFallGuard = 0; ///< Manager frame.
    bool fallSecond = false;
};

PedSoundState gPedSounds;

uint8_t Rotating() {
    const uint8_t used = gPedSounds.counter;
    gPedSounds.counter = used >= kLastPedCounter ? kFirstPedCounter : static_cast<uint8_t>(used + 1);
    return used;
}

uint32_t Rnd(int k) {
    return gAudioManager.random[static_cast<size_t>(k)];
}

uint32_t Hz(int32_t sample) {
    return CSampleManager::GetSampleFrequency(sample);
}

uint32_t Spread(uint32_t hz, int32_t bound) {
    return static_cast<uint32_t>(std::max<int64_t>(static_cast<int64_t>(hz) + gAudioManager.RandomVariation(bound), 0));
}

struct PedSound {
    int32_t sample = 0;
    int32_t bank = 0;
    int32_t counter = -1; ///< -1 takes the rotating counter.
    int32_t volume = 0;   ///< Emitting.
    uint32_t frequency = 0;
    float range = 0.0f;
    int32_t priority = 0;
    bool reflect = false;
    bool stereo = false;
    float doppler = 0.0f;
    bool looping = false;
    int32_t release = 0;
};

struct PedFrame {
    CPed* ped = nullptr;
    AudioDistance distance;
};

void Fill(const PedSound& s, int32_t sample, int32_t counter, bool is2D, uint8_t pan) {
    CSoundRequest& r = gAudioManager.request;
    r.sampleId = sample;
    r.bank = static_cast<uint8_t>(s.bank);
    r.counter = counter;
    r.priority = s.priority;
    r.frequency = s.frequency;
    r.maxDistance = s.range;
    r.dopplerFactor = s.doppler;
    r.is2D = is2D;
    r.pan = pan;
    r.loopCount = s.looping ? 0 : 1;
    r.restart = !s.looping;
    r.releaseFrames = s.looping ? s.release : 0;
}

void Play(PedFrame& f, const PedSound& s) {
    if (f.distance.distanceSquared >= s.range * s.range) {
        return;
    }
    CSoundRequest& r = gAudioManager.request;
    r.distance = TakeDistance(f.distance.distanceComputed, f.distance.distanceSquared, f.distance.distance);
    r.position = f.ped->GetPosition();
    const auto emitting = static_cast<uint8_t>(std::clamp(s.volume, 0, 127));
    if (s.stereo && r.distance < 0.2f * s.range) {
        // Close by, the sound is a pair of samples, one for each side.
        Fill(s, s.sample, s.counter >= 0 ? s.counter : Rotating(), true, 0);
        r.reflect = s.reflect;
        QueueAttenuated(emitting);
        Fill(s, s.sample + 1, Rotating(), true, 127);
        r.reflect = false;
        QueueAttenuated(emitting);
        return;
    }
    Fill(s, s.sample, s.counter >= 0 ? s.counter : Rotating(), false, 63);
    r.reflect = s.reflect;
    QueueAttenuated(emitting);
}

bool IsPlayerPed(const CPed* ped) {
    return ped != nullptr && ped->IsPlayer();
}

/// The footstep bank of a surface, used only while it is the group the player's surface loaded.
bool BankLoaded(int32_t bank) {
    return gAudioManager.playerWeaponSoundGroup == bank;
}

int32_t FootstepSample(int32_t surface, int32_t& bank) {
    bank = 0;
    auto from = [&](int32_t groupBank, int32_t sample) {
        if (BankLoaded(groupBank)) {
            bank = groupBank;
            return sample;
        }
        return -1;
    };
    int32_t sample = -1;
    switch (surface) {
    case 2:
        sample = from(61, 5633 + static_cast<int32_t>(Rnd(1) % 5));
        break;
    case 3:
    case 4:
        sample = from(62, 5638 + static_cast<int32_t>(Rnd(4) % 5));
        break;
    case 6:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 27:
    case 28:
        sample = from(64, 5648 + static_cast<int32_t>(Rnd(0) % 5));
        break;
    case 18:
    case 33:
        sample = from(66, 5657 + static_cast<int32_t>(Rnd(4) & 3));
        break;
    case 19:
        sample = from(65, 5653 + static_cast<int32_t>(Rnd(3) & 3));
        break;
    case 20:
    case 21:
    case 22:
        sample = from(63, 5643 + static_cast<int32_t>(Rnd(2) % 5));
        break;
    case 25:
        return 139 + static_cast<int32_t>(Rnd(2) % 5);
    default:
        break;
    }
    if (sample < 0) {
        bank = 0;
        sample = 178 + static_cast<int32_t>(Rnd(2) % 5);
    }
    return sample;
}

void Footstep(PedFrame& f, int32_t event) {
    CPed& ped = *f.ped;
    int32_t bank = 0;
    const int32_t sample = FootstepSample(static_cast<int32_t>(ped.groundSurface), bank);
    int32_t volume = static_cast<int32_t>(Rnd(3) % 15 + 80);
    if (!IsPlayerPed(&ped)) {
        volume /= 2;
    }
    uint32_t hz = Spread(Hz(sample), static_cast<int32_t>(Hz(sample) / 17));
    switch (ped.gait) {
    case ePedGait::Sprint:
        hz = hz * 12 / 10;
        break;
    case ePedGait::Run:
        volume = std::min(volume / 2, 63);
        hz = hz * 11 / 10;
        break;
    case ePedGait::Walk:
        volume = std::min(volume / 4, 31);
        hz = hz * 9 / 10;
        break;
    default:
        break;
    }
    Play(f, {sample, bank, event - 32, volume, hz, 20.0f, 5, true});
}

void Landing(PedFrame& f, int32_t event) {
    const bool sand = static_cast<int32_t>(f.ped->groundSurface) == 19;
    int32_t sample = event == 35 ? 19 : 20;
    int32_t bank = 0;
    if (sand) {
        if (BankLoaded(65)) {
            sample = 5653 + static_cast<int32_t>(Rnd(3) & 3);
            bank = 65;
        } else {
            sample = 178 + static_cast<int32_t>(Rnd(2) % 5);
        }
    }
    Play(f, {sample, bank, 1, static_cast<int32_t>(Rnd(3) % 20 + 100),
             Spread(Hz(sample), static_cast<int32_t>(Hz(sample) / 17)), 30.0f, 2, true});
}

int32_t WeaponOf(float value) {
    return static_cast<int32_t>(value) / 256;
}

int32_t LowByte(float value) {
    return static_cast<int32_t>(value) & 0xFF;
}

void Blow(PedFrame& f, int32_t event, float value) {
    constexpr int32_t kStruckPed = 3;
    int32_t sample = event <= 39 ? 169 : (event <= 42 || event == 186) ? 170 : event <= 45 ? 171 : 172;
    const int32_t place = (event == 186 || event == 187) ? 0 : (event - 37) % 3;
    constexpr std::array<uint32_t, 3> kPitch = {18000, 16500, 20000};
    uint32_t hz = kPitch[static_cast<size_t>(place)];
    const auto whole = static_cast<int32_t>(value);
    if (LowByte(value) == kStruckPed) {
        (void)whole; // The pedestrian keeps no hit reaction that would change this blow.
    } else {
        sample = 108 + static_cast<int32_t>(Rnd(4) % 6);
        hz = Spread(Hz(sample), static_cast<int32_t>(Hz(sample) >> 4));
    }
    Play(f, {sample, 0, -1, static_cast<int32_t>(Rnd(3) % 26 + 100), hz, 30.0f, 3, true});
}

void WeaponBlow(PedFrame& f, int32_t event, float value) {
    PedSound s{0, 0, -1, static_cast<int32_t>(Rnd(2) % 20 + 100), 0, 30.0f, 3, true};
    if (LowByte(value) == 3) {
        const int32_t type = WeaponOf(value);
        if (type == 2 || type == 5 || type == 8 || type == 9 || type == 10) {
            s.sample = event == 51 ? 213 : 214;
        } else if (type == 7) {
            s.sample = 197 + static_cast<int32_t>(Rnd(3) & 1);
        } else {
            s.sample = 11;
            s.frequency = Spread(22000, 2000);
            s.stereo = true;
        }
        if (s.frequency == 0) {
            s.frequency = Spread(Hz(s.sample), static_cast<int32_t>(Hz(s.sample) >> 5));
        }
    } else {
        s.sample = 108 + static_cast<int32_t>(Rnd(4) % 6);
        s.frequency = Spread(Hz(s.sample), static_cast<int32_t>(Hz(s.sample) >> 4));
    }
    Play(f, s);
}

int32_t CurrentWeaponType(const CPed& ped) {
    return static_cast<int32_t>(ped.CurrentWeapon().type);
}

void Gunfire(PedFrame& f) {
    const int32_t type = CurrentWeaponType(*f.ped);
    if (type == 31) {
        Play(f, {174, 0, 9, 105, Hz(174) + (static_cast<uint32_t>(gAudioManager.request.entityIndex * 10) & 0x7FEu),
                 60.0f, 3, false, false, 4.0f, true, 6});
        return;
    }
    PedSound s{0, 0, -1, 0, 0, 120.0f, 3, false, true};
    auto spread32 = [&](int32_t sample) { return Spread(Hz(sample), static_cast<int32_t>(Hz(sample) >> 5)); };
    switch (type) {
    case 16:
    case 30:
        s = {266, 0, -1, static_cast<int32_t>(Rnd(0) % 20 + 95), spread32(266), 120.0f, 1, true, true};
        break;
    case 17:
        s.sample = 99;
        s.volume = static_cast<int32_t>(105 + Rnd(1) % 10);
        s.reflect = true;
        break;
    case 18:
        s.sample = 252;
        s.volume = 127;
        s.reflect = true;
        break;
    case 19:
    case 21:
        s.sample = 275;
        s.volume = static_cast<int32_t>(115 + Rnd(2) % 10);
        s.reflect = true;
        break;
    case 20:
        s.sample = 284;
        s.volume = static_cast<int32_t>(115 + Rnd(2) % 10);
        s.reflect = true;
        break;
    case 22:
        s.sample = 291;
        s.frequency = Spread(17000, 500);
        s.volume = static_cast<int32_t>(85 + Rnd(3) % 15);
        break;
    case 24:
        s.sample = 291;
        s.frequency = Spread(34000, 1000);
        s.volume = static_cast<int32_t>(85 + Rnd(3) % 15);
        break;
    case 23:
    case 33:
        s.sample = 305;
        s.volume = static_cast<int32_t>(113 + Rnd(3) % 15);
        break;
    case 25:
        s.sample = 225;
        s.volume = static_cast<int32_t>(113 + Rnd(3) % 15);
        break;
    case 26:
        s.sample = 269;
        s.frequency = Spread(43150, 1000);
        s.volume = static_cast<int32_t>(105 + Rnd(3) % 15);
        break;
    case 27:
        s.sample = 269;
        s.volume = static_cast<int32_t>(105 + Rnd(3) % 15);
        break;
    case 28:
        s.sample = 281;
        s.frequency = Spread(25472, 25472 >> 5);
        s.volume = static_cast<int32_t>(115 + Rnd(4) % 10);
        s.reflect = true;
        break;
    case 29:
        s.sample = 281;
        s.frequency = Spread(20182, 20182 >> 5);
        s.volume = static_cast<int32_t>(115 + Rnd(4) % 10);
        s.reflect = true;
        break;
    case 32:
    case 35:
        s.sample = 216;
        s.volume = 127;
        break;
    default:
        return;
    }
    if (s.frequency == 0) {
        s.frequency = spread32(s.sample);
    }
    Play(f, s);
}

void Reload(PedFrame& f, float value) {
    const auto type = static_cast<int32_t>(value);
    PedSound s{0, 0, -1, 75, 0, 30.0f, 5, true};
    switch (type) {
    case 16:
    case 30:
        s.sample = 267;
        break;
    case 17:
    case 18:
        s.sample = 240;
        s.frequency = Spread(Spread(Hz(240), 300), 300);
        break;
    case 19:
    case 20:
    case 21:
    case 27:
        s.sample = 2;
        s.frequency = 30290;
        break;
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
    case 32:
    case 35:
        s.sample = 2;
        s.frequency = 39243;
        break;
    case 28:
    case 29:
        s.sample = 263;
        break;
    default:
        return;
    }
    s.frequency = Spread(s.frequency != 0 ? s.frequency : Hz(s.sample), 300);
    Play(f, s);
}

void FiringStopped(PedFrame& f, float value) {
    const auto type = static_cast<int32_t>(value);
    PedSound s{0, 0, -1, static_cast<int32_t>(Rnd(4) % 10 + 95), 0, 120.0f, 3, true};
    switch (type) {
    case 20:
    case 32:
    case 35:
        s.sample = 286;
        break;
    case 22:
        s.sample = 293;
        s.frequency = 13000;
        break;
    case 24:
        s.sample = 293;
        s.frequency = 26000;
        break;
    case 23:
    case 25:
        s.sample = 304;
        break;
    case 26:
        s.sample = 271;
        s.frequency = 15600;
        break;
    case 27:
        s.sample = 271;
        break;
    case 28:
        s.sample = 271;
        s.frequency = 9959;
        break;
    case 29:
        s.sample = 271;
        s.frequency = 7904;
        break;
    default:
        return;
    }
    const uint32_t hz = s.frequency != 0 ? s.frequency : Hz(s.sample);
    s.frequency = Spread(hz, static_cast<int32_t>(hz >> 4));
    Play(f, s);
}

bool PlayerInOrEnteringVehicle() {
    const CPlayerPed* player = GetCurrentPlayerPed();
    return player != nullptr && (player->inVehicle || player->vehicle);
}

void Chainsaw(PedFrame& f, int32_t event, float value) {
    if (PlayerInOrEnteringVehicle()) {
        return;
    }
    if (event == 54 && static_cast<int32_t>(value) != 3) {
        gAudioManager.ReportCollision(f.ped, f.ped, 6, 1, 0.09f, 0.0f);
    }
    switch (event) {
    case 52:
        Play(f, {5559, 16, 70, 100, 27000, 30.0f, 3, false, false, 3.0f, true, 5});
        break;
    case 53:
        Play(f, {5560, 16, 68, 100, 27000, 60.0f, 2, false, false, 3.0f, true, 5});
        break;
    default:
        Play(f, {5560, 16, 68, 127, Spread(22000, 500), 60.0f, 0, false, false, 3.0f, true, 5});
        break;
    }
}

void MeleeSwing(PedFrame& f, float value) {
    const auto whole = static_cast<int32_t>(value);
    const int32_t type = whole / 256;
    int32_t sample = 192;
    if (whole >= 512 && whole <= 2815 && (type == 2 || type == 5 || type == 8 || type == 9 || type == 10)) {
        sample = 215;
    }
    const int32_t volume =
        whole < 512 ? static_cast<int32_t>(Rnd(1) % 10 + 35) : static_cast<int32_t>(Rnd(2) % 20 + 70);
    Play(f, {sample, 0, -1, volume, Spread(Hz(sample), static_cast<int32_t>(Hz(sample) >> 4)), 30.0f, 3, true});
}

void RiderWind(PedFrame& f, float value) {
    const float v = std::min(value, 1.0f);
    const CPed& ped = *f.ped;
    const CVehicle* bike = ped.OccupiedVehicle();
    if (!(v > 0.0f) || !IsPlayerPed(&ped) || bike == nullptr || bike->modelIndex < 202 || bike->modelIndex > 210) {
        return;
    }
    const int32_t model = bike->modelIndex;
    int32_t sample = 5571;
    int32_t bank = 20;
    if (model == 203 || model == 204 || model == 206) {
        sample = 5575;
        bank = 21;
    } else if (model == 205) {
        sample = 5583;
        bank = 23;
    } else if (model == 209 || model == 210) {
        sample = 5579;
        bank = 22;
    }
    Play(f, {sample, bank, 71, static_cast<int32_t>(v * 90.0f), Hz(sample), 15.0f, 3, false, false, 3.0f, true, 3});
}

void OneEvent(PedFrame& f, int32_t event, float value) {
    const bool silentFeet = f.ped->pedFlags.Test(PedFlag::SilentFootsteps);
    switch (event) {
    case 33:
    case 34:
        if (!silentFeet) {
            Footstep(f, event);
        }
        break;
    case 35:
    case 36:
        if (!silentFeet) {
            Landing(f, event);
        }
        break;
    case 37:
    case 38:
    case 39:
    case 40:
    case 41:
    case 42:
    case 43:
    case 44:
    case 45:
    case 46:
    case 47:
    case 48:
    case 186:
    case 187:
        Blow(f, event, value);
        break;
    case 50:
    case 51:
        WeaponBlow(f, event, value);
        break;
    case 52:
    case 53:
    case 54:
        Chainsaw(f, event, value);
        break;
    case 55:
        Gunfire(f);
        break;
    case 56:
        Reload(f, value);
        break;
    case 57:
        FiringStopped(f, value);
        break;
    case 58:
        Play(f, {176, 0, -1, 85, Spread(Hz(176), static_cast<int32_t>(Hz(176) >> 4)), 60.0f, 3, false, true, 4.0f});
        break;
    case 61:
        Play(f, {28, 0, -1, static_cast<int32_t>(Rnd(0) % 20 + 90), Spread(Hz(28), static_cast<int32_t>(Hz(28) >> 3)),
                 30.0f, 7});
        break;
    case 163:
        if (gAudioManager.frameCounter > gPedSounds.bikeFallGuard) {
            gPedSounds.bikeFallGuard = gAudioManager.frameCounter + 6;
            Play(f, {287, 0, -1, static_cast<int32_t>(Rnd(2) % 30 + 70), Spread(20000, 1400), 40.0f, 1, true});
        }
        break;
    case 188:
        MeleeSwing(f, value);
        break;
    case 189: {
        const int32_t volume = static_cast<int32_t>(Rnd(2) % 20 + 70) * LowByte(value) / 127;
        uint32_t hz = 17000 + Rnd(1) % 1000;
        if (static_cast<int32_t>(value) < 256) {
            hz = hz * 3 / 4;
        }
        Play(f, {278 + static_cast<int32_t>(Rnd(3) & 1), 0, -1, volume, hz, 20.0f, 6, true, false, 3.0f});
        break;
    }
    case 190:
        Play(f, {219, 0, 68, 127, Hz(219), 150.0f, 2, false, false, 3.0f, true, 3});
        break;
    case 191:
        Play(f, {218, 0, 69, static_cast<int32_t>(std::clamp(value, 0.0f, 1.0f) * 127.0f), 18569, 150.0f, 2, false,
                 false, 3.0f, true, 3});
        break;
    case 192:
        Play(f, {220, 0, -1, 127, Hz(220), 150.0f, 3, true});
        break;
    case 202:
        RiderWind(f, value);
        break;
    case 204:
        gPedSounds.fallSecond = !gPedSounds.fallSecond;
        Play(f, {gPedSounds.fallSecond ? 237 : 238, 0, 48, static_cast<int32_t>(Rnd(4) % 20 + 55), Spread(16000, 6000),
                 40.0f, 1, true});
        break;
    case 206:
        Play(f, {192, 0, 73, 127, Hz(192), 100.0f, 0});
        break; // Its own counter: no other pedestrian sound uses 73.
    default:
        gAudioManager.request.position = f.ped->GetPosition();
        gAudioManager.RequestPedComment(f.distance, event);
        break;
    }
}

} // namespace

void CAudioManager::ProcessPed(CPed* ped) {
    PedFrame frame;
    frame.ped = ped;
    frame.distance.ped = ped;
    frame.distance.distanceSquared = GetDistanceSquared(ped->GetPosition());
    const int32_t index = request.entityIndex;
    const CAudioEntity& entity = entities[static_cast<size_t>(index)];
    for (uint8_t i = 0; i < entity.eventCount && i < CAudioEntity::kMaxEvents; ++i) {
        OneEvent(frame, entity.eventIds[i], entity.eventValues[i]);
    }
}
