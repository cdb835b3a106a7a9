/*
 * Starts and stops the display device and owns what all drawing shares: the back buffer target,
 * two depth surfaces and four index lists. Initialise registers shaders, then InitialiseDevice
 * reads the GL extensions, builds the shared objects and starts the workers; Shutdown takes it all
 * down in an order that lets queued GL work finish first. The back buffer target doubles as the
 * sign that the library is running. The rest clears the current target and answers questions about
 * the device's size and abilities.
 */
#include "display/Display.h"

#include "base/Convert.h"
#include "display/DrawCalls.h"
#include "display/DrawList.h"
#include "display/IndexBuffer.h"
#include "display/PassThrough.h"
#include "display/RenderState.h"
#include "display/RenderTarget.h"
#include "display/SceneConstants.h"
#include "display/ShaderCatalogue.h"
#include "display/ShaderVariants.h"
#include "display/Surface.h"
#include "display/Texture.h"
#include "display/gl/DisplayGL.h"
#include "display/gl/RenderStateManager.h"
#include "display/gl/ShaderManager.h"
#include "display/pgl/CommandBuffer.h"
#include "display/pgl/Jobs.h"

#include <array>
#include <cassert>
#include <cstring>
#include <initializer_list>
#include <vector>

Display::RenderTarget* gBackBufferTarget = nullptr;

int32_t GetScreenWidth() {
    assert(gBackBufferTarget);
    return gBackBufferTarget->desc.GetWidth();
}

int32_t GetScreenHeight() {
    assert(gBackBufferTarget);
    return gBackBufferTarget->desc.GetHeight();
}

