/*
 * Decides when a ground shadow is projected, reused or dropped. StoreShadow keeps projected
 * polygons in a cache slot per owner, and the owner renews the slot each frame; UpdateCache then
 * frees what was not renewed, apart from lingering slots. Timed marks live in a list of their own,
 * and UpdateTimed renews them through StoreShadow, so it has to run before UpdateCache in a frame.
 * Light shadows go to a separate list without projection here. All of this shares gShadows, and
 * nothing is stored during the shadow pass.
 */
#include "effects/marks/GroundShadows.h"

#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "effects/EffectDrawing.h"
#include "effects/marks/GroundShadowsState.h"
#include "render/renderer/ShadowMap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace shadows {

ShadowState gShadows;

// Resetting the slot also clears the pointer, which marks it free and makes a second call
// harmless.
void FreeCached(CachedShadow& slot) {
    delete[] slot.polygons;
    slot = {};
}

} // namespace shadows

using namespace shadows;

namespace {

constexpr float kFadeStart = 0.75f;     ///< Of the draw distance, and of a timed shadow's life.
constexpr float kMinShift = 0.05f;      ///< Horizontal move below which a shadow is never projected again.
constexpr float kMaxHeightShift = 2.0f; ///< Vertical move that always projects again.
constexpr float kTimedDrawDistance = 40.0f;

constexpr size_t kNumTextures = 13;
constexpr std::array<const char*, kNumTextures> kTextureNames = {
    "shad_car",   "shad_ped",    "shad_heli",   "shad_bike",    "shad_plane", "shad_exp",     "headlight_single",
    "outline_64", "outline2_64", "outline3_64", "bloodpool_64", "walk_dont",  "lamp_shad_64",
};

std::array<EffectTexture, kNumTextures>& Textures() {
    static std::array<EffectTexture, kNumTextures> textures;
    return textures;
}

// Clamped before the cast, because converting a float outside the range of the byte is undefined.
uint8_t Scaled(uint8_t value, float factor) {
    return static_cast<uint8_t>(std::clamp(static_cast<float>(value) * factor, 0.0f, 255.0f));
}

void ScaleColour(RgbaColour& colour, float factor) {
    colour = {Scaled(colour.red, factor), Scaled(colour.green, factor), Scaled(colour.blue, factor),
              Scaled(colour.alpha, factor)};
}

/// False when the shadow lies beyond its draw distance; nearer, it fades over the last quarter.
bool FadeWithDistance(ShadowShape& shape, float drawDistance) {
    // A draw distance of 0 means no limit and no fade.
    if (drawDistance <= 0.0f) {
        return true;
    }
    // Measured on the ground plane; height does not count.
    const float distance = (shape.position.XY() - gCamera.GetPosition().XY()).Length();
    if (distance >= drawDistance) {
        return false;
    }
    if (distance >= kFadeStart * drawDistance) {
        // With a draw distance of 40 the fade starts at 30; at 35 the factor is 1 + 4 * (30 - 35)
        // / 40 = 0.5, and it reaches 0 at 40.
        ScaleColour(shape.colour, 1.0f + 4.0f * (kFadeStart * drawDistance - distance) / drawDistance);
    }
    return true;
}

bool SameVector(const CVector2D& a, const CVector2D& b) {
    return a.x == b.x && a.y == b.y;
}

// Compares with the place of the last projection, not of the last frame, so a slow creep adds up
// until it counts. A change of front or side, however small, also counts, since it alters the
// outline.
bool HasMoved(const CachedShadow& slot, const ShadowShape& shape, float tolerance) {
    const float dx = std::fabs(shape.position.x - slot.shape.position.x);
    const float dy = std::fabs(shape.position.y - slot.shape.position.y);
    const float dz = std::fabs(shape.position.z - slot.shape.position.z);
    const bool beyondTolerance = (dx >= tolerance || dy >= tolerance) && (dx >= kMinShift || dy >= kMinShift);
    return beyondTolerance || dz >= kMaxHeightShift || !SameVector(shape.front, slot.shape.front) ||
           !SameVector(shape.side, slot.shape.side);
}

/// Keeps the polygons and takes the new look.
void Refresh(CachedShadow& slot, const ShadowShape& shape, const ShadowCaching& caching) {
    // The old placement stays because the polygons still lie there; taking the new one would hide
    // slow movement from HasMoved.
    const CVector position = slot.shape.position;
    const CVector2D front = slot.shape.front;
    const CVector2D side = slot.shape.side;
    slot.shape = shape;
    slot.shape.position = position;
    slot.shape.front = front;
    slot.shape.side = side;
    slot.linger = caching.linger;
    slot.storeTime = CFrameTimer::gameTime;
    slot.storedThisFrame = true;
}

/// False when the shape falls on nothing; the slot is then left free.
bool ProjectInto(CachedShadow& slot, OwnerKey owner, const ShadowShape& shape, const ShadowCaching& caching) {
    // The vertex count is known only after projecting, so the work goes through the shared scratch
    // buffer and an exact copy is kept. The slot must come in without polygons, as they would leak
    // here.
    const size_t count = CGroundShadows::Project(shape, gShadows.scratch);
    if (count == 0) {
        slot = {};
        return false;
    }
    slot.owner = owner;
    slot.shape = shape;
    slot.linger = caching.linger;
    slot.storeTime = CFrameTimer::gameTime;
    slot.storedThisFrame = true;
    slot.vertexCount = static_cast<int32_t>(count);
    slot.polygons = new ShadowVertex[count];
    std::copy_n(gShadows.scratch.begin(), count, slot.polygons);
    // The bounding sphere is centred on the shape, not on the middle of its polygons, and reaches
    // the farthest vertex.
    slot.boundCentre = shape.position;
    slot.boundRadius = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const ShadowVertex& vertex = slot.polygons[i];
        const CVector offset(vertex.x - shape.position.x, vertex.y - shape.position.y, vertex.z - shape.position.z);
        slot.boundRadius = std::max(slot.boundRadius, offset.Length());
    }
    return true;
}

