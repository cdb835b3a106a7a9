/*
 * Keeps a fixed pool of light glows and fades them in and out as their owners ask. Requests come
 * in through RegisterCoronaFull, which stores them in a pool entry and marks it as registered.
 * UpdateAll then moves the intensities and uses up that mark, so an owner has to ask again before
 * the next update. UpdateSun sends the sun's requests down the same path, so it belongs before
 * UpdateAll in a frame. The camera decides which requests are near enough and when a cut makes
 * glows appear at once.
 */
#include "effects/sky/CoronaList.h"

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "effects/EffectDrawing.h"
#include "effects/TimeCycle.h"
#include "effects/WorldSprite.h"
#include "effects/sky/CloudLayer.h"
#include "effects/sky/CoronaEntry.h"
#include "host/LevelState.h"
#include "world/WorldGrid.h"

#include <algorithm>
#include <cmath>

std::array<CCoronaEntry, CCoronaList::kMaxCoronas> gCoronas;

namespace {

// The index of a name is its CoronaTexture value, so the order here has to follow that enum.
constexpr const char* kTextureNames[] = {
    "coronastar", "corona",       "coronamoon",  "coronareflect", "coronaheadlightline",
    "coronahex",  "coronacircle", "coronaringa", "streek"};

constexpr float kFadePerStep = 15.0f;
constexpr float kMostDazzled = 0.6f;

/// A change of these is a cut, after which coronas appear at once.
struct LookSignature {
    bool behind = false;
    bool left = false;
    bool right = false;
    bool directionBehind = false;

    bool operator==(const LookSignature&) const = default;
};

std::array<EffectTexture, std::size(kTextureNames)> gTextures;
LookSignature gLastLook;
// UpdateAll sets this to 3 on a cut, so the cut's own update and the two after it snap.
int gSnapFramesLeft = 0;

/// Owner 0 finds a free entry.
CCoronaEntry* FindEntry(OwnerKey owner) {
    const auto found = std::find_if(gCoronas.begin(), gCoronas.end(),
                                    [owner](const CCoronaEntry& corona) { return corona.ownerId == owner; });
    return found != gCoronas.end() ? &*found : nullptr;
}

bool IsWithinDrawDistance(const CVector& position, float drawDistance) {
    return DistanceSquared2D(gCamera.GetPosition(), position) <= Square(drawDistance);
}

/// The entry that the request goes into, if any. A dark request frees its owner's entry once that has faded out.
CCoronaEntry* ClaimEntry(OwnerKey owner, uint8_t intensity) {
    if (CCoronaEntry* corona = FindEntry(owner)) {
        // An entry at intensity 40 with a dark request is kept, as it still has to fade; at 0 it
        // is given up.
        if (corona->intensity != 0 || intensity != 0) {
            return corona;
        }
        corona->ownerId = 0;
        return nullptr;
    }
    CCoronaEntry* corona = intensity != 0 ? FindEntry(0) : nullptr;
    if (corona) {
        *corona = {};
    }
    return corona;
}

bool IsOnMap(const CVector& point) {
    return std::abs(point.x) <= CWorldGrid::kHalfExtent && std::abs(point.y) <= CWorldGrid::kHalfExtent;
}

bool IsHidden(const CCoronaEntry& corona) {
    const CVector& camera = gCamera.GetPosition();
    if (!corona.request.lineOfSight) {
        return false;
    }
    // Both ends are checked against the map before the ray is cast, so the grid is asked only
    // about points within its extent. Off the map counts as hidden.
    return (corona.ownerId == kSunGlowOwner && CCloudLayer::sunNearCloud) || !IsOnMap(camera) ||
           !IsOnMap(corona.request.position) ||
           !CWorldGrid::TestLineOfSight(corona.request.position, camera, {.buildings = true});
}

// Clamping the target to one step either side of the current value stops exactly on it. With a
// time step of 1, an intensity of 100 goes to 115 for a target of 255, and to 105 for a target of
// 105.
void FadeTowards(CCoronaEntry& corona, uint8_t target) {
    const float step = kFadePerStep * CFrameTimer::timeStep;
    corona.intensity =
        SaturatingCast<uint8_t>(std::clamp<float>(target, corona.intensity - step, corona.intensity + step));
}

void UpdateCorona(CCoronaEntry& corona) {
    uint8_t& target = corona.request.colour.alpha;
    if (!corona.registered) {
        target = 0;
    }

    // A hidden glow fades right out and loses its entry below; the owner's next request then
    // claims a fresh one.
    if (IsHidden(corona) || corona.offScreen) {
        FadeTowards(corona, 0);
    } else {
        FadeTowards(corona, target);
        if (gSnapFramesLeft > 0) {
            // Can only raise the value, so a glow on its way out still fades during a cut.
            corona.intensity = std::max(corona.intensity, target);
        }
        if (corona.ownerId == kSunGlowOwner) {
            // UpdateAll has already added back 0.03 per unit of time, so the net loss is 0.03
            // while the glow is in view, and the clamp holds the scale at 0.6.
            CCoronaList::sunDazzleScale =
                std::max(CCoronaList::sunDazzleScale - 0.06f * CFrameTimer::timeStep, kMostDazzled);
        }
    }

    // isNew lets a fresh entry sit at 0 for one update without being freed.
    if (corona.intensity == 0 && !corona.isNew) {
        corona.ownerId = 0;
    }
    corona.isNew = false;
    corona.registered = false;
}

} // namespace

