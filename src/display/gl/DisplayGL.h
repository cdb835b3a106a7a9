/*
 * Wraps OpenGL ES 2.0 in three kinds of call: state switches checked against a kept copy of the GL
 * state, calls that recording can defer, and calls that run at once. Most of the last kind are
 * references to the GL functions themselves, so nothing can defer or filter them. Order therefore
 * matters while recording: an immediate call overtakes whatever was recorded before it. A new
 * context needs DisplayGL_ResetState, because the copy would otherwise describe the old context
 * and hold back calls that the new one needs.
 */
#pragma once

// The display library's only way to GL. While recording is on, the first two groups append to the command buffer
// instead of calling GL.

#include "display/gl/Extensions.h"
#include "display/gl/Gles.h"

struct pglBufferObject;

namespace Display {
struct VertexArrayEntry;
}

/// Puts the layer's copy of the GL state back to its start values, for a new context.
void DisplayGL_ResetState();

/// Makes the next texture bind select its unit whatever was selected before.
void DisplayGL_ForgetActiveUnit();

// Recordable calls that are skipped when GL already holds the value.

void DisplayGL_EnableCullFace(GLenum mode);
void DisplayGL_DisableCullFace();
void DisplayGL_EnableDepthTest();
void DisplayGL_DisableDepthTest();
// GL writes no depth while the depth test is disabled, whatever this switch says, so a pass that
// writes depth needs both enabled.
void DisplayGL_EnableDepthWrite();
void DisplayGL_DisableDepthWrite();
void DisplayGL_EnableBlend();
void DisplayGL_DisableBlend();
void DisplayGL_BlendEquationSeparate(GLenum rgb, GLenum alpha);

// Recordable calls. The "Tracked" forms go through the vertex-array shadow while it is active.

bool DisplayGL_BindTexture(int unit, GLenum target, GLuint texture);
// OpenGL ES 2.0 has no sampler objects: filter and wrap are stored in the texture bound to the
// unit. Bind the texture first; the values stay with it when it moves to another unit.
void DisplayGL_SetSamplerFilter(int unit, GLenum target, GLint minFilter, GLint magFilter);
void DisplayGL_SetSamplerWrap(int unit, GLenum target, GLint wrapS, GLint wrapT);
void DisplayGL_BindVertexArray(Display::VertexArrayEntry* vertexArray);
/// While recording, `names` is written at playback and must live until then.
void DisplayGL_GenVertexArrays(GLsizei count, GLuint* names);
void DisplayGL_BindArrayBuffer(pglBufferObject* buffer);
// The element buffer binding belongs to the bound vertex array object, unlike the array buffer
// binding, so binding another vertex array changes it.
void DisplayGL_BindElementBuffer(pglBufferObject* buffer);
void DisplayGL_BindArrayBufferTracked(pglBufferObject* buffer);
void DisplayGL_BindElementBufferTracked(pglBufferObject* buffer);
void DisplayGL_EnableVertexAttribArray(GLuint index);
void DisplayGL_DisableVertexAttribArray(GLuint index);
void DisplayGL_EnableVertexAttribArrayTracked(GLint index);
void DisplayGL_DisableVertexAttribArrayTracked(GLint index);
// GL ties the attribute to the array buffer bound at this call, so that bind comes first.
// `pointer` is then a byte offset into the buffer, and a stride of 0 means tightly packed.
void DisplayGL_VertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalised, GLsizei stride,
                                   const void* pointer);
void DisplayGL_VertexAttribPointerTracked(GLint index, GLint size, GLenum type, GLboolean normalised, GLsizei stride,
                                          const void* pointer);
void DisplayGL_BufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data);
// With an element buffer bound, `indices` is a byte offset: starting at index 30 of
// GL_UNSIGNED_SHORT data takes offset 60.
void DisplayGL_DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
bool DisplayGL_UseProgram(GLuint program);
void DisplayGL_Enable(GLenum capability);
void DisplayGL_Disable(GLenum capability);
void DisplayGL_BindFramebuffer(GLenum target, GLuint framebuffer);
void DisplayGL_FramebufferRenderbuffer(GLenum target, GLenum attachment, GLenum renderbufferTarget,
                                       GLuint renderbuffer);
// Clearing obeys the colour mask and the depth write switch, so these must be on for the planes
// that are to be cleared.
void DisplayGL_Clear(GLbitfield mask);
void DisplayGL_ClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
void DisplayGL_ClearDepthf(GLfloat depth);
void DisplayGL_ColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha);
void DisplayGL_DepthFunc(GLenum function);
// Has an effect only while GL_POLYGON_OFFSET_FILL is enabled; RenderStateManager::SetPolygonOffset
// pairs the two.
void DisplayGL_PolygonOffset(GLfloat factor, GLfloat units);
void DisplayGL_StencilFunc(GLenum function, GLint reference, GLuint mask);
void DisplayGL_StencilOp(GLenum fail, GLenum depthFail, GLenum pass);
void DisplayGL_BlendFuncSeparate(GLenum sourceRgb, GLenum destinationRgb, GLenum sourceAlpha, GLenum destinationAlpha);
void DisplayGL_Viewport(GLint x, GLint y, GLsizei width, GLsizei height);
// Uniforms go to the program in use, so DisplayGL_UseProgram comes first. `count` is in vectors: 3
// reads 12 floats.
void DisplayGL_Uniform4fv(GLint location, GLsizei count, const GLfloat* values);
void DisplayGL_UniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* values);

