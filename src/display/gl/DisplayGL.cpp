/*
 * Passes GL calls on, either straight to GL or to the command buffer while recording is on. For a
 * few states a copy of the last value sent filters out calls that would change nothing. The
 * functions ending in Tracked first offer buffer and attribute changes to the vertex array shadow
 * when it is active, so GL may learn of them later. Uploads and draws therefore bring the shadowed
 * state to GL before they are issued. Mapping and whole-buffer uploads bypass the recorder and go
 * to GL at once.
 */
#include "display/gl/DisplayGL.h"

#include "display/VertexBuffer.h"
#include "display/gl/VertexArrayShadow.h"
#include "display/pgl/BufferQueues.h"
#include "display/pgl/CommandBuffer.h"

#include <optional>

using Display::IsVertexArrayShadowActive;

namespace {

/// What GL was last told. Everything starts at zero, depth writes included although a new context has them on:
/// the first clear turns them on through this copy and so brings both sides together.
struct StateCopy {
    bool cullEnabled = false;
    // Zero is no valid face, so the first mode asked for is sent whatever it is. The blend
    // equations below rely on the same thing.
    GLenum cullFace = 0;
    bool depthTestEnabled = false;
    bool depthWriteEnabled = false;
    bool blendEnabled = false;
    GLenum blendEquationRGB = 0;
    GLenum blendEquationAlpha = 0;
    // Empty means unknown and differs from each unit number, so the next texture bind selects its
    // unit again. Unit 0 is what a new context starts with.
    std::optional<int> activeUnit = 0;
};

StateCopy gState;

/// Makes the GL call, or records it while recording is on.
template <typename Call, typename Recorder, typename... Arguments>
void Issue(Call call, Recorder recorder, Arguments... arguments) {
    // Decided anew for each call. The arguments are the same on both ways, and a pointer among
    // them is handed over as a pointer.
    if (pglIsRecording()) {
        (pglCommandBuffer::Get().*recorder)(arguments...);
    } else {
        call(arguments...);
    }
}

// The reference is to the field of gState that belongs to this capability; a mismatched pair would
// filter out calls that are needed.
void SetCapability(GLenum capability, bool& current, bool enabled) {
    if (current == enabled) {
        return;
    }
    // The copy changes when the call is issued, not when it is played back, so during recording it
    // follows the order of the recorded commands.
    current = enabled;
    if (enabled) {
        DisplayGL_Enable(capability);
    } else {
        DisplayGL_Disable(capability);
    }
}

// Depth writes have a GL call of their own that takes the value, hence no use of SetCapability.
void SetDepthWrite(bool enabled) {
    if (gState.depthWriteEnabled != enabled) {
        gState.depthWriteEnabled = enabled;
        Issue(glDepthMask, &pglCommandBuffer::RecordDepthMask, static_cast<GLboolean>(enabled));
    }
}

// Sends without comparing; callers that want to save the call compare first. Unit 3 becomes
// GL_TEXTURE0 + 3.
void SelectUnit(int unit) {
    gState.activeUnit = unit;
    Issue(glActiveTexture, &pglCommandBuffer::RecordActiveTexture, static_cast<GLenum>(GL_TEXTURE0 + unit));
}

void SetTextureParameter(GLenum target, GLenum parameter, GLint value) {
    Issue(glTexParameteri, &pglCommandBuffer::RecordTexParameteri, target, parameter, value);
}

// A null buffer gives 0, which unbinds. The name is atomic and is read once, at the time of the
// call.
GLuint NameOf(const pglBufferObject* buffer) {
    return buffer != nullptr ? buffer->name.load() : 0;
}

/// GL must hold the right buffer before data is sent to it.
void ApplyShadowedBinding(GLenum target) {
    // Without the shadow, the tracked bind has already been issued, so nothing is left to do.
    if (IsVertexArrayShadowActive()) {
        Display::ApplyShadowedBuffer(target);
    }
}

} // namespace

// Resets the copy only and sends nothing to GL. It fits a new context, where culling, depth test
// and blending are off. If GL still had blending on, the next DisplayGL_DisableBlend would be
// filtered out and blending would stay on.
void DisplayGL_ResetState() {
    gState = {};
}

void DisplayGL_ForgetActiveUnit() {
    // For use after the active unit may have been changed without going through SelectUnit.
    gState.activeUnit.reset();
}

