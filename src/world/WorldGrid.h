#pragma once

#include "base/Convert.h"
#include "base/Matrix.h"
#include "world/Entity.h"
#include "world/Sector.h"
#include "world/collision/CollisionContact.h"
#include "world/collision/Shapes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

/// What a world query looks at, as in `{.buildings = true, .objects = true, .onlySolidObjects = true}`.
/// A query ignores the options that it has no use for.
struct CWorldFilter {
    bool buildings = false;
    bool vehicles = false;
    bool peds = false;
    bool objects = false;
    bool dummies = false;
    bool extras = false;             ///< First hits and sphere tests: entities of type Extra.
    bool ignoreSeeThrough = false;   ///< Lines pass through glass and whatever has gaps.
    bool onlySolidObjects = false;   ///< Lines and spheres: of the objects only garage doors and solid ones.
    bool ignoreShootThrough = false; ///< First hits pass through whatever has gaps.
    bool skipFallenPoles = false;    ///< Sight lines, probes and spheres: no tipped street furniture.
    bool ignoreGlassAndMesh = false; ///< Probes pass through those two surfaces.
    bool horizontalOnly = false;     ///< Range queries measure distances in x and y alone.
};

/// Options of the line and sphere queries that hold for a whole stretch of code.
struct CLineOptions {
    const CEntity* ignoreEntity = nullptr; ///< Never hit.
    bool hitDeadPeds = false;              ///< First hits include the dead.
    bool hitVehicleWheels = false;         ///< First hits include tyres.
    bool hitExposedRiders = false;         ///< First hits include peds on bikes and boats.
};

/// The world's entity database: a grid of sectors over the map, and the queries and operations on it.
/// Queries share one scan code, so none may start while another runs.
class CWorldGrid {
public:
    static constexpr int kSectorsPerSide = 100;
    static constexpr float kSectorSize = 40.0f;
    static constexpr float kHalfExtent = 2000.0f;
    static constexpr int kNumLevelLists = 5;

    static constexpr int kNumSectors = kSectorsPerSide * kSectorsPerSide;
    /// How many rows and columns beyond the edge sector indices may go.
    static constexpr int kIndexMargin = 10;

    /// Plain data, so that it can come from a relocatable image.
    struct Data {
        std::array<CSector, kNumSectors> sectors;           ///< Row by row.
        std::array<CEntityList, kNumLevelLists> levelLists; ///< By level.
    };

    // The grid.
    /// Starts with an empty world, or with that of an image.
    static void Initialise(Data* adopted = nullptr);
    static Data& GetData() { return *s_data; }
    /// Removes and deletes every entity, so that the pools can go.
    static void Shutdown();
    /// Deletes every pedestrian, vehicle and object, whether it is in the world or not.
    static void DestroyAllMovers();
    /// False when the list pools are exhausted; the entity is then in no list.
    static bool AddEntity(CEntity* entity);
    static void RemoveEntity(CEntity* entity);
    /// RemoveEntity, then delete.
    static void DestroyEntity(CEntity* entity);
    static void RemoveAllForRestart();

