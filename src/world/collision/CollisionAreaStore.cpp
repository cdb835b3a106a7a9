/*
 * Keeps the table of collision areas and tells the streamer which of them to load or drop. The
 * choice goes by island: an area is wanted when its rectangle covers the island's fixed reference
 * point, so moving about within an island changes nothing. Positions become islands with the help
 * of two remembered values, which is why even a query can change state. The streamer hands back a
 * file or an image, and RemoveArea undoes either, telling them apart by fileData.
 */
#include "world/collision/CollisionAreaStore.h"

#include "base/FrameTimer.h"
#include "base/Log.h"
#include "base/MemoryManager.h"
#include "base/StringUtil.h"
#include "gameplay/garages/GarageSystem.h"
#include "host/LevelState.h"
#include "peds/player/PlayerInfo.h"
#include "script/ScriptEngine.h"
#include "streaming/DataFileLoader.h"
#include "streaming/DataMode.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "world/ZoneTable.h"
#include "world/collision/CollisionModel.h"

#include <algorithm>
#include <cmath>

namespace {

/// By island; entry 0 serves when none is known.
constexpr std::array<CVector, 4> kReferencePoints = {
    {{1060.0f, -800.0f, 0.0f}, {1060.0f, -800.0f, 0.0f}, {350.0f, -624.0f, 0.0f}, {-670.0f, -511.0f, 0.0f}}};

/// Within this on every axis a position counts as the player's own.
constexpr float kNearPlayer = 5.0f;
/// Takes back most of the margin by which the level loader widens each area.
constexpr float kRequestInset = 115.0f;
constexpr int kFirstSlotHandedOut = 2;
constexpr int32_t kSiteDestroyed = 1;

CCollisionAreaStore::Areas ownAreas;
// The table in use: the one above or one adopted through SetStore, which is not copied and so must
// outlive its use here.
CCollisionAreaStore::Areas* areas = &ownAreas;

// The islands last seen; a new level start keeps them.
int islandNearPlayer = kLevelIndustrial;
int islandFromZones = kLevelIndustrial;

bool IsIsland(int level) {
    return level >= kLevelIndustrial && level <= kLevelSuburban;
}

template <class Visit>
void ForEachArea(Visit visit) {
    for (int slot = 1; slot < CCollisionAreaStore::kNumSlots; ++slot) {
        if ((*areas)[slot].inUse) {
            visit((*areas)[slot], kFirstCollisionResource + slot);
        }
    }
}

/// One of the two site areas is absent once the script has registered the story variable.
bool IsAbsent(const CCollisionArea& area) {
    // Until the script registers the variable, both site areas count as present.
    if (CScriptEngine::MapVariantVariable == 0) {
        return false;
    }
    const bool destroyed = CScriptEngine::GetGlobalInt(CScriptEngine::MapVariantVariable) == kSiteDestroyed;
    // The string_view operand makes this a comparison of characters, not of addresses. With the
    // site destroyed the intact area is absent, otherwise the ruined one.
    return area.name.data() == (destroyed ? kSiteIntactAreaName : kSiteRuinedAreaName);
}

/// The underground level has no areas of its own and keeps those of the island above.
int IslandOfLevel(int level) {
    // The remembered island is always a real one and negative levels become kLevelNone, so the
    // result can index kReferencePoints.
    return level > kLevelSuburban ? islandNearPlayer : std::max<int>(level, kLevelNone);
}

bool IsNeededOn(const CCollisionArea& area, int level) {
    if (EqualsIgnoreCase(area.name.data(), kIslandOneAreaName)) {
        return IslandOfLevel(level) == kLevelIndustrial;
    }
    const CVector point = CCollisionAreaStore::IslandReferencePoint(level);
    return area.bounds.Contains(point.x, point.y);
}

} // namespace

void CCollisionAreaStore::Init() {
    if (!gDataMode.loadFromTextFiles && areas != &ownAreas) {
        return; // The areas came with the game-data snapshot, which no level file follows.
    }
    areas = &ownAreas;
    ownAreas = {};
    AddArea("generic");
}

void CCollisionAreaStore::SetStore(Areas* adopted) {
    areas = adopted;
}

CCollisionAreaStore::Areas& CCollisionAreaStore::GetStore() {
    return *areas;
}

