#include "world/ZoneTable.h"

#include "base/Convert.h"
#include "base/Log.h"
#include "base/StringUtil.h"
#include "effects/GameClock.h"
#include "host/LevelState.h"
#include "peds/player/PlayerInfo.h"
#include "vehicles/Vehicle.h"
#include "world/collision/Shapes.h"

#include <algorithm>
#include <optional>

namespace {

constexpr CVector kMapExtent = {2000.0f, 2000.0f, 500.0f};

// The hours at which the population starts and ends its changes between night and day.
constexpr int kDawn = 5;
constexpr int kDay = 8;
constexpr int kDusk = 19;
constexpr int kNight = 22;

CZoneTable::Data ownData;
CZoneTable::Data* data = &ownData;

/// The zones in use of the table that holds this type.
std::span<CZone> ZonesOf(ZoneType type) {
    switch (type) {
    case ZoneType::Map:
    case ZoneType::Information:
        return {data->mapZones.data(), data->numMapZones};
    case ZoneType::Population:
        return {data->populationZones.data(), data->numPopulationZones};
    case ZoneType::Level:
        return {data->levelZones.data(), data->numLevelZones};
    }
    return {};
}

/// The same without zone 0, which covers the whole map.
std::span<CZone> PlacedZonesOf(ZoneType type) {
    const std::span<CZone> zones = ZonesOf(type);
    return zones.empty() ? zones : zones.subspan(1);
}

CZone* Append(std::span<CZone> table, uint16_t& count, const CZone& zone) {
    if (count >= table.size()) {
        LogError("Zone '%s': too many zones of type %d", zone.name.data(), ToUnderlying(zone.type));
        return nullptr;
    }
    return &(table[count++] = zone);
}

void AddChild(int16_t parent, int16_t child) {
    CZone& zone = data->mapZones[child];
    zone.parent = parent;
    zone.nextSibling = std::exchange(data->mapZones[parent].firstChild, child);
}

bool InsertInTree(int16_t index, int16_t node) {
    auto& zones = data->mapZones;
    if (!CZoneTable::CompareZones(zones[index], zones[node])) {
        return false;
    }
    for (int16_t child = zones[node].firstChild; child != CZone::kNone; child = zones[child].nextSibling) {
        if (InsertInTree(index, child)) {
            return true;
        }
    }
    AddChild(node, index);
    // Siblings that lie within the newcomer become its children.
    for (int16_t* link = &zones[index].nextSibling; *link != CZone::kNone;) {
        const int16_t sibling = *link;
        if (CZoneTable::CompareZones(zones[sibling], zones[index])) {
            *link = zones[sibling].nextSibling;
            AddChild(index, sibling);
        } else {
            link = &zones[sibling].nextSibling;
        }
    }
    return true;
}

void ListMapZones(int16_t index) {
    const CZone& zone = data->mapZones[index];
    for (int16_t child = zone.firstChild; child != CZone::kNone; child = data->mapZones[child].nextSibling) {
        ListMapZones(child);
    }
    if (zone.type != ZoneType::Map) {
        return;
    }
    if (data->numListedZones < data->listedZones.size()) {
        data->listedZones[data->numListedZones++] = index;
    } else {
        LogError("Zone '%s': too many map zones to list", zone.name.data());
    }
}

int FindByName(std::string_view name, ZoneType type, size_t start) {
    const std::span<CZone> zones = ZonesOf(type);
    for (size_t i = start; i < zones.size(); ++i) {
        if (name == zones[i].name.data()) {
            data->searchCursor = static_cast<uint16_t>(i);
            return static_cast<int>(i);
        }
    }
    data->searchCursor = static_cast<uint16_t>(zones.size());
    return -1;
}

/// The weight of the day record, which changes by whole hours.
float DayWeight() {
    const int hour = CGameClock::hours;
    if (CGameClock::HourInRange(kDay, kDusk)) {
        return 1.0f;
    }
    if (CGameClock::HourInRange(kNight, kDawn)) {
        return 0.0f;
    }
    if (CGameClock::HourInRange(kDusk, kNight)) {
        return 1.0f - static_cast<float>(hour - kDusk) / (kNight - kDusk);
    }
    return static_cast<float>(hour - kDawn) / (kDay - kDawn);
}

/// Cut, not rounded: in the early morning a value that day and night share can come out one lower.
uint16_t Blend(uint16_t day, uint16_t night, float dayWeight) {
    return SaturatingCast<uint16_t>(day * dayWeight + night * (1.0f - dayWeight));
}

template <size_t Count>
std::array<uint16_t, Count> Blend(std::array<uint16_t, Count> day, const std::array<uint16_t, Count>& night,
                                  float dayWeight) {
    for (size_t i = 0; i < Count; ++i) {
        day[i] = Blend(day[i], night[i], dayWeight);
    }
    return day;
}

/// A scratch record stands in for a zone that does not exist.
CPopulationInfo& InfoOf(int zoneIndex, bool day) {
    if (zoneIndex < 0 || zoneIndex >= data->numPopulationZones) {
        static CPopulationInfo discarded;
        return discarded;
    }
    const CZone& zone = data->populationZones[zoneIndex];
    return data->infos[day ? zone.dayInfo : zone.nightInfo];
}

void Accumulate(std::span<uint16_t> thresholds, std::span<const int32_t> shares, uint16_t base = 0) {
    for (size_t i = 0; i < thresholds.size(); ++i) {
        base += static_cast<uint16_t>(shares[i]);
        thresholds[i] = base;
    }
}

} // namespace