namespace Display {

// Clear hands its mask to GL untranslated, so the public bits must equal GL's. The header can then
// do without GL's own headers.
static_assert(kClearDepth == GL_DEPTH_BUFFER_BIT && kClearStencil == GL_STENCIL_BUFFER_BIT &&
              kClearColour == GL_COLOR_BUFFER_BIT);

bool gVertexArrayObjectsAllowed = true;
bool gStreamedDraw = false;

namespace {

// Six indices for every four vertices: 65536 / 4 * 6 = 98304.
constexpr int32_t kQuadListIndices = kMaxIndexedVertices / 4 * 6;

struct Device {
    int32_t screenWidth = 0; ///< Pixels. Surfaces follow these two by address.
    int32_t screenHeight = 0;
    float aspectRatio = 0.0f;
    float renderScale = -1.0f;
    bool hasVertexArrayObjects = false;
    bool hasOcclusionQueries = false;
    Surface* backBufferDepth = nullptr;
    Surface* scaledDepth = nullptr;
    std::array<IndexBuffer*, 4> sharedIndices{}; ///< By ESharedIndices.
};

Device device;

using IndexList = std::vector<uint16_t>;

void Append(IndexList& list, std::initializer_list<int32_t> indices) {
    for (const int32_t index : indices) {
        // The narrowing loses nothing: the largest index the lists use is 65535.
        list.push_back(static_cast<uint16_t>(index));
    }
}

// The device keeps the buffer, and Shutdown destroys it.
void CreateSharedIndexBuffer(ESharedIndices which, const IndexList& indices) {
    const auto size = static_cast<int32_t>(indices.size() * sizeof(uint16_t));
    IndexBuffer* buffer = CreateIndexBuffer(size, kUsageStatic);
    std::memcpy(buffer->Lock(0, size), indices.data(), static_cast<size_t>(size));
    buffer->Unlock(kWholeLock);
    device.sharedIndices[ToUnderlying(which)] = buffer;
}

void CreateSharedIndexBuffers() {
    // Sized like the quad list; the entries after the first 65536 stay 0.
    IndexList sequential(kQuadListIndices);
    for (int32_t vertex = 0; vertex < kMaxIndexedVertices; ++vertex) {
        sequential[vertex] = static_cast<uint16_t>(vertex);
    }

    IndexList quads;
    for (int32_t v = 0; v < kMaxIndexedVertices; v += 4) {
        // Two triangles that share the edge from v + 1 to v + 3: the second quad gives 4, 5, 7 and
        // 5, 6, 7. Quad n starts at index 6n, on which DrawQuads relies.
        Append(quads, {v, v + 1, v + 3, v + 1, v + 2, v + 3});
    }

    IndexList fan;
    IndexList strip;
    for (int32_t k = 0; k < kMaxIndexedVertices - 2; ++k) {
        // Neighbouring triangles of a strip wind in opposite directions, so odd ones swap their
        // last two vertices to face the same way. Triangle 0 is 0, 2, 1 and triangle 1 is 1, 2, 3.
        const int32_t odd = k % 2;
        Append(fan, {0, k + 1, k + 2});
        Append(strip, {k, k + 2 - odd, k + 1 + odd});
    }

    CreateSharedIndexBuffer(ESharedIndices::Sequential, sequential);
    CreateSharedIndexBuffer(ESharedIndices::Quads, quads);
    CreateSharedIndexBuffer(ESharedIndices::Fan, fan);
    CreateSharedIndexBuffer(ESharedIndices::Strip, strip);
}

void CreateBackBuffer(int32_t width, int32_t height) {
    gBackBufferTarget = RenderTarget::Create(
        {.widthScale = static_cast<float>(width), .heightScale = static_cast<float>(height), .isBackBuffer = true});

    // The description gets the resolved numbers and no reference to the sizes, as `width` and
    // `height` are parameters that end with this call.
    SurfaceDesc depth{.widthScale = static_cast<float>(ResolveSize(&width, device.renderScale)),
                      .heightScale = static_cast<float>(ResolveSize(&height, device.renderScale)),
                      .format = EFormat::Depth24Stencil8,
                      .isBackBuffer = true};
    device.backBufferDepth = CreateSurface(depth);
    // Two surfaces from one description: only the first stands for the view's own depth buffer,
    // the second is for off-screen targets.
    depth.isBackBuffer = false;
    device.scaledDepth = CreateSurface(depth);
}

} // namespace

bool Initialise(int32_t width, int32_t height) {
    RegisterShaderCatalogue();
    InitSceneUniformNames();
    InitialiseDevice(width, height);
    // Filled in last: the device's set-up above works from its arguments, not from these fields.
    device.screenWidth = width;
    device.screenHeight = height;
    device.aspectRatio = static_cast<float>(width) / static_cast<float>(height);
    return true;
}

void InitialiseDevice(int32_t width, int32_t height) {
    DisplayGL_ResetState();

    // The scan has to come before the two questions about extensions, whose answers are kept for
    // the device's lifetime.
    DisplayGL_ScanExtensions();
    device.hasVertexArrayObjects = DisplayGL_HasExtensionBit(GLExtension::VertexArrayObject);
    device.hasOcclusionQueries = DisplayGL_HasExtensionBit(GLExtension::OcclusionQuery);

    CreateSharedIndexBuffers();
    CreateBackBuffer(width, height);
    SetRenderTargetWithDepth(0, gBackBufferTarget, device.backBufferDepth);
    pglStartUp();
}

void Shutdown() {
    if (!IsInitialised()) {
        return;
    }

    // Buffers go first: their GL objects pass through the queues that pglShutDown empties.
    ShutdownDrawLists();
    DestroyPassThrough();
    for (IndexBuffer*& buffer : device.sharedIndices) {
        DestroyIndexBuffer(buffer);
    }
    pglShutDown();
    FlushTextureDeleteList();

    DestroyShaderVariants();
    ShaderManager::Get().DeletePrograms();
    ResetSceneConstants();
    ResetRenderState();

    ResetRenderTargets();
    RenderTarget::Destroy(gBackBufferTarget);
    DestroySurface(device.backBufferDepth);
    DestroySurface(device.scaledDepth);
    // Also puts the render scale back to -1, so a host that starts the library again has to set
    // its scale again.
    device = {};
    gDrawCounter = 0;
}

bool IsInitialised() {
    return gBackBufferTarget != nullptr;
}

float GetAspectRatio() {
    return device.aspectRatio;
}

float GetRenderScale() {
    return device.renderScale;
}

bool SetRenderScale(float scale) {
    // An exact comparison, so even a tiny change remakes the surface. Before start-up the scale is
    // only stored, and CreateBackBuffer applies it.
    if (scale == device.renderScale) {
        return false;
    }
    device.renderScale = scale;

    if (device.scaledDepth) {
        // The description is copied before its surface goes. From here on it refers to the screen
        // size by address, which stays valid because `device` is a global. The surface is
        // replaced, so callers must ask GetScaledDepthSurface for it again.
        SurfaceDesc desc = device.scaledDepth->GetDesc();
        desc.widthRef = &device.screenWidth;
        desc.widthScale = scale;
        desc.heightRef = &device.screenHeight;
        desc.heightScale = scale;
        DestroySurface(device.scaledDepth);
        device.scaledDepth = CreateSurface(desc);
    }
    return true;
}

Surface* GetBackBufferDepthSurface() {
    return device.backBufferDepth;
}

Surface* GetScaledDepthSurface() {
    return device.scaledDepth;
}

IndexBuffer* GetSharedIndexBuffer(ESharedIndices list) {
    return device.sharedIndices[ToUnderlying(list)];
}

void Clear(uint32_t mask, const Float4& colour) {
    // GL clears depth only while depth writes are on, so testing and writing are switched on
    // directly before the clear, whatever the last draw left.
    SetDepthMode(EDepthMode::TestAndWrite);
    DisplayGL_EnableDepthTest();
    DisplayGL_EnableDepthWrite();
    DisplayGL_ClearColor(colour[0], colour[1], colour[2], colour[3]);
    DisplayGL_Clear(mask);

    SetDepthMode(EDepthMode::Off);
    // Brings GL itself in line with the mode just requested, without waiting for the next draw.
    RenderStateManager::Get().ApplyDepth(EDepthMode::Off);
}

void ClearDepth(float value) {
    // State capture is off while the depth mode changes for the clear, and both are put back in
    // reverse order.
    const bool capture = GetStateCapture();
    SetStateCapture(false);
    const EDepthMode mode = GetDepthMode();

    SetDepthMode(EDepthMode::TestAndWrite);
    DisplayGL_ClearDepthf(value);
    DisplayGL_Clear(GL_DEPTH_BUFFER_BIT);

    SetDepthMode(mode);
    SetStateCapture(capture);
}

bool IsFramebufferComplete(uint32_t target) {
    return DisplayGL_CheckFramebufferStatus(target) == GL_FRAMEBUFFER_COMPLETE;
}

void BindHostFramebuffer() {
    if (pglIsRecording()) {
        pglCommandBuffer::Get().RecordBindDefaultFramebuffer();
    }
}

void UnbindVertexArray() {
    if (device.hasVertexArrayObjects) {
        DisplayGL_BindVertexArray(nullptr);
    }
}

// OpenGL ES needs nothing here: the host presents the frame.
void EndFrame() {}

bool UsingVertexArrayObjects() {
    // Asked anew at each use, since the host's setting and a streamed draw can change the answer
    // between two draws.
    return gVertexArrayObjectsAllowed && device.hasVertexArrayObjects && !gStreamedDraw;
}

bool SupportsOcclusionQueries() {
    return device.hasOcclusionQueries;
}

} // namespace Display
