#pragma once

// One frame of the menus or of the game, and the order of its passes.

#include "base/RgbaColour.h"
#include "display/FloatTypes.h"

#include <optional>

/// Added to the whole 3D picture while it is set.
inline std::optional<Display::Float4> gScreenTint;

/// Runs the menu or the world, draws, and moves the frame timer on.
void Game_Frame(bool menuMode);

/// The 3D pass and, except into the shadow map, the 2D pass.
void RenderScene();

/// Gives the scene camera the present field of view, on a picture of this width over height.
void SetSceneProjection(float aspectRatio);
/// The default render states, and the time cycle's far clip and fog.
void SetSceneDefaults();
/// Tells the 2D shaders the sizes of the real and the virtual screen.
void SetVirtualScreenConstant();

// Both are false when the scene camera cannot begin.
bool BeginWorldFrame();
/// A frame for 2D drawing only, on a gradient. With an alpha of 0 there is only the bottom colour.
bool BeginScreenFrame(RgbaColour bottom, RgbaColour top, uint8_t alpha);
/// The host presents the frame when the tick is over.
void EndFrame();

/// The brightness setting, the camera's fade, and the loading picture when the fade asks for it.
void DrawFadeOverlay();
/// The colour that darkens the picture to a brightness and fades it by an alpha, 0 to 255.
RgbaColour GetOverlayColour(int32_t brightness, RgbaColour fadeColour, int32_t fadeAlpha);

/// Whether the view is from the seat or the bonnet of a vehicle.
bool Render_IsCloseVehicleView();
