// The pay phones: bound to the phone buildings, reserved by the script, and ringing while the camera is near.
#include "gameplay/Payphones.h"

#include "audio/PositionalSound.h"
#include "base/FrameTimer.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/ModelIndices.h"
#include "world/Building.h"
#include "world/Pools.h"

#include <utility>

namespace {

constexpr float kFreeSearchRangeSq = 60.0f * 60.0f;
constexpr float kActivateRangeSq = 100.0f * 100.0f;
constexpr float kComeNearSq = 6400.0f;  ///< 80 units.
// Larger than the range for coming near, so a camera that hovers at 90 units doesn't switch a
// phone on and off.
constexpr float kGoFarSq = 10'000.0f;   ///< 100 units.
constexpr uint32_t kNearTestMask = 15;  ///< Each phone tests for the camera once in 16 frames.
constexpr uint32_t kRingPhaseMs = 1880; ///< Bursts of ringing alternate with silence.
// With the mask below, the stretch is at most 1023 * 0.0000625, about 0.064.
constexpr float kShiverScale = 0.0000625f;
constexpr int32_t kShiverMask = 1023;
constexpr float kLowestPlayerZ = -5.0f;

void SetShiver(CPayphone& phone, float upZ) {
    phone.building->matrix.up.z = upZ;
}

// The phase comes from the game clock, so all phones ring in step: 0 to 1879 ms is silent, 1880 to
// 3759 ms rings, and so on. During a burst the booth's up axis is stretched at random on each
// call, which makes it shiver; in the silence it goes back to 1.
void Ring(CPayphone& phone) {
    const uint32_t phase = CFrameTimer::gameTime / kRingPhaseMs;
    if (phase % 2 == 1) {
        SetShiver(phone, 1.0f + static_cast<float>(Random_Next() & kShiverMask) * kShiverScale);
        const CPlayerPed* player = GetCurrentPlayerPed();
        // The sound starts only on the frame that crosses from a silent phase into a ringing one;
        // without this test every frame of the burst would create another.
        if ((CFrameTimer::previousGameTime / kRingPhaseMs) % 2 == 0 && player != nullptr &&
            player->GetPosition().z > kLowestPlayerZ) {
            CPositionalSound::Create(ePositionalSoundId::PhoneRing, phone.building->GetPosition());
        }
    } else {
        SetShiver(phone, 1.0f);
    }
    phone.building->UpdateRenderFrame();
}

void UpdatePhone(CPayphone& phone, const CVector& camera) {
    if (!phone.near) {
        // The building's seed spreads the tests over the frames: with a seed of 5, a phone tests
        // on frames 11, 27 and 43.
        if (((CFrameTimer::frameCounter + phone.building->randomSeed) & kNearTestMask) == 0 &&
            DistanceSquared2D(camera, phone.position) < kComeNearSq) {
            phone.near = true;
        }
        return;
    }
    if (phone.state == ePayphoneState::Ringing) {
        Ring(phone);
    }
    if (DistanceSquared2D(camera, phone.position) > kGoFarSq) {
        phone.near = false;
    }
}

} // namespace

void CPayphones::BindToBuildings() {
    // Zeroed before the early return, so that a level without a pool or a phone model has an empty
    // table, not the phones of the last one.
    numPhones = 0;
    numActive = 0;
    const int phoneModel = CModelIndices::Get(ModelEntry::PhoneBooth);
    if (CPools::BuildingPool == nullptr || phoneModel < 0) {
        return;
    }
    for (CBuilding* building : CPools::BuildingPool->Descending()) {
        if (numPhones >= kMaxPhones) {
            break;
        }
        if (building->modelIndex != phoneModel) {
            continue;
        }
        CPayphone& phone = phones[static_cast<size_t>(numPhones)];
        phone = CPayphone{};
        phone.position = building->GetPosition();
        phone.building = building;
        ++numPhones;
    }
}

// Only the phones that ActivateNearest has moved to the front are updated; one at numActive or
// beyond stays silent even when its state is Ringing.
void CPayphones::Update() {
    const CVector& camera = gCamera.GetPosition();
    for (int i = 0; i < numActive; ++i) {
        CPayphone& phone = phones[static_cast<size_t>(i)];
        if (phone.building != nullptr) {
            UpdatePhone(phone, camera);
        }
    }
}

// Searches the whole table, the script's phones included, but takes only those that are Free. A
// phone at exactly 60 units is out, and of two equally near the lower index wins.
int CPayphones::FindNearestFree(const CVector& position) {
    int best = -1;
    float bestSq = kFreeSearchRangeSq;
    for (int i = 0; i < numPhones; ++i) {
        const CPayphone& phone = phones[static_cast<size_t>(i)];
        const float distanceSq = DistanceSquared2D(phone.position, position);
        if (phone.state == ePayphoneState::Free && distanceSq < bestSq) {
            best = i;
            bestSq = distanceSq;
        }
    }
    return best;
}

int CPayphones::ActivateNearest(float x, float y) {
    const CVector point{x, y, 0.0f};
    int best = -1;
    float bestSq = kActivateRangeSq;
    for (int i = numActive; i < numPhones; ++i) {
        const float distanceSq = DistanceSquared2D(phones[static_cast<size_t>(i)].position, point);
        if (distanceSq < bestSq) {
            best = i;
            bestSq = distanceSq;
        }
    }
    if (best < 0) {
        return -1;
    }
    phones[static_cast<size_t>(best)].state = ePayphoneState::Reserved;
    // The swap keeps the script's phones together at the front. With numActive at 2 and the best
    // at 7, phones 2 and 7 change places and 2 is returned, so an index or pointer held for either
    // slot now means the other phone.
    std::swap(phones[static_cast<size_t>(best)], phones[static_cast<size_t>(numActive)]);
    return numActive++;
}

bool CPayphones::SetMessages(int index, const std::array<const TextChar*, CPayphone::kNumMessages>& texts) {
    CPayphone* phone = Get(index);
    if (phone == nullptr) {
        return false;
    }
    // Without a first text the old pointers stay in place and only the state changes; with one,
    // all six are replaced and the state is left alone.
    if (texts[0] == nullptr) {
        phone->state = ePayphoneState::Reserved;
    } else {
        phone->messages = texts;
    }
    return true;
}

bool CPayphones::SetRinging(int index) {
    CPayphone* phone = Get(index);
    if (phone == nullptr) {
        return false;
    }
    phone->state = ePayphoneState::Ringing;
    return true;
}

CPayphone* CPayphones::Get(int index) {
    if (index < 0 || index >= numPhones) {
        return nullptr;
    }
    return &phones[static_cast<size_t>(index)];
}
