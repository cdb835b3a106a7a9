#pragma once

#include "display/FloatTypes.h"

#include <cstdint>

// The display library's device. Everything here belongs to the thread that owns the GL context.
namespace Display {

struct IndexBuffer;
struct RenderTarget;
struct Surface;

/// Bits of a clear mask; the values are GL's.
inline constexpr uint32_t kClearDepth = 0x0100;
inline constexpr uint32_t kClearStencil = 0x0400;
inline constexpr uint32_t kClearColour = 0x4000;

/// The index lists that every caller shares, so that nobody builds indices for these primitives at draw time.
enum class ESharedIndices : uint8_t { Sequential = 0, Quads = 1, Fan = 2, Strip = 3 };

/// The most vertices that 16-bit indices, and so the shared lists, can reach.
inline constexpr int32_t kMaxIndexedVertices = 65536;

/// Starts the library and its worker threads on the current GL context; the size is the screen's, in pixels.
bool Initialise(int32_t width, int32_t height);

/// The GL half of Initialise.
void InitialiseDevice(int32_t width, int32_t height);

/// Stops the workers and frees what the library made. The GL context must still be current.
void Shutdown();

bool IsInitialised();

/// Screen width over screen height.
float GetAspectRatio();

/// The size of the scene's off-screen target relative to the screen; -1 until the host sets it.
float GetRenderScale();

/// False when that was the scale already. After start-up the scaled depth surface is made anew.
bool SetRenderScale(float scale);

/// Stands for the view's own depth buffer.
Surface* GetBackBufferDepthSurface();

/// What an off-screen target gets in place of the view's own depth buffer.
Surface* GetScaledDepthSurface();

IndexBuffer* GetSharedIndexBuffer(ESharedIndices list);

/// Clears the current target. Leaves depth testing and depth writes off.
void Clear(uint32_t mask, const Float4& colour);

/// Clears only the depth buffer, and keeps the depth mode.
void ClearDepth(float value);

bool IsFramebufferComplete(uint32_t target);

/// Records a bind of the view's framebuffer while GL calls are recorded. Otherwise the host binds it itself.
void BindHostFramebuffer();

void UnbindVertexArray();

/// The last call of a frame.
void EndFrame();

/// True when vertex array objects are allowed and present, and no streamed draw is in progress.
bool UsingVertexArrayObjects();

bool SupportsOcclusionQueries();

/// Allows vertex array objects; the host copies its setting here each frame.
extern bool gVertexArrayObjectsAllowed;

/// Raised around a draw from a buffer whose contents are streamed, which must bind without vertex array objects.
extern bool gStreamedDraw;

} // namespace Display

/// Stands for the view's own framebuffer; null until the display has started.
extern Display::RenderTarget* gBackBufferTarget;

/// The back buffer's size in pixels, whatever the render scale. Only after Display::Initialise.
int32_t GetScreenWidth();
int32_t GetScreenHeight();
