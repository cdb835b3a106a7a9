#pragma once

#include "base/Vector.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

/// The levels of the city. The first three are its islands.
enum GameLevel : int32_t {
    kLevelNone = 0,
    kLevelIndustrial = 1,
    kLevelCommercial = 2,
    kLevelSuburban = 3,
    kLevelUnderground = 4,
};

enum class ZoneType : int32_t { Map = 0, Information = 1, Population = 2, Level = 3 };

/// A named box on the map.
struct CZone {
    static constexpr size_t kNameSize = 8;
    static constexpr int16_t kNone = -1;

    std::array<char, kNameSize> name = {}; ///< Upper case and terminated; the key of its displayed name.
    CVector min;                           ///< The corner with the smallest coordinates.
    CVector max;                           ///< The corner with the largest coordinates.
    ZoneType type = ZoneType::Map;         ///< Decides which table holds it.
    int32_t value = 0;                     ///< The level of a level zone.
    int16_t dayInfo = 0;                   ///< Index of a population zone's record by day.
    int16_t nightInfo = 0;                 ///< The same by night.
    int16_t firstChild = kNone;            ///< The containment tree of map and information zones, by index.
    int16_t parent = kNone;
    int16_t nextSibling = kNone;
};

/// Who and what fills the streets of a zone. Thresholds are cumulative, out of 1,000.
struct CPopulationInfo {
    static constexpr size_t kNumCarClasses = 9;
    static constexpr size_t kNumBoatClasses = 2;
    static constexpr size_t kNumGangs = 9;

    using GangThresholds = std::array<uint16_t, kNumGangs>;

    uint16_t carDensity = 10; ///< The main density, which the ped population adds to its own.
    /// For each class of ordinary car.
    std::array<uint16_t, kNumCarClasses> carThresholds = {111, 222, 333, 444, 555, 666, 777, 888, 1000};
    std::array<uint16_t, kNumBoatClasses> boatThresholds = {500, 1000};      ///< For the two further classes.
    GangThresholds gangCarThresholds = {50, 50, 50, 50, 50, 50, 50, 50, 50}; ///< On top of the police cars.
    uint16_t copCarThreshold = 50;                                           ///< Share of police cars.
    uint16_t pedDensity = 12;                                                ///< The second density.
    GangThresholds gangPedThresholds = {50, 50, 50, 50, 50, 50, 50, 50, 50}; ///< On top of the police.
    uint16_t copPedThreshold = 50;                                           ///< Share of police on foot.
    uint16_t pedGroup = 0;                                                   ///< Row of the ped group table.
};

/// The zones of the map, as the placement files give them.
class CZoneTable {
public:
    static constexpr size_t kMaxMapZones = 70;
    static constexpr size_t kMaxPopulationZones = 169;
    static constexpr size_t kMaxLevelZones = 110;
    static constexpr size_t kMaxListedZones = 36;

    /// Plain data, so that it can come from a relocatable image.
    struct Data {
        int32_t playerLevel = kLevelNone; ///< The level at the player's position.
        uint16_t searchCursor = 0;        ///< Where the last search by name stopped.
        uint16_t numMapZones = 0;         ///< Entries in use of each table below.
        uint16_t numPopulationZones = 0;
        uint16_t numInfos = 0;
        uint16_t numLevelZones = 0;
        uint16_t numListedZones = 0;
        std::array<CZone, kMaxMapZones> mapZones;                   ///< Information zones too.
        std::array<CZone, kMaxPopulationZones> populationZones;     ///< Zone 0 of each table is the whole map.
        std::array<CPopulationInfo, 2 * kMaxPopulationZones> infos; ///< By day and by night.
        std::array<CZone, kMaxLevelZones> levelZones;               ///< They may overlap.
        std::array<int16_t, kMaxListedZones> listedZones = {};      ///< The map zones, innermost first.
    };

    /// Leaves only the three zones that cover the whole map, or adopts the table of an image.
    static void Initialise(Data* adopted = nullptr);
    static Data& GetData();
    /// The corners may come in any order. A zone of an unknown type, or one too many, is dropped.
    static void CreateZone(std::string_view name, ZoneType type, int value, const CVector& corner1,
                           const CVector& corner2);
    /// Nests the map and information zones once all are created.
    static void BuildTree();
    /// Whether `inner` lies within `outer`.
    static bool CompareZones(const CZone& inner, const CZone& outer);

    static void UpdatePlayerLevel();
    static int GetPlayerLevel() { return GetData().playerLevel; }

    // By point.
    static bool ZoneContainsPoint(const CZone& zone, const CVector& point);
    /// 0 to 4, preferring the current level where zones overlap.
    static int FindLevelAtPoint(const CVector& point);
    static const CZone& FindPopulationZoneAt(const CVector& point);
    /// The innermost zone of a wanted type, or null.
    static const CZone* FindMapOrInfoZoneAt(const CVector& point, bool mapZones, bool infoZones);
    /// A position for GetListedZone, or -1.
    static int FindListedZoneAt(const CVector& point);
    /// The values for the present hour.
    static CPopulationInfo GetPopulationInfoAt(const CVector& point);

    // By index; null when there is no such zone.
    static const CZone* GetZone(int index);
    static const CZone* GetListedZone(int position);

    // By name, in upper case; an index into that type's table, or -1.
    static int FindFirstByName(std::string_view name, ZoneType type);
    static int FindNextByName(std::string_view name, ZoneType type);

    // The script's settings for a population zone, by day or by night. An unknown zone is ignored.
    using GangShares = std::span<const int32_t, CPopulationInfo::kNumGangs>;
    static void SetMainDensity(int zone, bool day, int carDensity);
    static void SetMainDensityAndShares(int zone, bool day, int carDensity, int copShare, GangShares gangShares);
    static void SetClassShares(int zone, bool day, std::span<const int32_t, CPopulationInfo::kNumCarClasses> carShares,
                               std::span<const int32_t, CPopulationInfo::kNumBoatClasses> boatShares);
    static void SetSecondDensity(int zone, bool day, int pedDensity);
    static void SetSecondDensityAndShares(int zone, bool day, int pedDensity, GangShares gangShares, int copShare);
    static void SetExtraValue(int zone, bool day, int pedGroup);
};
