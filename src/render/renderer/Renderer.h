#pragma once

#include "base/Vector.h"

#include <cstddef>
#include <cstdint>
#include <span>

class CEntity;

enum class EntityVisibility : int32_t {
    Invisible = 0, ///< Or already in the sorted list.
    Visible = 1,
    OffScreen = 2,
    NeedsModel = 3,
};

/// Finds the objects, vehicles and people in view and draws them. The city itself is the world stream's.
class CRenderer {
public:
    static void AllocateSortNodes();

    // Building the lists of a picture.
    static void ClearVisibleLists();
    static void ConstructRenderList();
    /// Chooses the entity's level of detail, and puts it into the sorted list if it belongs there.
    static EntityVisibility SetupEntityVisibility(CEntity& entity);
    /// Asks for the models that a camera cut is about to need.
    static void RequestModelsInView();
    static bool ShouldStreamModel(const CEntity& entity, const CVector& position);

    // Drawing them, in the order of the frame.
    static void PreRender();
    static void RenderRoads();
    static void RenderOpaqueList();
    static void RenderSortedEntities();
    static void RenderFloatingVehicles();
    static void DrawVisibleLists();
    static void RenderFirstPersonVehicle();
    static void RenderEntity(CEntity& entity);

    /// A list that ignores what it has no room for.
    template <size_t Capacity>
    class EntityList {
    public:
        void Add(CEntity* entity) {
            if (m_count < Capacity) {
                m_entities[m_count++] = entity;
            }
        }
        void Clear() { m_count = 0; }
        std::span<CEntity* const> Items() const { return {m_entities, m_count}; }

    private:
        CEntity* m_entities[Capacity] = {};
        size_t m_count = 0;
    };

    static EntityList<2000> visibleList; ///< Objects and dummies.
    static EntityList<2000> vehicleAndPedList;
    static EntityList<149> nearbyList; ///< Not drawn, but near enough for their effects to be seen.

    static inline CVector cameraPosition{0.0f, 0.0f, 0.0f, 1.0f};
    static inline CEntity* firstPersonVehicle = nullptr; ///< The one that the camera is inside; drawn last.
    /// The model of an entity near the camera was not loaded in this frame.
    static inline bool centreModelMissing = false;

private:
    static void ScanWorld();
};
