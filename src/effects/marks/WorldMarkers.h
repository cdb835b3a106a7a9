#pragma once

/// The markers of places and targets, and the effects drawn with them.
class CWorldMarkers {
public:
    static void Init();
    static void Shutdown();
    static void RenderAll();
    static void RenderMarkers();
};
