#pragma once

/// Finds the visible entities and draws them.
class CRenderer {
public:
    static void AllocateSortNodes();
    static void RenderFloatingVehicles();
    static void DrawVisibleLists();
    static void RenderFirstPersonVehicle();
    static void RequestModelsInView();

    /// The model of an entity near the camera was not loaded in this frame.
    static inline bool centreModelMissing = false;
};
