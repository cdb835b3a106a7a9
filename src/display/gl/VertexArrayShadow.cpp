/*
 * Keeps two copies of the vertex-array state: a pending one that callers write to, and an applied
 * one that mirrors what GL was last sent. The Shadow functions record into the pending copy;
 * applying compares the two slot by slot, sends what differs and updates the mirror. With deferral
 * off, each Shadow call applies its own slot at once. Invalidating empties the mirror but not the
 * pending copy.
 */
#include "display/gl/VertexArrayShadow.h"

#include "display/Display.h"
#include "display/gl/DisplayGL.h"
#include "display/pgl/CommandBuffer.h"

namespace Display {

bool gDeferVertexArrayBinds = true;

namespace {

bool gVertexArrayShadowActive = true;
VertexArrayShadow gPending(false);
VertexArrayShadow gApplied(true);

size_t SlotOf(GLenum target) {
    return target == GL_ARRAY_BUFFER ? 0 : 1;
}

} // namespace

void VertexArrayShadow::SetAttribEnabled(GLuint location, bool enabled) {
    if (live && enabled) {
        DisplayGL_EnableVertexAttribArray(location);
    } else if (live) {
        DisplayGL_DisableVertexAttribArray(location);
    }
    enables[location] = enabled;
}

void VertexArrayShadow::SetAttribPointer(GLuint location, const AttribPointer& pointer) {
    if (live) {
        DisplayGL_VertexAttribPointer(location, pointer.size, pointer.type, pointer.normalised, pointer.stride,
                                      pointer.pointer);
    }
    pointers[location] = pointer;
}

void VertexArrayShadow::SetBuffer(GLenum target, pglBufferObject* buffer) {
    if (live && target == GL_ARRAY_BUFFER) {
        DisplayGL_BindArrayBuffer(buffer);
    } else if (live) {
        DisplayGL_BindElementBuffer(buffer);
    }
    buffers[SlotOf(target)] = buffer;
}

pglBufferObject* VertexArrayShadow::GetBuffer(GLenum target) const {
    return buffers[SlotOf(target)].value_or(nullptr);
}

void VertexArrayShadow::ApplyAttribEnabled(GLuint location, const VertexArrayShadow& pending) {
    const auto& wanted = pending.enables[location];
    // An empty applied slot differs from any known value, so after an invalidation even false is
    // sent. A slot that was never pending is left alone.
    if (wanted.has_value() && wanted != enables[location]) {
        SetAttribEnabled(location, *wanted);
    }
}

void VertexArrayShadow::ApplyAttribPointer(GLuint location, const VertexArrayShadow& pending) {
    const auto& wanted = pending.pointers[location];
    if (wanted.has_value() && wanted != pointers[location]) {
        SetAttribPointer(location, *wanted);
    }
}

void VertexArrayShadow::ApplyBuffer(GLenum target, const VertexArrayShadow& pending) {
    const auto& wanted = pending.buffers[SlotOf(target)];
    if (wanted.has_value() && wanted != buffers[SlotOf(target)]) {
        SetBuffer(target, *wanted);
    }
}

// Buffers go first because glVertexAttribPointer takes the array buffer that is bound when it is
// called. The pointer of a location that is not enabled stays pending until a later call finds it
// enabled.
void VertexArrayShadow::ApplyAll() {
    gApplied.ApplyBuffer(GL_ARRAY_BUFFER, gPending);
    gApplied.ApplyBuffer(GL_ELEMENT_ARRAY_BUFFER, gPending);
    for (GLuint location = 0; location < kEnableSlotCount; ++location) {
        gApplied.ApplyAttribEnabled(location, gPending);
    }
    for (GLuint location = 0; location < kPointerSlotCount; ++location) {
        if (gPending.enables[location].value_or(false)) {
            gApplied.ApplyAttribPointer(location, gPending);
        }
    }
}

// The query itself notices the switch. GL's state can move on without the mirror while the shadow
// is off, so an answer that differs from the last one empties the mirror.
bool IsVertexArrayShadowActive() {
    const bool active = pglIsRecording() && !UsingVertexArrayObjects() && !gStreamedDraw;
    if (active != gVertexArrayShadowActive) {
        gVertexArrayShadowActive = active;
        InvalidateVertexArrayShadow();
    }
    return active;
}

void InvalidateVertexArrayShadow() {
    gApplied = VertexArrayShadow(true);
}

void ShadowBindBuffer(GLenum target, pglBufferObject* buffer) {
    gPending.SetBuffer(target, buffer);
    if (!gDeferVertexArrayBinds) {
        gApplied.ApplyBuffer(target, gPending);
    }
}

void ApplyShadowedBuffer(GLenum target) {
    gApplied.ApplyBuffer(target, gPending);
}

bool ShadowEnableAttrib(GLuint location, bool enabled) {
    if (location >= VertexArrayShadow::kEnableSlotCount) {
        return false;
    }
    gPending.SetAttribEnabled(location, enabled);
    if (!gDeferVertexArrayBinds) {
        gApplied.ApplyAttribEnabled(location, gPending);
    }
    return true;
}

bool ShadowAttribPointer(GLuint location, AttribPointer pointer) {
    if (location >= VertexArrayShadow::kPointerSlotCount) {
        return false;
    }
    // The buffer takes part in the comparison of pointers, so the same size, stride and offset in
    // another buffer still count as a change.
    pointer.buffer = gPending.GetBuffer(GL_ARRAY_BUFFER);
    gPending.SetAttribPointer(location, pointer);
    if (!gDeferVertexArrayBinds) {
        gApplied.ApplyAttribPointer(location, gPending);
    }
    return true;
}

} // namespace Display