int CCollisionAreaStore::AddArea(std::string_view name) {
    // Slots go out in the order of every pool, 2 to 14 and then 1, because they are also resource numbers.
    for (int i = 0; i < kNumSlots; ++i) {
        // With i = 12 this gives slot 14, with i = 13 it wraps to 0, which is skipped, and with i
        // = 14 it gives 1, so 14 areas fit.
        const int slot = (kFirstSlotHandedOut + i) % kNumSlots;
        CCollisionArea& area = (*areas)[slot];
        if (slot != 0 && !area.inUse) {
            area = {};
            area.inUse = true;
            area.bounds.SetEmpty();
            CopyString(area.name.data(), area.name.size(), name);
            return slot;
        }
    }
    LogError("Collision file '%.*s': too many collision areas", static_cast<int>(name.size()), name.data());
    return -1;
}

int CCollisionAreaStore::FindArea(std::string_view name) {
    // Cuts the name to the 19 characters that fit beside the terminator, so that a longer name can
    // still match its stored form.
    const std::string_view stored = name.substr(0, CCollisionArea::kNameSize - 1);
    for (int slot = 1; slot < kNumSlots; ++slot) {
        if (IsSlotInUse(slot) && EqualsIgnoreCase(GetAreaName(slot), stored)) {
            return slot;
        }
    }
    return -1;
}

bool CCollisionAreaStore::IsSlotInUse(int slot) {
    return GetArea(slot).inUse;
}

CCollisionArea& CCollisionAreaStore::GetArea(int slot) {
    // Both -1 and 15 lead to slot 0, which AddArea never marks as used, so IsSlotInUse answers
    // false for them.
    return (*areas)[slot > 0 && slot < kNumSlots ? slot : 0];
}

void CCollisionAreaStore::ExtendModelRange(int slot, int modelIndex) {
    CCollisionArea& area = GetArea(slot);
    // From the empty range, 32767 to -32768, model 120 gives 120 to 120, and model 95 then gives
    // 95 to 120.
    area.firstModel = std::min(area.firstModel, static_cast<int16_t>(modelIndex));
    area.lastModel = std::max(area.lastModel, static_cast<int16_t>(modelIndex));
}

bool CCollisionAreaStore::LoadAreaFile(int slot, std::span<const uint8_t> data) {
    if (!IsSlotInUse(slot)) {
        return false;
    }
    CCollisionArea& area = GetArea(slot);
    // Null marks the area as read from a file, which tells RemoveArea to leave the model objects
    // with their model information.
    area.fileData = nullptr;
    const bool knowsItsModels = area.firstModel <= area.lastModel;
    area.loaded = knowsItsModels ? CDataFileLoader::ReadCollRecords(data, slot)
                                 : CDataFileLoader::ReadCollRecordsCreating(data, slot);
    return area.loaded;
}

void CCollisionAreaStore::LoadAreaModels(int slot, const CAreaModelRecord* models, void* image) {
    for (; models->modelIndex != -1; ++models) {
        CBaseModelInfo* info = CModelInfoStore::Get(models->modelIndex);
        if (info != nullptr && models->model != nullptr) {
            // Must come before the model is put to use: it disowns the arrays, which lie inside
            // the image, and drops any cache slot number saved with them.
            models->model->MarkLoadedFromImage();
            // Whatever area the image names, the model lives in this one's memory and must go when it goes.
            models->model->areaSlot = static_cast<uint8_t>(slot);
            // The image owns the model: it goes with the area, never with the model information.
            info->SetColModel(models->model, false);
        }
    }
    CCollisionArea& area = GetArea(slot);
    area.fileData = image;
    area.loaded = true;
}

void CCollisionAreaStore::RemoveArea(int slot) {
    if (!IsSlotInUse(slot)) {
        return;
    }
    CCollisionArea& area = GetArea(slot);
    area.loaded = false;
    // Goes by areaSlot over the whole table, as LoadAreaModels records no model range.
    for (CBaseModelInfo* info : CModelInfoStore::GetTable()) {
        CCollisionModel* model = info != nullptr ? info->GetColModel() : nullptr;
        if (model == nullptr || model->areaSlot != slot) {
            continue;
        }
        model->FreeData();
        // Models from an image lie inside the block freed below, so the model information must be
        // pointed at the empty model first. Models read from a file keep their object and lose
        // only its arrays.
        if (area.fileData != nullptr) {
            info->SetColModel(&CCollisionModel::Empty(), false);
        }
    }
    // Nulling the pointer in the same step keeps a second removal from freeing the block twice.
    // The slot stays in use, so the area can be loaded again.
    base::cMainMemoryManager::Instance().Free(std::exchange(area.fileData, nullptr));
}