// Calls that go to GL at once in either mode.

/// Replaces the store of the bound array buffer.
void DisplayGL_BufferData(GLsizeiptr size, const void* data, GLenum usage);
void* DisplayGL_MapBufferRange(GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access);
void* DisplayGL_MapBufferOES(GLenum target, GLenum access);
GLboolean DisplayGL_UnmapBufferOES(GLenum target);
// GL counts this offset from the start of the mapped range, not of the buffer: with bytes 256 to
// 511 mapped, offset 0 flushes from byte 256.
void DisplayGL_FlushMappedBufferRangeEXT(GLenum target, GLintptr offset, GLsizeiptr length);

// A reference takes the exact type of the GL function, so these names are called with the
// arguments and results of GL itself.
inline constexpr auto& DisplayGL_AttachShader = glAttachShader;
// Takes effect when the program is next linked, so it has to come before DisplayGL_LinkProgram.
inline constexpr auto& DisplayGL_BindAttribLocation = glBindAttribLocation;
inline constexpr auto& DisplayGL_BindRenderbuffer = glBindRenderbuffer;
inline constexpr auto& DisplayGL_BlendColor = glBlendColor;
// Judges the framebuffer that GL has bound now; binds and renderbuffer attachments still in the
// command buffer do not count yet.
inline constexpr auto& DisplayGL_CheckFramebufferStatus = glCheckFramebufferStatus;
inline constexpr auto& DisplayGL_CompileShader = glCompileShader;
inline constexpr auto& DisplayGL_CompressedTexImage2D = glCompressedTexImage2D;
inline constexpr auto& DisplayGL_CreateProgram = glCreateProgram;
inline constexpr auto& DisplayGL_CreateShader = glCreateShader;
inline constexpr auto& DisplayGL_DeleteFramebuffers = glDeleteFramebuffers;
inline constexpr auto& DisplayGL_DeleteProgram = glDeleteProgram;
inline constexpr auto& DisplayGL_DeleteRenderbuffers = glDeleteRenderbuffers;
inline constexpr auto& DisplayGL_DeleteShader = glDeleteShader;
inline constexpr auto& DisplayGL_DeleteTextures = glDeleteTextures;
inline constexpr auto& DisplayGL_FramebufferTexture2D = glFramebufferTexture2D;
inline constexpr auto& DisplayGL_GenFramebuffers = glGenFramebuffers;
inline constexpr auto& DisplayGL_GenRenderbuffers = glGenRenderbuffers;
inline constexpr auto& DisplayGL_GenTextures = glGenTextures;
inline constexpr auto& DisplayGL_GetActiveAttrib = glGetActiveAttrib;
inline constexpr auto& DisplayGL_GetActiveUniform = glGetActiveUniform;
inline constexpr auto& DisplayGL_GetAttribLocation = glGetAttribLocation;
inline constexpr auto& DisplayGL_GetProgramiv = glGetProgramiv;
inline constexpr auto& DisplayGL_GetProgramInfoLog = glGetProgramInfoLog;
inline constexpr auto& DisplayGL_GetShaderiv = glGetShaderiv;
inline constexpr auto& DisplayGL_GetShaderInfoLog = glGetShaderInfoLog;
inline constexpr auto& DisplayGL_GetString = glGetString;
inline constexpr auto& DisplayGL_GetUniformLocation = glGetUniformLocation;
inline constexpr auto& DisplayGL_LinkProgram = glLinkProgram;
inline constexpr auto& DisplayGL_RenderbufferStorage = glRenderbufferStorage;
inline constexpr auto& DisplayGL_ShaderSource = glShaderSource;
// Fills the texture that GL has bound at this moment. A recorded DisplayGL_BindTexture binds at
// playback, so an upload needs its bind to have reached GL.
inline constexpr auto& DisplayGL_TexImage2D = glTexImage2D;
inline constexpr auto& DisplayGL_TexParameteri = glTexParameteri;
inline constexpr auto& DisplayGL_Uniform1fv = glUniform1fv;
// For a sampler uniform the value is the plain unit number, such as 2, not GL_TEXTURE2.
inline constexpr auto& DisplayGL_Uniform1i = glUniform1i;
inline constexpr auto& DisplayGL_Uniform2fv = glUniform2fv;
inline constexpr auto& DisplayGL_Uniform3fv = glUniform3fv;