void DisplayGL_EnableCullFace(GLenum mode) {
    SetCapability(GL_CULL_FACE, gState.cullEnabled, true);
    // The mode survives a disable, so enabling again with the same mode sends only the enable.
    if (gState.cullFace != mode) {
        gState.cullFace = mode;
        Issue(glCullFace, &pglCommandBuffer::RecordCullFace, mode);
    }
}

void DisplayGL_DisableCullFace() {
    SetCapability(GL_CULL_FACE, gState.cullEnabled, false);
}

void DisplayGL_EnableDepthTest() {
    SetCapability(GL_DEPTH_TEST, gState.depthTestEnabled, true);
}

void DisplayGL_DisableDepthTest() {
    SetCapability(GL_DEPTH_TEST, gState.depthTestEnabled, false);
}

void DisplayGL_EnableDepthWrite() {
    SetDepthWrite(true);
}

void DisplayGL_DisableDepthWrite() {
    SetDepthWrite(false);
}

void DisplayGL_EnableBlend() {
    SetCapability(GL_BLEND, gState.blendEnabled, true);
}

void DisplayGL_DisableBlend() {
    SetCapability(GL_BLEND, gState.blendEnabled, false);
}

void DisplayGL_BlendEquationSeparate(GLenum rgb, GLenum alpha) {
    // One call sets both equations, so a change in either sends the pair.
    if (gState.blendEquationRGB != rgb || gState.blendEquationAlpha != alpha) {
        gState.blendEquationRGB = rgb;
        gState.blendEquationAlpha = alpha;
        Issue(glBlendEquationSeparate, &pglCommandBuffer::RecordBlendEquationSeparate, rgb, alpha);
    }
}

// Only the choice of unit is filtered. The bind itself is sent each time, since no copy of the
// bound names is kept here, and the result is always true.
bool DisplayGL_BindTexture(int unit, GLenum target, GLuint texture) {
    if (gState.activeUnit != unit) {
        SelectUnit(unit);
    }
    Issue(glBindTexture, &pglCommandBuffer::RecordBindTexture, target, texture);
    return true;
}

void DisplayGL_SetSamplerFilter(int unit, GLenum target, GLint minFilter, GLint magFilter) {
    // Selects the unit even if the copy says it is active. The parameters go to the texture bound
    // to the target on that unit, so the texture has to be bound there beforehand.
    SelectUnit(unit);
    SetTextureParameter(target, GL_TEXTURE_MIN_FILTER, minFilter);
    SetTextureParameter(target, GL_TEXTURE_MAG_FILTER, magFilter);
}

void DisplayGL_SetSamplerWrap(int unit, GLenum target, GLint wrapS, GLint wrapT) {
    SelectUnit(unit);
    SetTextureParameter(target, GL_TEXTURE_WRAP_S, wrapS);
    SetTextureParameter(target, GL_TEXTURE_WRAP_T, wrapT);
}

void DisplayGL_BindVertexArray(Display::VertexArrayEntry* vertexArray) {
    // Without the extension there is nothing to bind, and the attribute state stays in GL's single
    // default set.
    if (!DisplayGL_HasExtensionBit(GLExtension::VertexArrayObject)) {
        return;
    }
    if (pglIsRecording()) {
        // The recorder gets the entry and not its name, because the name may be generated only at
        // playback. The entry must outlive the recorded commands, which DestroyVertexBuffer sees
        // to.
        pglCommandBuffer::Get().RecordBindVertexArray(vertexArray);
    } else {
        // Null selects vertex array 0, the default one.
        gGlesExtensions.bindVertexArray(vertexArray != nullptr ? vertexArray->vao : 0);
    }
}

void DisplayGL_GenVertexArrays(GLsizei count, GLuint* names) {
    // While recording, the names are written at playback, so the memory behind the pointer must
    // still exist then. VertexBuffer::Bind passes the address of a field inside its map entry.
    Issue(pglGenVertexArrays, &pglCommandBuffer::RecordGenVertexArrays, count, names);
}

void DisplayGL_BindArrayBuffer(pglBufferObject* buffer) {
    if (pglIsRecording()) {
        // Takes the object itself, as a streamed buffer can get here while its name is still 0.
        pglCommandBuffer::Get().RecordBindArrayBuffer(buffer);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, NameOf(buffer));
    }
}

