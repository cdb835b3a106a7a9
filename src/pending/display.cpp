// Neutral bodies for the display device and the render-state manager. Delete this file when they are built.

#include "display/Display.h"
#include "display/RenderState.h"
#include "display/ScratchBuffer.h"
#include "display/Shader.h"
#include "display/Surface.h"

// The result is 0 for every format and either value of the flag.
uint32_t EFormatToGLESFormat(EFormat, bool) {
    return 0;
}
uint32_t EFormatToGLESDataType(EFormat) {
    return 0;
}
uint32_t EFormatToAttachmentType(EFormat) {
    return 0;
}
EFormat EFormatFromPvrPixelType(uint32_t, bool) {
    return EFormat::None;
}

namespace Display {

bool gStreamedDraw = false;

// Neither argument is read, so the size is 1 even for a null pointer.
int32_t ResolveSize(const int32_t*, float) {
    return 1;
}
// The caller's pointer is neither freed nor cleared by this call.
void DestroySurface(Surface*&) {}
Surface* GetScaledDepthSurface() {
    return nullptr;
}
// Code that checks completeness before drawing takes its failure branch for every framebuffer.
bool IsFramebufferComplete(uint32_t) {
    return false;
}
void BindHostFramebuffer() {}
bool UsingVertexArrayObjects() {
    return false;
}
// Null for any size, so a caller has to test the result before writing.
ScratchBuffer* AcquireScratchBuffer(int64_t) {
    return nullptr;
}
void ReleaseScratchBuffer(ScratchBuffer*) {}
void SetTexture(int32_t, Texture*) {}
void RestoreDefaultRenderState() {}
void BindTextureToStage(int32_t, const Texture*) {}
void ForgetBoundTexture(const Texture*) {}
void ForgetAllBoundTextures() {}
void Shader::SetAttributePointers() const {}

} // namespace Display