CVector CCollisionAreaStore::IslandReferencePoint(int island) {
    return kReferencePoints[IslandOfLevel(island)];
}

int CCollisionAreaStore::IslandOfPosition(const CVector& position) {
    const CVector offset = position - GetCurrentPlayerPosition();
    const bool nearPlayer =
        std::abs(offset.x) < kNearPlayer && std::abs(offset.y) < kNearPlayer && std::abs(offset.z) < kNearPlayer;
    const int level = nearPlayer ? gCurrentLevel : CZoneTable::FindLevelAtPoint(position);
    // Positions beside the player and positions elsewhere each have their own memory. When the
    // level is no island, the last one seen of that kind is returned, except that underground
    // always gives the player's island.
    int& remembered = nearPlayer ? islandNearPlayer : islandFromZones;
    if (IsIsland(level)) {
        remembered = level;
    }
    return level == kLevelUnderground ? islandNearPlayer : remembered;
}

void CCollisionAreaStore::UpdateAreasForPosition(const CVector& position, int island) {
    if (CResourceStreamer::requestsSuspended) {
        return;
    }
    if (island == kLevelNone) {
        island = IslandOfPosition(position);
    }
    const std::array<int32_t, 2>& pair = CScriptEngine::collisionIslandPair;
    // With the pair {2, 3}, island 2 gives 3 and island 3 gives 2, so both stay loaded whichever
    // one the position is on. A result of kLevelNone means that there is no second island.
    const int otherIsland = pair[0] == IslandOfLevel(island) ? pair[1] : pair[0];

    bool requested = false;
    ForEachArea([&](const CCollisionArea& area, int resource) {
        if (IsAbsent(area)) {
            return;
        }
        if (!IsNeededOn(area, island) && (otherIsland == kLevelNone || !IsNeededOn(area, otherIsland))) {
            CResourceStreamer::RemoveResource(resource);
        } else if (!CResourceStreamer::IsLoaded(resource)) {
            CResourceStreamer::RequestResource(resource, {ResourceFlag::Priority});
            requested = true;
        }
    });
    if (requested) {
        // The load is waited for with the frame timer suspended, and the pending garage doors are
        // set up only once it has returned.
        CFrameTimer::Suspend();
        CResourceStreamer::LoadAllRequested(false);
        CGarageSystem::SetupPendingDoors();
        CFrameTimer::Resume();
    }
}

void CCollisionAreaStore::RequestAreasForPosition(const CVector& position) {
    const CVector point = IslandReferencePoint(IslandOfPosition(position));
    ForEachArea([&](const CCollisionArea& area, int resource) {
        // Stricter than IsNeededOn: a side from 0 to 400 shrinks to 115 to 285. Requests are only
        // queued here; nothing is waited for or dropped.
        if (!IsAbsent(area) && area.bounds.Grown(-kRequestInset).Contains(point.x, point.y)) {
            CResourceStreamer::RequestResource(resource, {ResourceFlag::Priority});
        }
    });
}

void CCollisionAreaStore::RequestAllAreas() {
    // Takes in both site areas, whatever the story variable says.
    ForEachArea([](const CCollisionArea&, int resource) { CResourceStreamer::RequestResource(resource, {}); });
    CResourceStreamer::LoadAllRequested(false);
}

void CCollisionAreaStore::ReleaseUnusedAreas() {
    ForEachArea([](const CCollisionArea&, int resource) {
        if (!CResourceStreamer::IsKept(resource)) {
            CResourceStreamer::RemoveResource(resource);
        }
    });
}

bool CCollisionAreaStore::AreAreasLoadedFor(int island) {
    return std::ranges::none_of(*areas, [island](const CCollisionArea& area) {
        return area.inUse && !area.loaded && !IsAbsent(area) && IsNeededOn(area, island);
    });
}

bool CCollisionAreaStore::AreAreasLoadedForPosition(const CVector& position) {
    // IslandOfPosition may update a remembered island, so this query can affect later ones.
    return AreAreasLoadedFor(IslandOfPosition(position));
}