void CCoronaList::Init() {
    for (size_t i = 0; i < gTextures.size(); ++i) {
        gTextures[i].Find(kTextureNames[i]);
    }
    gCoronas.fill({});
}

void CCoronaList::Shutdown() {
    gCoronas.fill({});
    for (EffectTexture& texture : gTextures) {
        texture.Release();
    }
}

SceneTexture* CCoronaList::GetTexture(CoronaTexture which) {
    return ToUnderlying(which) < gTextures.size() ? gTextures[ToUnderlying(which)].Get() : nullptr;
}

void CCoronaList::RegisterCorona(const CoronaRequest& request, CoronaTexture texture) {
    RegisterCoronaFull(request, GetTexture(texture));
}

void CCoronaList::RegisterCoronaFull(const CoronaRequest& request, SceneTexture* texture) {
    constexpr float kNearestShown = 35.0f;
    constexpr float kNearFadeRange = 15.0f;
    if (!IsWithinDrawDistance(request.position, request.drawDistance)) {
        return;
    }
    uint8_t intensity = request.colour.alpha;
    if (request.fadeNearCamera) {
        // Nothing shows within 35 units, and full strength starts at 50. At 42.5 units `beyond` is
        // 7.5, so an alpha of 200 becomes 100.
        const float beyond = Distance(gCamera.GetPosition(), request.position) - kNearestShown;
        if (beyond < 0.0f) {
            return;
        }
        intensity = SaturatingCast<uint8_t>(intensity * std::min(beyond, kNearFadeRange) / kNearFadeRange);
    }

    if (CCoronaEntry* corona = ClaimEntry(request.owner, intensity)) {
        corona->ownerId = request.owner;
        corona->request = request;
        corona->request.colour.alpha = intensity;
        // The sign is only a marker: -2 is stored as 2, unscaled.
        corona->request.size =
            request.size > 0.0f ? request.size * (gTimeCycle ? gTimeCycle->coronaSize : 1.0f) : -request.size;
        corona->texture = texture;
        corona->registered = true;
    }
}

void CCoronaList::UpdatePosition(OwnerKey owner, const CVector& position, float drawDistance, float angle) {
    CCoronaEntry* corona = IsWithinDrawDistance(position, drawDistance) ? FindEntry(owner) : nullptr;
    if (!corona) {
        return;
    }
    if (corona->intensity == 0) {
        corona->ownerId = 0;
    } else {
        corona->request.position = position;
        corona->request.angle = angle;
    }
}

int CCoronaList::GetIntensity(OwnerKey owner) {
    const CCoronaEntry* corona = FindEntry(owner);
    return corona ? corona->intensity : 0;
}

void CCoronaList::UpdateSun() {
    constexpr float kSunDistance = 150.0f;
    constexpr float kLowestSun = -0.2f;
    constexpr float kFarOffScreen = 1000000.0f;
    const CVector& direction = gTimeCycle->GetSunDirection();
    CoronaRequest sun{
        .position = gCamera.GetPosition() + direction * kSunDistance, .drawDistance = 999999.875f, .nearBias = 1.5f};

    if (direction.z > kLowestSun && gTimeCycle->overrideAmount == 0.0f) {
        sun.owner = kSunOwner;
        sun.colour = gTimeCycle->sunCore;
        // The random part adds 0 to 1.275, so the disc flickers between 10 and 11.275 times
        // sunSize.
        sun.size = (10.0f + static_cast<float>(Random_Next() & 0xFF) * 0.005f) * gTimeCycle->sunSize;
        RegisterCorona(sun);
        if (direction.z > 0.0f && gCurrentArea == 0) {
            // The same request is reused, so the glow keeps the place and bias of the core, but
            // only the glow can be hidden by buildings or cloud.
            sun.owner = kSunGlowOwner;
            sun.colour = gTimeCycle->sunCorona;
            sun.size = 25.0f * gTimeCycle->sunSize;
            sun.flareType = kSunFlares;
            sun.lineOfSight = true;
            RegisterCorona(sun);
        }
    }

    const auto seen = CWorldSprite::ProjectToScreen(sun.position, true);
    sunScreenPosition = seen ? seen->position.XY() : CVector2D(kFarOffScreen, kFarOffScreen);
}

void CCoronaList::UpdateAll() {
    constexpr int kSnapFrames = 3;
    sunDazzleScale = std::min(sunDazzleScale + 0.03f * CFrameTimer::timeStep, 1.0f);

    const CCameraView& view = gCamera.ActiveView();
    const LookSignature look{view.lookingBehind, view.lookingLeft, view.lookingRight,
                             gCamera.GetLookDirection() == eLookDirection::Behind};
    // Settled before the loop, because UpdateCorona reads it.
    gSnapFramesLeft = look != gLastLook ? kSnapFrames : std::max(gSnapFramesLeft - 1, 0);
    gLastLook = look;

    for (CCoronaEntry& corona : gCoronas) {
        if (corona.ownerId != 0) {
            UpdateCorona(corona);
        }
    }
}