/// The intensity and colour of a timed shadow at this age: full, then fading over the last quarter.
void FadeWithAge(ShadowShape& shape, uint32_t elapsed, uint32_t lifetime) {
    const float fadeFrom = kFadeStart * static_cast<float>(lifetime);
    if (static_cast<float>(elapsed) >= fadeFrom) {
        // For a life of 1,000 ms the fade starts at 750; at 900 the factor is 1 + (750 - 900) /
        // 250 = 0.4.
        ScaleColour(shape.colour, 1.0f + (fadeFrom - static_cast<float>(elapsed)) / (0.25f * lifetime));
    }
}

} // namespace

void CGroundShadows::Init() {
    for (size_t i = 0; i < kNumTextures; ++i) {
        Textures()[i].Find(kTextureNames[i]);
    }
    // Frees rather than just clears, so a repeated start does not leak the polygons of the last
    // one.
    for (CachedShadow& slot : gShadows.cache) {
        FreeCached(slot);
    }
    for (TimedShadow& slot : gShadows.timed) {
        slot = {};
    }
}

void CGroundShadows::Shutdown() {
    for (EffectTexture& texture : Textures()) {
        texture.Release();
    }
    for (CachedShadow& slot : gShadows.cache) {
        FreeCached(slot);
    }
}

// Null for a value beyond the table.
SceneTexture* CGroundShadows::GetTexture(ShadowTexture which) {
    const auto index = static_cast<size_t>(which);
    return index < kNumTextures ? Textures()[index].Get() : nullptr;
}

bool CGroundShadows::StoreShadow(OwnerKey owner, const ShadowShape& given, const ShadowCaching& caching) {
    ShadowShape shape = given;
    // Too far away still returns true: UpdateTimed deletes a mark on false, and a distant one must
    // survive until the camera comes back.
    if (gShadowPassActive || !FadeWithDistance(shape, caching.drawDistance)) {
        return true;
    }
    // The owner alone is not enough, since a free slot holds a default key.
    const auto same = std::find_if(gShadows.cache.begin(), gShadows.cache.end(), [owner](const CachedShadow& slot) {
        return slot.owner == owner && slot.polygons != nullptr;
    });
    if (same != gShadows.cache.end()) {
        if (!HasMoved(*same, shape, caching.moveTolerance)) {
            Refresh(*same, shape, caching);
            return true;
        }
        FreeCached(*same);
        return ProjectInto(*same, owner, shape, caching);
    }
    const auto free = std::find_if(gShadows.cache.begin(), gShadows.cache.end(),
                                   [](const CachedShadow& slot) { return slot.polygons == nullptr; });
    // With the cache full the shadow is skipped for now, and true lets a timed mark try again next
    // frame.
    if (free == gShadows.cache.end()) {
        return true;
    }
    return ProjectInto(*free, owner, shape, caching);
}

void CGroundShadows::StoreLightShadow(const ShadowShape& shape) {
    if (gShadowPassActive || gShadows.frameCount >= kFrameSlots) {
        return;
    }
    gShadows.frame[gShadows.frameCount++] = {.shape = shape};
}

// When no slot is free the new mark is dropped and the older ones stay.
void CGroundShadows::AddTimedShadow(const ShadowShape& shape, uint32_t lifetimeMs) {
    if (gShadowPassActive) {
        return;
    }
    const auto free =
        std::find_if(gShadows.timed.begin(), gShadows.timed.end(), [](const TimedShadow& slot) { return !slot.used; });
    if (free != gShadows.timed.end()) {
        *free = {.shape = shape, .startTime = CFrameTimer::gameTime, .lifetimeMs = lifetimeMs, .used = true};
    }
}

void CGroundShadows::ClearTimedShadows() {
    for (TimedShadow& slot : gShadows.timed) {
        slot = {};
    }
}

void CGroundShadows::UpdateTimed() {
    for (TimedShadow& slot : gShadows.timed) {
        if (!slot.used) {
            continue;
        }
        // Unsigned subtraction stays right when the clock wraps round.
        const uint32_t elapsed = CFrameTimer::gameTime - slot.startTime;
        if (elapsed >= slot.lifetimeMs) {
            slot = {};
            continue;
        }
        // Works on a copy, so each frame fades from the original colour and the factors do not
        // pile up.
        ShadowShape shape = slot.shape;
        shape.scale = 1.0f;
        FadeWithAge(shape, elapsed, slot.lifetimeMs);
        // The slot's address is the owner key, so a mark must not move to another slot during its
        // life.
        if (!StoreShadow(OwnerKeyOf(&slot), shape, {.drawDistance = kTimedDrawDistance})) {
            slot = {};
        }
    }
}

// Meant for once a frame, after the stores: it clears the renewal flags, so a second run would
// free all slots that do not linger. A lingering slot goes once more than kLingerMs have passed
// since its last renewal.
void CGroundShadows::UpdateCache() {
    const uint32_t now = CFrameTimer::gameTime;
    for (CachedShadow& slot : gShadows.cache) {
        if (slot.polygons != nullptr && !slot.storedThisFrame && (!slot.linger || now - slot.storeTime > kLingerMs)) {
            FreeCached(slot);
        }
        slot.storedThisFrame = false;
    }
}
