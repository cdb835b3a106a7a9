#pragma once

#include "base/RgbaColour.h"
#include "base/Vector.h"

#include <optional>

/// Where a point of the world lies on the virtual screen.
struct ScreenProjection {
    CVector position; ///< Screen x and y, and in z the distance ahead of the camera.
    CVector2D scale;  ///< Half-width and half-height on the screen of a sprite of size 1.
};

/// A quad that faces the camera.
struct SpriteQuad {
    CVector position;   ///< Screen x and y of its centre, and the distance ahead of the camera.
    CVector2D halfSize; ///< Screen units.
    RgbaColour colour;
    int intensity = 255; ///< Scales red, green and blue; 256 would keep them.
    float angle = 0.0f;  ///< Radians; only the rotated forms read it.
};

/// Draws the sprites of the 3D world as flat quads with a depth. The caller sets texture and blending, and flushes
/// the batch before it changes either.
class CWorldSprite {
public:
    static void InitShaders();
    /// For sprites whose vertices are in the world: applies the shader that suits the present blending.
    static void UseProjectedShader();

    /// Nothing for a point less than a unit beyond the near clip, or with `farTest` one beyond the far clip.
    static std::optional<ScreenProjection> ProjectToScreen(const CVector& point, bool farTest);
    /// 65,530 at the near clip and for a distance of 0; 0 at the far clip and beyond.
    static float DepthFromDistance(float distance);
    static float HorizonScreenY();

    static void BeginBatch() { ResetFrontDepth(); }
    static void ResetFrontDepth();
    static void FlushBatch();

    /// Clipped to the screen.
    static void AddQuad(const SpriteQuad& quad);
    /// Turns a square and then stretches it along the screen's axes.
    static void AddRotatedQuad(const SpriteQuad& quad);
    /// Turns the stretched quad as a whole, in 1,024 steps.
    static void AddRotatedQuadTable(const SpriteQuad& quad);
    /// As AddRotatedQuad; the quad's colour lies towards `direction` and blends into `otherColour` opposite.
    static void AddRotatedQuadGradient(const SpriteQuad& quad, RgbaColour otherColour, CVector2D direction);
    /// These two lie in front of everything.
    static void AddScreenQuad(const SpriteQuad& quad);
    static void AddRotatedScreenQuad(const SpriteQuad& quad);

    // Drawn at once, past the batch.
    static void DrawQuadNow(const SpriteQuad& quad);
    static void DrawRotatedQuadNow(const SpriteQuad& quad);
    /// Fades out between 2.3 and 1.3 units from the camera.
    static void DrawRotatedQuadNearFade(SpriteQuad quad);
};
