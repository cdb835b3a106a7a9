#pragma once

// Where the 3D view is drawn. With the effects on, the world goes into a first off-screen target, which is then copied
// into a second so that what follows can mirror it. A scaled view without effects uses only the second.

namespace Display {
struct Texture;
}

/// Makes both targets anew for the present render scale; without `force`, only if they exist.
void RecreateRenderTargets(bool force);
void DestroyRenderTargets();

/// Selects the target that the 3D view begins in. Without one, the back buffer stays bound.
void SelectSceneTarget();
/// The same after a pass into another target; without a target of the view's own, the back buffer is bound again.
void ReselectSceneTarget();
/// With the effects on, keeps the picture so far and carries on in a copy of it.
void CaptureScene();
/// That picture. Null until it is captured in this frame.
Display::Texture* GetCapturedScene();
/// Stretches an off-screen view over the back buffer, and selects that.
void ResolveSceneTarget();