void DisplayGL_BindElementBuffer(pglBufferObject* buffer) {
    if (pglIsRecording()) {
        pglCommandBuffer::Get().RecordBindElementBuffer(buffer);
    } else {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, NameOf(buffer));
    }
}

void DisplayGL_BindArrayBufferTracked(pglBufferObject* buffer) {
    if (IsVertexArrayShadowActive()) {
        // Only noted in the shadow. GL may still have another buffer bound until the shadow is
        // applied.
        Display::ShadowBindBuffer(GL_ARRAY_BUFFER, buffer);
    } else {
        DisplayGL_BindArrayBuffer(buffer);
    }
}

void DisplayGL_BindElementBufferTracked(pglBufferObject* buffer) {
    if (IsVertexArrayShadowActive()) {
        Display::ShadowBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    } else {
        DisplayGL_BindElementBuffer(buffer);
    }
}

void DisplayGL_EnableVertexAttribArrayTracked(GLint index) {
    // A location of -1 means the program lacks the attribute, so there is nothing to enable.
    if (index < 0) {
        return;
    }
    const auto location = static_cast<GLuint>(index);
    // The shadow answers false when it does not take the change, and then the call is issued here
    // as if there were no shadow.
    if (!IsVertexArrayShadowActive() || !Display::ShadowEnableAttrib(location, true)) {
        DisplayGL_EnableVertexAttribArray(location);
    }
}

void DisplayGL_DisableVertexAttribArrayTracked(GLint index) {
    // Unlike the enable, a missing location (-1) is passed on, and GL refuses it.
    const auto location = static_cast<GLuint>(index);
    if (!IsVertexArrayShadowActive() || !Display::ShadowEnableAttrib(location, false)) {
        DisplayGL_DisableVertexAttribArray(location);
    }
}

void DisplayGL_VertexAttribPointerTracked(GLint index, GLint size, GLenum type, GLboolean normalised, GLsizei stride,
                                          const void* pointer) {
    if (index < 0) {
        return;
    }
    const auto location = static_cast<GLuint>(index);
    if (IsVertexArrayShadowActive()) {
        if (Display::ShadowAttribPointer(location, {nullptr, size, type, normalised != 0, stride, pointer})) {
            return;
        }
        // GL ties an attribute to the array buffer bound at the moment of the pointer call. Since
        // the shadow did not take this one, its noted buffer has to be bound first, or the
        // attribute would read from whichever buffer GL had before.
        Display::ApplyShadowedBuffer(GL_ARRAY_BUFFER);
    }
    DisplayGL_VertexAttribPointer(location, size, type, normalised, stride, pointer);
}

void DisplayGL_BufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
    // Must come first: the bytes go to the buffer GL has bound to the target, not to the one noted
    // in the shadow.
    ApplyShadowedBinding(target);
    Issue(glBufferSubData, &pglCommandBuffer::RecordBufferSubData, target, offset, size, data);
}

void DisplayGL_DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    if (IsVertexArrayShadowActive()) {
        // A draw reads the enabled attributes, their pointers and the element buffer, so all that
        // is still held back has to reach GL by now.
        Display::VertexArrayShadow::ApplyAll();
    }
    Issue(glDrawElements, &pglCommandBuffer::RecordDrawElements, mode, count, type, indices);
}

bool DisplayGL_UseProgram(GLuint program) {
    // Sent each time, with no comparison against the last program; the result is always true.
    Issue(glUseProgram, &pglCommandBuffer::RecordUseProgram, program);
    return true;
}

void DisplayGL_EnableVertexAttribArray(GLuint index) {
    Issue(glEnableVertexAttribArray, &pglCommandBuffer::RecordEnableVertexAttribArray, index);
}

void DisplayGL_DisableVertexAttribArray(GLuint index) {
    Issue(glDisableVertexAttribArray, &pglCommandBuffer::RecordDisableVertexAttribArray, index);
}

void DisplayGL_VertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalised, GLsizei stride,
                                   const void* pointer) {
    Issue(glVertexAttribPointer, &pglCommandBuffer::RecordVertexAttribPointer, index, size, type, normalised, stride,
          pointer);
}

void DisplayGL_Enable(GLenum capability) {
    // Does not update gState. For culling, depth test and blending use the functions above, or a
    // later call there may be filtered out against an outdated copy.
    Issue(glEnable, &pglCommandBuffer::RecordEnable, capability);
}

void DisplayGL_Disable(GLenum capability) {
    Issue(glDisable, &pglCommandBuffer::RecordDisable, capability);
}

