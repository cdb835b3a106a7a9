// The table of blips and the handles that name its records.
#include "frontend/hud/HudRenderer.h"
#include "frontend/hud/Radar.h"
#include "frontend/menus/FrontEnd.h"
#include "peds/Ped.h"
#include "vehicles/Vehicle.h"
#include "world/EntityFlags.h"
#include "world/Pools.h"
#include "world/objects/Object.h"

#include <algorithm>

namespace {

// Claim goes from here back to 1, so a counter is never 0 or 0xFFFF.
constexpr uint16_t kLastCounter = 0xFFFE;
constexpr int16_t kWaypointSprite = 49;
constexpr uint32_t kRedPalette = 0;

// Unlike the test used for drawing, this one leaves Unshown out: EntityOf has no pool in which to
// look up such a blip.
bool IsEntityKind(BlipKind kind) {
    return kind == BlipKind::Vehicle || kind == BlipKind::Ped || kind == BlipKind::Object;
}

int32_t HandleOf(int index) {
    // Index below, counter above. From a counter of 0x8000 on the handle is negative, so failure
    // must be tested against kNoBlip and not by sign.
    const uint32_t handle = static_cast<uint32_t>(index) | uint32_t{CRadar::blips[index].counter} << 16;
    return static_cast<int32_t>(handle);
}

/// The record of a handle that is still good, or null.
CRadarBlip* Find(int32_t handle) {
    const int32_t index = CRadar::GetBlipIndex(handle);
    return index >= 0 ? &CRadar::blips[index] : nullptr;
}

int FirstFree() {
    for (int index = 0; index < CRadar::kNumBlips; ++index) {
        if (!CRadar::blips[index].inUse) {
            return index;
        }
    }
    return -1;
}

/// Takes the first free record for a new blip; -1 when all are in use.
int Claim(BlipKind kind, uint32_t colour, BlipDisplay display) {
    const int index = FirstFree();
    if (index < 0) {
        return -1;
    }
    CRadarBlip& blip = CRadar::blips[index];
    // Read before the record is overwritten. The step makes handles from the earlier use stale:
    // after 4 comes 5, and GetBlipIndex rejects a handle that still carries 4.
    const uint16_t counter = blip.counter == kLastCounter ? 1 : static_cast<uint16_t>(blip.counter + 1);
    // Fields not named here go back to their defaults, so nothing of the previous blip, such as
    // its sprite or size, carries over.
    blip = {.colour = colour, .kind = kind, .counter = counter, .bright = true, .inUse = true, .display = display};
    return index;
}

int32_t AddPlace(BlipKind kind, const CVector& position, uint32_t colour, BlipDisplay display, bool shortRange) {
    const int index = Claim(kind, colour, display);
    if (index < 0) {
        return CRadar::kNoBlip;
    }
    CRadarBlip& blip = CRadar::blips[index];
    blip.x = position.x;
    blip.y = position.y;
    blip.z = position.z;
    blip.coords = position;
    blip.shortRange = shortRange;
    return HandleOf(index);
}

void Remove(int index) {
    // Must come first: SetBlipEntityFlag finds the entity through the record's kind, which is set
    // to Free below. The counter is left for Claim to raise.
    CRadar::SetBlipEntityFlag(index, false);
    CRadarBlip& blip = CRadar::blips[index];
    blip.inUse = false;
    blip.kind = BlipKind::Free;
    blip.display = BlipDisplay::Hidden;
    blip.sprite = 0;
}

/// Two blips that would draw the same. Blips of entities are the same only for the same entity.
bool LooksTheSame(const CRadarBlip& a, const CRadarBlip& b) {
    // Colour and brightness take no part in the comparison.
    if (a.kind == BlipKind::Free || a.sprite != b.sprite || a.x != b.x || a.y != b.y || a.z != b.z ||
        a.coords.x != b.coords.x || a.coords.y != b.coords.y || a.coords.z != b.coords.z || a.coords.w != b.coords.w ||
        a.size != b.size || a.display != b.display || a.shortRange != b.shortRange) {
        return false;
    }
    // Entity blips keep their coordinates at 0, so those would match for two different vehicles
    // with the same sprite; kind and handle tell them apart.
    const bool entities = IsEntityKind(a.kind) || IsEntityKind(b.kind);
    return !entities || (a.kind == b.kind && a.entityHandle == b.entityHandle);
}

CEntity* EntityOf(BlipKind kind, int32_t handle) {
    switch (kind) {
    case BlipKind::Vehicle:
        return CPools::GetVehicleFromHandle(handle);
    case BlipKind::Ped:
        return CPools::GetPedFromHandle(handle);
    case BlipKind::Object:
        return CPools::GetObjectFromHandle(handle);
    default:
        return nullptr;
    }
}

} // namespace