    /// The column of an x or the row of a y. It is not clamped to the grid, but stays within a bounded margin.
    static int SectorIndex(float coordinate) {
        const int index = SaturatingCast<int>(coordinate * (1.0f / kSectorSize) + kHalfExtent / kSectorSize);
        return std::clamp(index, -kIndexMargin, kSectorsPerSide - 1 + kIndexMargin);
    }
    /// Indices outside the grid give the sector at its edge.
    static CSector& GetSector(int row, int column) {
        constexpr int kLast = kSectorsPerSide - 1;
        return s_data->sectors[std::clamp(row, 0, kLast) * kSectorsPerSide + std::clamp(column, 0, kLast)];
    }
    static CSector& GetSectorAt(const CVector& point) { return GetSector(SectorIndex(point.y), SectorIndex(point.x)); }
    /// The buildings seen from afar; list 0 holds those of every level.
    static CEntityList& GetLevelList(int level);
    /// Calls `visit(CSector&)` row by row.
    template <class Visit>
    static void ForEachSector(const CSectorRange& range, Visit&& visit) {
        for (int row = range.firstRow; row <= range.lastRow; ++row) {
            for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
                visit(GetSector(row, column));
            }
        }
    }
    static constexpr CSectorRange kAllSectors = {0, kSectorsPerSide - 1, 0, kSectorsPerSide - 1};

    // The scan code.
    /// Starts a query.
    static void AdvanceScanCode();
    static void ResetScanCodes();
    /// Marks the entity as seen by the running query; false when it already was.
    static bool Stamp(CEntity& entity) {
        const bool fresh = entity.scanCode != scanCode;
        entity.scanCode = scanCode;
        return fresh;
    }

    // Lines.
    /// True when nothing is in the way.
    static bool TestLineOfSight(const CVector& start, const CVector& end, const CWorldFilter& filter);
    static bool FindFirstHitOnLine(const CVector& start, const CVector& end, CCollisionContact& contact,
                                   CEntity*& entity, const CWorldFilter& filter);
    /// The nearest hit straight up or down from `point` to height `endZ`.
    static bool ProbeVertical(const CVector& point, float endZ, CCollisionContact& contact, CEntity*& entity,
                              const CWorldFilter& filter, CStoredTriangle* stored = nullptr);
    /// The topmost building or dummy surface; 20 over nothing.
    static float GroundHeightAt(float x, float y);
    /// The first building surface below the point; 0 over nothing.
    static float GroundHeightBelow(const CVector& point, bool* found = nullptr);
    /// The first building or dummy surface above the point; 20 under the open sky.
    static float CeilingHeightAbove(const CVector& point, bool* found = nullptr);
    /// Whether a ped could walk there, judged over at most `steps` world units.
    static bool IsGroundPathClear(const CVector& from, const CVector& to, int steps, float maxHeightDifference);

    // Ranges. Each fills `found` with as many as it holds and returns how many that is.
    static int CollectEntitiesNearPoint(const CVector& point, float radius, const CWorldFilter& filter,
                                        std::span<CEntity*> found);
    static int CollectEntitiesOfModelNearPoint(int modelIndex, const CVector& point, float radius,
                                               const CWorldFilter& filter, std::span<CEntity*> found);
    /// The same over one list, such as a level list.
    static int CollectEntitiesOfModelInList(int modelIndex, const CEntityList& list, const CVector& point, float radius,
                                            bool horizontalOnly, std::span<CEntity*> found);
    static int CollectEntitiesTouchingSphere(const CVector& centre, float radius, const CWorldFilter& filter,
                                             std::span<CEntity*> found);
    static int CollectEntitiesInBox(const CVector& min, const CVector& max, const CWorldFilter& filter,
                                    std::span<CEntity*> found);
    /// `box` is in the frame given by `rotation` and `origin`; `area` is the part of the map to search.
    static int CollectEntitiesInRotatedBox(const CBox3D& box, const CMatrix& rotation, const CVector& origin,
                                           const CRect2D& area, const CWorldFilter& filter, std::span<CEntity*> found);
    /// Those whose collision overlaps the model placed at the matrix, over the sectors of the area.
    static int FindCollidingEntities(const CCollisionModel& model, const CMatrix& matrix, const CRect2D& area,
                                     const CWorldFilter& filter, std::span<CEntity*> found);
    static int CollectMissionEntitiesInBox(const CVector& min, const CVector& max, const CWorldFilter& filter,
                                           std::span<CEntity*> found);
    /// The first entity whose model touches the sphere, or null. The contacts are left in `sphereContacts`.
    static CEntity* FindEntityTouchingSphere(const CVector& centre, float radius, const CEntity* ignore,
                                             const CWorldFilter& filter);

    // The frame.
    static void ProcessFrame();
    /// The vehicles whose siren or alarm sounds, nearest first; null past the last.
    static CVehicle* GetSoundingVehicle(int index);
    static void BuildSoundingVehicleList();
    static void RescueFallenPeds();
    static void RescueFallenVehicles();

    // Areas. The boxes given by a half size reach 5 units up and down.
    static void ClearArea(const CVector& centre, float radius, bool alsoProjectiles);
    static void RemoveVehiclesInBox(const CVector& min, const CVector& max);
    static void RemovePedsInBox(const CVector& min, const CVector& max);
    static void ExtinguishVehiclesInRadius(const CVector& centre, float radius);
    static void SetAllVehiclesDamageable(bool damageable);
    static void StopMarkedVehicles();
    static void IgnitePedsInBox(CEntity* creator, const CVector& centre, float halfSize);
    static void GasPedsInBox(CEntity* creator, const CVector& centre, float halfSize);
    static void IgniteVehiclesInBox(CEntity* creator, const CVector& centre, float halfSize);
    static void MarkObjectsBurntInBox(const CVector& centre, float halfSize);
    static void ApplyExplosionPush(const CVector& centre, float radius, float strength, CEntity* creator,
                                   bool shortenBombCountdowns, bool strong);
    static void TriggerRemoteCarBombs(CPed* ped);
    static void KeepTrafficOutOfArea(float minX, float minY, float maxX, float maxY);
    static void ForgetEntityInPools(CEntity* entity);

    // Level start.
    static void SettleDummiesOnGround();
    static void CreateModelEffectEmitters();

    static inline CEntityList movingList;           ///< The physical entities processed each frame.
    static inline uint16_t scanCode = 0;            ///< The stamp of the running query.
    static inline CLineOptions lineOptions;         ///< Set through a CLineOptionsScope.
    static inline bool secondControlPass = false;   ///< The postponed control steps are running.
    static inline bool repeatCollisionPass = false; ///< Past the frame's first collision pass.
    static inline bool finalShiftPass = false;      ///< Past the frame's first shift pass.
    static inline bool cutsceneOnly = false;        ///< Only the cutscene's objects move.
    static inline CContactBuffer sphereContacts;    ///< Of the last successful FindEntityTouchingSphere.
    static inline CContactBuffer scratchContacts;   ///< For the vehicles' own model tests.

private:
    friend class CSectorLinks;

    static constexpr int kSectorsPerWord = 64;

    static void MarkOccupied(const CSector& sector);
    static void StepFades();

    static Data* s_data;
    /// One bit for each sector that may hold more than buildings, which spares the fade step the empty ones.
    static inline std::array<uint64_t, kNumSectors / kSectorsPerWord + 1> s_occupied = {};
};

/// Switches line options on until the end of the scope; those that are already on stay on.
class CLineOptionsScope {
public:
    explicit CLineOptionsScope(const CLineOptions& options) : m_saved(CWorldGrid::lineOptions) {
        CLineOptions& current = CWorldGrid::lineOptions;
        if (options.ignoreEntity != nullptr) {
            current.ignoreEntity = options.ignoreEntity;
        }
        current.hitDeadPeds |= options.hitDeadPeds;
        current.hitVehicleWheels |= options.hitVehicleWheels;
        current.hitExposedRiders |= options.hitExposedRiders;
    }
    CLineOptionsScope(const CLineOptionsScope&) = delete;
    CLineOptionsScope& operator=(const CLineOptionsScope&) = delete;
    ~CLineOptionsScope() { CWorldGrid::lineOptions = m_saved; }

private:
    CLineOptions m_saved;
};
