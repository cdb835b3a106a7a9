#pragma once

#include "base/Rect2D.h"
#include "base/Vector.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

class CCollisionModel;

/// Needed on the first island whatever its rectangle.
constexpr std::string_view kIslandOneAreaName = "harbour";
/// Two states of one district, chosen by a story variable of the script.
constexpr std::string_view kSiteIntactAreaName = "site_intact";
constexpr std::string_view kSiteRuinedAreaName = "site_ruined";

/// One streamed collision file and the part of the city that it covers.
struct CCollisionArea {
    static constexpr size_t kNameSize = 20;

    bool inUse = false;                    ///< The slot holds an area.
    bool loaded = false;                   ///< Its collision models are in memory.
    CRect2D bounds;                        ///< Around its buildings; top is the smallest y.
    std::array<char, kNameSize> name = {}; ///< The file's name without extension.
    int16_t firstModel = INT16_MAX;        ///< The models that its file holds; none while first > last.
    int16_t lastModel = INT16_MIN;
    void* fileData = nullptr; ///< The loaded image, when the area came from one.
};

/// One entry of the model list at the root of an area's image; a model index of -1 ends the list.
struct CAreaModelRecord {
    int32_t modelIndex = -1;
    CCollisionModel* model = nullptr;
};

/// Decides which collision areas the streamer keeps in memory.
class CCollisionAreaStore {
public:
    /// Slot 0 stands for "no area" and is never handed out.
    static constexpr int kNumSlots = 15;

    using Areas = std::array<CCollisionArea, kNumSlots>;

    /// Forgets every area but a fresh "generic".
    static void Init();
    /// Adopts the areas of a game-data image.
    static void SetStore(Areas* areas);
    static Areas& GetStore();

    /// Returns the slot, or -1 when all are taken.
    static int AddArea(std::string_view name);
    /// Ignores case; -1 when there is none.
    static int FindArea(std::string_view name);
    static bool IsSlotInUse(int slot);
    /// A slot out of range gives the blank record of slot 0.
    static CCollisionArea& GetArea(int slot);
    static const char* GetAreaName(int slot) { return GetArea(slot).name.data(); }
    static CRect2D& GetAreaBounds(int slot) { return GetArea(slot).bounds; }
    static void ExtendModelRange(int slot, int modelIndex);

    // Called by the streamer.
    static bool LoadAreaFile(int slot, std::span<const uint8_t> data);
    /// Takes ownership of `image`, a block of the memory manager that holds the list.
    static void LoadAreaModels(int slot, const CAreaModelRecord* models, void* image);
    static void RemoveArea(int slot);

    static CVector IslandReferencePoint(int island);
    static int IslandOfPosition(const CVector& position);

    /// Loads at once the areas of an island (0: that of the position) and drops the others.
    static void UpdateAreasForPosition(const CVector& position, int island);
    /// Where the player stands while he steers another vehicle. Areas go by whole islands, so it changes nothing.
    static void SetFocusPoint(const CVector& /*position*/) {}
    static void RequestAreasForPosition(const CVector& position);
    static void RequestAllAreas();
    static void ReleaseUnusedAreas();
    static bool AreAreasLoadedFor(int island);
    static bool AreAreasLoadedForPosition(const CVector& position);
};
