#pragma once

#include "base/Matrix.h"
#include "base/Vector.h"

#include <cstdint>

class CEntity;
class CVehicle;
class CObject;

/// Window panes that crack and shatter into falling pieces, and the layers that show intact and cracked glass.
class CGlassShards {
public:
    static constexpr int kMaxPieces = 45;
    static constexpr int kMaxWindows = 31;

    /// How a pane comes apart: all at once, spreading out from the hit point, or as a car's windscreen.
    enum class BreakType : uint8_t { AtOnce = 0, Spreading = 1, Windscreen = 2 };

    static void Init();
    static void Update();
    static void Render();

    /// For this frame only.
    static void RegisterWindowForDraw(CObject& window);
    static void CrackWindow(CObject& window, float impulse);
    static void BreakWindowAt(CObject& window, const CVector& velocity, const CVector& point, bool oneCell,
                              float impulse);
    /// A shot that hit `entity`; only a glass object takes notice.
    static void ShatterWindowByShot(CEntity* entity, const CVector& point);
    static void BreakWindowsNearExplosion(CObject& window, const CVector& explosion);
    /// A blow: at most once a second, every glass object that a sphere about the point touches.
    static void HitGlassObjectsNearPoint(const CVector& point, float radius);
    static void SmashWindscreen(CVehicle& vehicle);
    /// Whether the nearest glass within 20 units of the point is a smashed object.
    static bool IsGlassBrokenNear(float x, float y, float z);

    /// Breaks the pane from `corner` along the edges `a` and `b` into up to three by three cells of five triangles.
    static void CreatePieces(BreakType type, const CVector& corner, const CVector& a, const CVector& b,
                             const CVector& velocity, const CVector& centre, bool layer, bool oneCell, float push,
                             int subdivision, bool slow);

    static int CountPieces();
    /// Of the first piece in use in record order, for what the pieces do after a break.
    struct PieceView {
        CMatrix placement;
        CVector velocity;
        uint32_t startTime = 0;
        bool slow = false;
    };
    static bool FirstPiece(PieceView& view);
    static uint32_t StartTimeOf(int index);
};
