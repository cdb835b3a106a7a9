#pragma once

// While GL calls are recorded and vertex array objects cannot be used, vertex-array state is collected here and
// reaches GL only when it has changed, just before an upload or a draw.

#include "display/gl/Gles.h"

#include <array>
#include <optional>

struct pglBufferObject;

namespace Display {

/// Cleared while a buffer is created, so that each change reaches GL at once.
extern bool gDeferVertexArrayBinds;

struct AttribPointer {
    pglBufferObject* buffer = nullptr; ///< The array buffer that was bound when the pointer was set.
    GLint size = 0;
    GLenum type = 0;
    bool normalised = false;
    GLsizei stride = 0;
    const void* pointer = nullptr;

    bool operator==(const AttribPointer&) const = default;
};

/// One copy of the vertex-array state. An empty slot is one whose value is not known.
class VertexArrayShadow {
public:
    static constexpr GLuint kEnableSlotCount = 8;
    static constexpr GLuint kPointerSlotCount = 6;

    /// A live copy sends its changes to GL.
    explicit constexpr VertexArrayShadow(bool isLive) : live(isLive) {}

    void SetAttribEnabled(GLuint location, bool enabled);
    void SetAttribPointer(GLuint location, const AttribPointer& pointer);
    void SetBuffer(GLenum target, pglBufferObject* buffer);
    pglBufferObject* GetBuffer(GLenum target) const;

    /// Take over a slot of `pending` when it is known and differs.
    void ApplyAttribEnabled(GLuint location, const VertexArrayShadow& pending);
    void ApplyAttribPointer(GLuint location, const VertexArrayShadow& pending);
    void ApplyBuffer(GLenum target, const VertexArrayShadow& pending);

    /// Brings GL up to date with everything that is pending.
    static void ApplyAll();

private:
    bool live = false;
    std::array<std::optional<bool>, kEnableSlotCount> enables;
    std::array<std::optional<AttribPointer>, kPointerSlotCount> pointers;
    std::array<std::optional<pglBufferObject*>, 2> buffers; ///< The array buffer, then the element buffer.
};

/// Switching on or off makes the next application send everything again.
bool IsVertexArrayShadowActive();

/// For when GL's vertex-array state has changed behind the shadow's back.
void InvalidateVertexArrayShadow();

void ShadowBindBuffer(GLenum target, pglBufferObject* buffer);
void ApplyShadowedBuffer(GLenum target);

/// Both answer false for a location without a slot, which the caller then sends to GL itself.
bool ShadowEnableAttrib(GLuint location, bool enabled);
bool ShadowAttribPointer(GLuint location, AttribPointer pointer);

} // namespace Display