void CZoneTable::Initialise(Data* adopted) {
    data = adopted != nullptr ? adopted : &ownData;
    if (adopted != nullptr) {
        return;
    }
    ownData = {};
    CreateZone("MORV_C", ZoneType::Map, 0, -kMapExtent, kMapExtent);
    CreateZone("CITYINF", ZoneType::Population, 0, -kMapExtent, kMapExtent);
    CreateZone("THEMAP", ZoneType::Level, 0, -kMapExtent, kMapExtent);
    // The whole map has one record for day and night.
    ownData.populationZones[0].nightInfo = 0;
    ownData.numInfos = 1;
}

CZoneTable::Data& CZoneTable::GetData() {
    return *data;
}

void CZoneTable::CreateZone(std::string_view name, ZoneType type, int value, const CVector& corner1,
                            const CVector& corner2) {
    CBox3D box = {corner1, corner1};
    box.Include(corner2);
    CZone zone = {.min = box.min, .max = box.max, .type = type, .value = value};
    CopyString(zone.name.data(), zone.name.size(), ToUpper(name));

    if (type == ZoneType::Map || type == ZoneType::Information) {
        Append(data->mapZones, data->numMapZones, zone);
    } else if (type == ZoneType::Population) {
        if (CZone* added = Append(data->populationZones, data->numPopulationZones, zone)) {
            added->dayInfo = static_cast<int16_t>(data->numInfos++);
            added->nightInfo = static_cast<int16_t>(data->numInfos++);
        }
    } else if (type == ZoneType::Level) {
        // Levels index the level lists and the streamer's tables.
        if (value < kLevelNone || value > kLevelUnderground) {
            LogError("Zone '%s': there is no level %d", zone.name.data(), value);
        } else {
            Append(data->levelZones, data->numLevelZones, zone);
        }
    }
}

bool CZoneTable::CompareZones(const CZone& inner, const CZone& outer) {
    return ZoneContainsPoint(outer, inner.min) && ZoneContainsPoint(outer, inner.max);
}

void CZoneTable::BuildTree() {
    for (CZone& zone : ZonesOf(ZoneType::Map)) {
        zone.firstChild = zone.parent = zone.nextSibling = CZone::kNone;
    }
    for (int16_t index = 1; index < data->numMapZones; ++index) {
        InsertInTree(index, 0);
    }
    data->numListedZones = 0;
    ListMapZones(0);
}

void CZoneTable::UpdatePlayerLevel() {
    const CPlayerInfo& player = GetCurrentPlayerInfo();
    if (player.ped == nullptr) {
        return;
    }
    const CVehicle* remote = player.remoteVehicle;
    const bool steersRemote = remote != nullptr && remote->vehicleFlags.Test(VehicleFlag::KeptByScript);
    data->playerLevel = FindLevelAtPoint(steersRemote ? remote->GetPosition() : GetCurrentPlayerPosition());
}

bool CZoneTable::ZoneContainsPoint(const CZone& zone, const CVector& point) {
    return CBox3D{zone.min, zone.max}.Contains(point);
}

int CZoneTable::FindLevelAtPoint(const CVector& point) {
    std::optional<int> level;
    bool underground = false;
    for (const CZone& zone : PlacedZonesOf(ZoneType::Level)) {
        if (!ZoneContainsPoint(zone, point)) {
            continue;
        }
        if (zone.value == gCurrentLevel) {
            return zone.value;
        }
        // From above ground, the underground counts only where no other zone does.
        if (zone.value != kLevelUnderground) {
            level = zone.value;
        } else {
            underground = true;
        }
    }
    return level.value_or(underground ? kLevelUnderground : kLevelNone);
}