void CRadar::Initialise() {
    for (int index = 0; index < kNumBlips; ++index) {
        blips[index].counter = 1;
        // Done while the record still holds its old kind, for the same reason as in Remove.
        SetBlipEntityFlag(index, false);
        CRadarBlip& blip = blips[index];
        blip.inUse = blip.hidden = blip.shortRange = false;
        blip.kind = BlipKind::Free;
        blip.display = BlipDisplay::Hidden;
        blip.sprite = 0;
    }
    radarRange = 280.0f;
    radarAlpha = 0;
    CHudRenderer::briefShown = false;
    if (!tilesFound) {
        FindTileDictionaries();
        tilesFound = true;
        return;
    }
    // The references that the tiles hold stay with them.
    const auto held = tiles;
    FindTileDictionaries();
    for (int32_t index = 0; index < kNumTiles; ++index) {
        // The mark is put back where the tile still has the same slot; without it a reference
        // already held would go unrecorded.
        tiles[index].requested = held[index].requested && held[index].dictionarySlot == tiles[index].dictionarySlot;
    }
}

int32_t CRadar::AddCoordBlip(BlipKind kind, const CVector& position, uint32_t colour, BlipDisplay display) {
    return AddPlace(kind, position, colour, display, false);
}

int32_t CRadar::AddShortRangeCoordBlip(BlipKind kind, const CVector& position, uint32_t colour, BlipDisplay display) {
    return AddPlace(kind, position, colour, display, true);
}

int32_t CRadar::AddWaypointBlip(const CVector& position) {
    const int32_t handle = AddPlace(BlipKind::Coordinate, position, kRedPalette, BlipDisplay::RadarOnly, false);
    if (CRadarBlip* blip = Find(handle)) {
        // Set directly, so other blips at the same place are not removed as SetBlipSprite would
        // do. On a full table Find gets -1 and gives null.
        blip->sprite = kWaypointSprite;
    }
    return handle;
}

int32_t CRadar::AddEntityBlip(BlipKind kind, int32_t entityHandle, uint32_t colour, BlipDisplay display) {
    const int index = Claim(kind, colour, display);
    if (index < 0) {
        return kNoBlip;
    }
    blips[index].entityHandle = entityHandle;
    return HandleOf(index);
}

void CRadar::RemoveBlip(int32_t handle) {
    const int32_t index = GetBlipIndex(handle);
    if (index >= 0) {
        Remove(index);
    }
}

// An entity may have several blips, so the search goes on after a match. Removed records need no
// test of inUse, because their kind is Free.
void CRadar::RemoveEntityBlips(BlipKind kind, int32_t entityHandle) {
    for (int index = 0; index < kNumBlips; ++index) {
        if (blips[index].kind == kind && blips[index].entityHandle == entityHandle) {
            Remove(index);
        }
    }
}

void CRadar::SetBlipColour(int32_t handle, uint32_t colour) {
    if (CRadarBlip* blip = Find(handle)) {
        blip->colour = colour;
    }
}

void CRadar::SetBlipDisplay(int32_t handle, BlipDisplay display) {
    if (CRadarBlip* blip = Find(handle)) {
        blip->display = display;
    }
}

void CRadar::SetBlipBrightness(int32_t handle, int32_t value) {
    if (CRadarBlip* blip = Find(handle)) {
        blip->bright = value != 1;
    }
}

void CRadar::SetBlipScale(int32_t handle, int16_t size) {
    if (CRadarBlip* blip = Find(handle)) {
        // While the pause map is drawn the size is held at 1, which DrawBlipShape raises to its
        // minimum of 2.
        blip->size = gFrontEnd.drawingMap ? int16_t{1} : size;
    }
}

void CRadar::SetBlipSprite(int32_t handle, int32_t sprite) {
    const int32_t index = GetBlipIndex(handle);
    if (index < 0 || sprite < 0 || sprite >= kNumSprites) {
        return;
    }
    // Stored before the search, since LooksTheSame compares sprites. The blip named by the handle
    // is the one that stays.
    blips[index].sprite = static_cast<int16_t>(sprite);
    if (sprite == 0) {
        return;
    }
    for (int other = 0; other < kNumBlips; ++other) {
        if (other != index && blips[other].inUse && LooksTheSame(blips[other], blips[index])) {
            Remove(other);
        }
    }
}

int32_t CRadar::GetBlipIndex(int32_t handle) {
    if (handle == kNoBlip) {
        return -1;
    }
    // Unsigned, so that the shift brings in zeros and negative handles split properly.
    const uint32_t bits = static_cast<uint32_t>(handle);
    const uint32_t index = bits & 0xFFFF;
    // The range is tested first because the low half can be as high as 65535. 0x00020003 names
    // record 3 and holds good while its counter is 2.
    if (index >= static_cast<uint32_t>(kNumBlips) || blips[index].counter != bits >> 16) {
        return -1;
    }
    return static_cast<int32_t>(index);
}

// Takes an index, not a handle. Places, free records and stale entity handles change nothing.
void CRadar::SetBlipEntityFlag(int32_t index, bool on) {
    if (index < 0 || index >= kNumBlips) {
        return;
    }
    const CRadarBlip& blip = blips[index];
    if (CEntity* entity = IsEntityKind(blip.kind) ? EntityOf(blip.kind, blip.entityHandle) : nullptr) {
        entity->flags.Set(EntityFlag::HasBlip, on);
    }
}