void DisplayGL_BindFramebuffer(GLenum target, GLuint framebuffer) {
    Issue(glBindFramebuffer, &pglCommandBuffer::RecordBindFramebuffer, target, framebuffer);
}

void DisplayGL_FramebufferRenderbuffer(GLenum target, GLenum attachment, GLenum renderbufferTarget,
                                       GLuint renderbuffer) {
    Issue(glFramebufferRenderbuffer, &pglCommandBuffer::RecordFramebufferRenderbuffer, target, attachment,
          renderbufferTarget, renderbuffer);
}

void DisplayGL_Clear(GLbitfield mask) {
    // Clearing obeys the depth and colour masks, so depth is cleared only while depth writes are
    // on.
    Issue(glClear, &pglCommandBuffer::RecordClear, mask);
}

void DisplayGL_ClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
    Issue(glClearColor, &pglCommandBuffer::RecordClearColor, red, green, blue, alpha);
}

void DisplayGL_ClearDepthf(GLfloat depth) {
    Issue(glClearDepthf, &pglCommandBuffer::RecordClearDepthf, depth);
}

void DisplayGL_ColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha) {
    Issue(glColorMask, &pglCommandBuffer::RecordColorMask, red, green, blue, alpha);
}

void DisplayGL_DepthFunc(GLenum function) {
    Issue(glDepthFunc, &pglCommandBuffer::RecordDepthFunc, function);
}

void DisplayGL_PolygonOffset(GLfloat factor, GLfloat units) {
    Issue(glPolygonOffset, &pglCommandBuffer::RecordPolygonOffset, factor, units);
}

void DisplayGL_StencilFunc(GLenum function, GLint reference, GLuint mask) {
    Issue(glStencilFunc, &pglCommandBuffer::RecordStencilFunc, function, reference, mask);
}

void DisplayGL_StencilOp(GLenum fail, GLenum depthFail, GLenum pass) {
    Issue(glStencilOp, &pglCommandBuffer::RecordStencilOp, fail, depthFail, pass);
}

void DisplayGL_BlendFuncSeparate(GLenum sourceRgb, GLenum destinationRgb, GLenum sourceAlpha, GLenum destinationAlpha) {
    Issue(glBlendFuncSeparate, &pglCommandBuffer::RecordBlendFuncSeparate, sourceRgb, destinationRgb, sourceAlpha,
          destinationAlpha);
}

void DisplayGL_Viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    Issue(glViewport, &pglCommandBuffer::RecordViewport, x, y, width, height);
}

void DisplayGL_Uniform4fv(GLint location, GLsizei count, const GLfloat* values) {
    // The count is in vectors: 3 reads 12 floats. GL ignores a location of -1.
    Issue(glUniform4fv, &pglCommandBuffer::RecordUniform4fv, location, count, values);
}

void DisplayGL_UniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* values) {
    // The count is in matrices: 2 reads 32 floats.
    Issue(glUniformMatrix4fv, &pglCommandBuffer::RecordUniformMatrix4fv, location, count, transpose, values);
}

void DisplayGL_BufferData(GLsizeiptr size, const void* data, GLenum usage) {
    ApplyShadowedBinding(GL_ARRAY_BUFFER);
    // Replaces the whole store of the array buffer. GL copies the data before returning, so the
    // caller may free it at once, as CreateVertexBuffer does with its zeros.
    glBufferData(GL_ARRAY_BUFFER, size, data, usage);
}

void* DisplayGL_MapBufferRange(GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access) {
    ApplyShadowedBinding(target);
    // The caller needs the pointer right away, so this cannot wait for playback. Check first that
    // the extension is present, since the function is reached through a pointer loaded for it.
    return gGlesExtensions.mapBufferRange(target, offset, length, access);
}

void* DisplayGL_MapBufferOES(GLenum target, GLenum access) {
    return gGlesExtensions.mapBuffer(target, access);
}

GLboolean DisplayGL_UnmapBufferOES(GLenum target) {
    return gGlesExtensions.unmapBuffer(target);
}

void DisplayGL_FlushMappedBufferRangeEXT(GLenum target, GLintptr offset, GLsizeiptr length) {
    // Needs a range mapped for explicit flushing, and must come before the unmap. The offset is
    // relative to the start of that range.
    gGlesExtensions.flushMappedBufferRange(target, offset, length);
}