const CZone& CZoneTable::FindPopulationZoneAt(const CVector& point) {
    for (const CZone& zone : PlacedZonesOf(ZoneType::Population)) {
        if (ZoneContainsPoint(zone, point)) {
            return zone;
        }
    }
    return data->populationZones[0];
}

const CZone* CZoneTable::FindMapOrInfoZoneAt(const CVector& point, bool mapZones, bool infoZones) {
    const CZone* found = nullptr;
    for (int index = 0; index != CZone::kNone;) {
        const CZone& zone = data->mapZones[index];
        if (!ZoneContainsPoint(zone, point)) {
            index = zone.nextSibling;
            continue;
        }
        if (zone.type == ZoneType::Map ? mapZones : infoZones) {
            found = &zone;
        }
        index = zone.firstChild;
    }
    return found;
}

int CZoneTable::FindListedZoneAt(const CVector& point) {
    for (int position = 0; position < data->numListedZones; ++position) {
        if (ZoneContainsPoint(*GetListedZone(position), point)) {
            return position;
        }
    }
    return -1;
}

CPopulationInfo CZoneTable::GetPopulationInfoAt(const CVector& point) {
    const CZone& zone = FindPopulationZoneAt(point);
    const CPopulationInfo& day = data->infos[zone.dayInfo];
    const CPopulationInfo& night = data->infos[zone.nightInfo];
    const float weight = DayWeight();
    return {.carDensity = Blend(day.carDensity, night.carDensity, weight),
            .carThresholds = Blend(day.carThresholds, night.carThresholds, weight),
            .boatThresholds = Blend(day.boatThresholds, night.boatThresholds, weight),
            .gangCarThresholds = Blend(day.gangCarThresholds, night.gangCarThresholds, weight),
            .copCarThreshold = Blend(day.copCarThreshold, night.copCarThreshold, weight),
            .pedDensity = Blend(day.pedDensity, night.pedDensity, weight),
            .gangPedThresholds = Blend(day.gangPedThresholds, night.gangPedThresholds, weight),
            .copPedThreshold = Blend(day.copPedThreshold, night.copPedThreshold, weight),
            .pedGroup = CGameClock::HourInRange(kDawn, kDusk) ? day.pedGroup : night.pedGroup};
}

const CZone* CZoneTable::GetZone(int index) {
    return index >= 0 && index < data->numMapZones ? &data->mapZones[index] : nullptr;
}

const CZone* CZoneTable::GetListedZone(int position) {
    return position >= 0 && position < data->numListedZones ? GetZone(data->listedZones[position]) : nullptr;
}

int CZoneTable::FindFirstByName(std::string_view name, ZoneType type) {
    return FindByName(name, type, 0);
}

int CZoneTable::FindNextByName(std::string_view name, ZoneType type) {
    return FindByName(name, type, data->searchCursor + 1);
}

void CZoneTable::SetMainDensity(int zone, bool day, int carDensity) {
    InfoOf(zone, day).carDensity = static_cast<uint16_t>(carDensity);
}

void CZoneTable::SetMainDensityAndShares(int zone, bool day, int carDensity, int copShare, GangShares gangShares) {
    SetMainDensity(zone, day, carDensity);
    CPopulationInfo& info = InfoOf(zone, day);
    info.copCarThreshold = static_cast<uint16_t>(copShare);
    Accumulate(info.gangCarThresholds, gangShares, info.copCarThreshold);
}

void CZoneTable::SetClassShares(int zone, bool day, std::span<const int32_t, CPopulationInfo::kNumCarClasses> carShares,
                                std::span<const int32_t, CPopulationInfo::kNumBoatClasses> boatShares) {
    CPopulationInfo& info = InfoOf(zone, day);
    Accumulate(info.carThresholds, carShares);
    Accumulate(info.boatThresholds, boatShares);
}

void CZoneTable::SetSecondDensity(int zone, bool day, int pedDensity) {
    InfoOf(zone, day).pedDensity = static_cast<uint16_t>(pedDensity);
}

void CZoneTable::SetSecondDensityAndShares(int zone, bool day, int pedDensity, GangShares gangShares, int copShare) {
    SetSecondDensity(zone, day, pedDensity);
    CPopulationInfo& info = InfoOf(zone, day);
    info.copPedThreshold = static_cast<uint16_t>(copShare);
    Accumulate(info.gangPedThresholds, gangShares, info.copPedThreshold);
}

void CZoneTable::SetExtraValue(int zone, bool day, int pedGroup) {
    InfoOf(zone, day).pedGroup = static_cast<uint16_t>(pedGroup);
}
