#pragma once

#include "base/Matrix.h"
#include "base/RgbaColour.h"
#include "base/Vector.h"
#include "render/scene/SceneMatrix.h"
#include "render/scene/SceneObject.h"

#include <cstdint>

/// Which buffers SceneCamera::Clear clears: a set of bits, 2 for depth and 4 for stencil. Colour always is.
enum class SceneClear : uint8_t { Colour = 1, ColourDepth = 3, ColourStencil = 5, All = 7 };

/// Turns its frame's world matrix into the view and projection of the picture being drawn. It looks along the frame's
/// `at` row, and the frame's `right` row points to the left of the picture.
class SceneCamera : public SceneObject {
public:
    static SceneCamera* Create();
    static SceneCamera* CreateWithFrame();
    /// Frees the camera and its frame. Null is allowed.
    static void Destroy(SceneCamera* camera);
    /// The camera between BeginUpdate and EndUpdate, or null.
    static SceneCamera* GetCurrent();

    void SetFrame(SceneFrame* newFrame) { frame = newFrame; }

    /// A component of 0 counts as 1.
    void SetViewWindow(const CVector2D& window);
    void SetViewWindowForAspect(float halfWidth, float aspect);
    const CVector2D& GetViewWindow() const { return viewWindow; }

    void SetNearClip(float distance);
    void SetFarClip(float distance);
    void SetFogDistance(float distance) { fogDistance = distance; }
    float GetNearClip() const { return nearClip; }
    float GetFarClip() const { return farClip; }
    const SceneMatrix& GetViewMatrix() const { return viewMatrix; }

    /// Sets the view, the projection, the cull frustum and the fog for what is drawn next. False without a frame.
    bool BeginUpdate();
    void EndUpdate();
    void Clear(const RgbaColour& colour, SceneClear buffers);
    /// Once a frame, after EndUpdate: gives the immediate-mode arena back.
    void Present();

    SceneMatrix viewMatrix = SceneMatrix::Identity(); ///< Inverse of the frame's world matrix, as of BeginUpdate.
    CVector2D viewWindow{1.0f, 1.0f};                 ///< Tangents of half the horizontal and vertical view angles.
    CVector2D recipViewWindow{1.0f, 1.0f};
    float nearClip = 0.05f;
    float farClip = 10.0f;    ///< Ends culling and fog, before the draw-distance scale. The projection ignores it.
    float fogDistance = 5.0f; ///< Where fog starts, before the draw-distance scale.

private:
    SceneCamera() : SceneObject(SceneObjectType::Camera) {}
    ~SceneCamera() = default;
};

/// The view and projection in use. BeginUpdate sets them; the shadow pass swaps in the light's.
extern CMatrix gSceneViewMatrix;
extern CMatrix gSceneProjectionMatrix;
/// The fog constants of the last BeginUpdate: red, green, blue, alpha; and start, length, near clip, end.
extern CVector gSceneFogColour;
extern CVector gSceneFogParameters;
/// Added to every world position that is drawn or culled, to keep the numbers small: minus the centre of the current
/// world cell. BeginUpdate sets it to zero.
extern CVector gRenderOffset;
/// The setting that scales far clip and fog distance, 0 to 1.
extern float gDrawDistance;
