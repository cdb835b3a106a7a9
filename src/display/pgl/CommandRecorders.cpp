// The producer's side of the command buffer.

#include "display/pgl/CommandBuffer.h"

#include "base/Log.h"
#include "display/VertexBuffer.h"
#include "display/gl/DisplayGL.h"
#include "display/gl/VertexArrayShadow.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr size_t kFloatsPerVector = 4;
constexpr size_t kFloatsPerMatrix = 16;

template <typename Field>
std::span<const std::byte> BytesOf(const Field& field) {
    // For a pointer this yields the bytes of the address alone, so whatever it points at must stay
    // alive until playback.
    return std::as_bytes(std::span(&field, 1));
}

// Preferred over the template for a span of floats, so the values themselves go into the command.
// The template would store the span's own pointer and size instead.
std::span<const std::byte> BytesOf(std::span<const float> values) {
    return std::as_bytes(values);
}

std::span<const float> FloatsOf(const float* values, int32_t count, size_t floatsEach) {
    // A negative count gives an empty span; cast to size_t unclamped, -1 would become a huge
    // length. A count of 2 with 4 floats each gives 8.
    return {values, static_cast<size_t>(std::max(count, 0)) * floatsEach};
}

/// Stores the value and tells whether it was news.
template <typename Value>
bool Changes(std::optional<Value>& known, Value value) {
    // An empty optional differs from any value, even a null pointer, so the first call after the
    // state was reset always reports a change.
    const bool changes = known != value;
    known = value;
    return changes;
}

} // namespace

template <typename... Fields>
void pglCommandBuffer::Record(pglOpcode opcode, const Fields&... fields) {
    // Sums the payload sizes; the trailing 0 keeps the expression valid for commands without
    // fields, such as Flush.
    const size_t length = (BytesOf(fields).size() + ... + 0);
    // The length must stay below the reserved 0xFFFF. For Uniform4fv, 4095 vectors take 8 + 65520
    // = 65528 bytes and fit, while 4096 would take 65544 and are refused with a log line. This
    // limit also means that an empty buffer has room for any command that gets past it.
    if (length >= pglCommand::kBeingWritten || !MakeRoom(sizeof(pglCommand) + length)) {
        LogError("GL command %d does not fit the command buffer", static_cast<int>(opcode));
        return;
    }
    // Only the producer moves the end forward, and MakeRoom has settled where it is, so the bytes
    // from here on are out of the consumer's sight until the offset grows.
    uint8_t* const recordStart = data.data() + writeOffset;
    uint8_t* cursor = recordStart;
    const auto append = [&cursor](std::span<const std::byte> bytes) {
        cursor = std::copy_n(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), cursor);
    };
    // The head goes in with a placeholder length, which is replaced once the fields have been
    // appended. A Uniform4fv with two vectors ends up with a length of 4 + 4 + 32 = 40 and takes
    // 44 bytes in all.
    append(BytesOf(pglCommand{opcode, pglCommand::kBeingWritten}));
    (append(BytesOf(fields)), ...);
    const auto written = static_cast<uint16_t>(cursor - recordStart - sizeof(pglCommand));
    std::memcpy(recordStart + offsetof(pglCommand, length), &written, sizeof written);
    // Publishes the whole command at once.
    writeOffset += static_cast<int32_t>(cursor - recordStart);
}

/// A full buffer holds the producer up until the main thread has drained it.
bool pglCommandBuffer::MakeRoom(size_t bytes) {
    // Commands never wrap around the end. With the end at 2097140, a command of 16 bytes would
    // pass the capacity of 2097152, so it has to wait until everything before it has run and then
    // starts at 0. After a rewind the loop ends without a second check, as the whole buffer is
    // free.
    while (static_cast<size_t>(writeOffset) + bytes > data.size() && !RewindIfDrained()) {
        if (pglIsThread(pglThreadRole::Main)) {
            // The main thread is itself the consumer, so waiting here would never end; it drains
            // the stream on its own.
            ExecuteCommands();
        } else if (recording) {
            pglSleepMs(1);
        } else {
            // Outside a recorded frame nobody can be relied on to drain the stream, so the command
            // is given up instead of waiting.
            return false;
        }
    }
    return true;
}

bool pglCommandBuffer::RewindIfDrained() {
    // Waits for a running ExecuteCommands, which counts on both offsets and the bytes between them
    // staying in place.
    const std::lock_guard lock(readMutex);
    if (readOffset < writeOffset) {
        return false;
    }
    readOffset = 0;
    writeOffset = 0;
    // The commands that pointed at these objects have all run, so this is the point where they can
    // be let go.
    retained.clear();
    return true;
}

void pglCommandBuffer::StartRecording() {
    // If commands are still pending, the rewind does nothing and the new frame is appended behind
    // them.
    RewindIfDrained();
    // Between recorded frames the main thread calls GL directly, so nothing is known of its state.
    state = {};
    DisplayGL_ForgetActiveUnit();
    Display::InvalidateVertexArrayShadow();
    // Comes last, so that the state is already reset when pglIsRecording starts to send calls to
    // the recorders.
    recording = true;
}

void pglCommandBuffer::StopRecording() {
    recording = false;
}

void pglCommandBuffer::Retain(std::shared_ptr<const void> object) {
    retained.push_back(std::move(object));
}

void pglCommandBuffer::RecordBufferUpload(pglBufferObject* record, uint32_t byteCount) {
    // The execution binds the uploaded buffer.
    state.arrayBindingDirty = true;
    state.elementBindingDirty = true;
    state.arrayBuffer = nullptr;
    state.elementBuffer = nullptr;
    Display::InvalidateVertexArrayShadow();
    Record(pglOpcode::BufferUpload, record, byteCount);
}

void pglCommandBuffer::RecordActiveTexture(uint32_t unit) {
    // The state keeps the unit as an index, so GL_TEXTURE3 is stored as 3 and can address
    // `boundTexture`; the command still carries the GL constant.
    if (Changes(state.activeUnit, unit - GL_TEXTURE0)) {
        Record(pglOpcode::ActiveTexture, unit);
    }
}

void pglCommandBuffer::RecordBindTexture(uint32_t target, uint32_t texture) {
    // An unknown unit becomes 8, one past the last tracked index. Such a bind is always recorded
    // and leaves the table alone, since there is no telling which entry it would change.
    const size_t unit = state.activeUnit.value_or(kTextureUnitCount);
    if (unit >= kTextureUnitCount || Changes(state.boundTexture[unit], texture)) {
        Record(pglOpcode::BindTexture, target, texture);
    }
}

void pglCommandBuffer::RecordBindElementBuffer(pglBufferObject* record) {
    if (record == state.elementBuffer && !state.elementBindingDirty) {
        return;
    }
    state.elementBuffer = record;
    state.elementBindingDirty = false;
    // The entry remembers its element buffer for the next RecordBindVertexArray. An unknown and a
    // null vertex array are treated alike: there is no entry to update.
    if (Display::VertexArrayEntry* vertexArray = state.vertexArray.value_or(nullptr)) {
        vertexArray->elementBuffer = record;
    }
    Record(pglOpcode::BindElementBuffer, record);
}

void pglCommandBuffer::RecordBindArrayBuffer(pglBufferObject* record) {
    if (record == state.arrayBuffer && !state.arrayBindingDirty) {
        return;
    }
    state.arrayBuffer = record;
    state.arrayBindingDirty = false;
    if (Display::VertexArrayEntry* vertexArray = state.vertexArray.value_or(nullptr)) {
        vertexArray->arrayBuffer = record;
    }
    Record(pglOpcode::BindArrayBuffer, record);
}

void pglCommandBuffer::RecordBindVertexArray(Display::VertexArrayEntry* vertexArray) {
    if (!Changes(state.vertexArray, vertexArray)) {
        return;
    }
    const bool unbinds = vertexArray == nullptr;
    state.arrayBuffer = unbinds ? nullptr : vertexArray->arrayBuffer;
    // In GL the element binding travels with the vertex array, so binding the array brings back
    // the buffer noted in its entry, and recording that bind again can be skipped.
    state.elementBuffer = unbinds ? nullptr : vertexArray->elementBuffer;
    state.arrayBindingDirty = unbinds;
    // Without a vertex array the binding counts as unknown, so the next element buffer bind is
    // recorded even if it is null.
    state.elementBindingDirty = unbinds;
    Record(pglOpcode::BindVertexArray, vertexArray);
}

void pglCommandBuffer::RecordDepthFunc(uint32_t function) {
    // Drops a call that would set what the stream has already set. This holds only while all
    // changes of the depth function within a frame go through this method.
    if (Changes(state.depthFunc, function)) {
        Record(pglOpcode::DepthFunc, function);
    }
}

void pglCommandBuffer::RecordDepthMask(uint8_t flag) {
    if (Changes(state.depthMask, flag)) {
        Record(pglOpcode::DepthMask, flag);
    }
}

void pglCommandBuffer::RecordUseProgram(uint32_t program) {
    if (Changes(state.program, program)) {
        Record(pglOpcode::UseProgram, program);
    }
}

void pglCommandBuffer::RecordBufferSubData(uint32_t target, int64_t offset, int64_t size, const void* bytes) {
    // The caller's block is a scratch buffer that is reused long before playback.
    const auto* first = static_cast<const uint8_t*>(bytes);
    auto copy = std::make_shared<const std::vector<uint8_t>>(first, first + size);
    // Retained after recording, not before: Record may rewind the buffer to make room, which
    // clears `retained` and would free the copy while the new command points at it. Until then the
    // local pointer keeps it alive.
    Record(pglOpcode::BufferSubData, target, offset, size, copy->data());
    Retain(std::move(copy));
}

void pglCommandBuffer::RecordUniform4fv(int32_t location, int32_t count, const float* values) {
    // The floats are copied into the command, so the caller may reuse `values` at once. The count
    // is clamped just as in FloatsOf, because playback reads as many vectors as it announces.
    Record(pglOpcode::Uniform4fv, location, std::max(count, 0), FloatsOf(values, count, kFloatsPerVector));
}

void pglCommandBuffer::RecordUniformMatrix4fv(int32_t location, int32_t count, uint8_t transpose, const float* values) {
    Record(pglOpcode::UniformMatrix4fv, location, std::max(count, 0), transpose,
           FloatsOf(values, count, kFloatsPerMatrix));
}

void pglCommandBuffer::RecordBindFramebuffer(uint32_t target, uint32_t framebuffer) {
    Record(pglOpcode::BindFramebuffer, target, framebuffer);
}

void pglCommandBuffer::RecordBlendEquationSeparate(uint32_t rgb, uint32_t alpha) {
    Record(pglOpcode::BlendEquationSeparate, rgb, alpha);
}

void pglCommandBuffer::RecordBlendFuncSeparate(uint32_t sourceRgb, uint32_t destinationRgb, uint32_t sourceAlpha,
                                               uint32_t destinationAlpha) {
    Record(pglOpcode::BlendFuncSeparate, sourceRgb, destinationRgb, sourceAlpha, destinationAlpha);
}

void pglCommandBuffer::RecordClear(uint32_t mask) {
    Record(pglOpcode::Clear, mask);
}

void pglCommandBuffer::RecordClearColor(float red, float green, float blue, float alpha) {
    Record(pglOpcode::ClearColor, red, green, blue, alpha);
}

void pglCommandBuffer::RecordClearDepthf(float depth) {
    Record(pglOpcode::ClearDepthf, depth);
}

void pglCommandBuffer::RecordColorMask(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    Record(pglOpcode::ColorMask, red, green, blue, alpha);
}

void pglCommandBuffer::RecordCullFace(uint32_t mode) {
    Record(pglOpcode::CullFace, mode);
}

void pglCommandBuffer::RecordDisableVertexAttribArray(uint32_t index) {
    Record(pglOpcode::DisableVertexAttribArray, index);
}

void pglCommandBuffer::RecordDisable(uint32_t capability) {
    Record(pglOpcode::Disable, capability);
}

void pglCommandBuffer::RecordDrawElements(uint32_t mode, int32_t count, uint32_t type, const void* indices) {
    // With an element buffer bound, `indices` is a byte offset into it. Otherwise it is an
    // address, and the memory must stay valid until playback.
    Record(pglOpcode::DrawElements, mode, count, type, indices);
}

void pglCommandBuffer::RecordEnable(uint32_t capability) {
    Record(pglOpcode::Enable, capability);
}

void pglCommandBuffer::RecordEnableVertexAttribArray(uint32_t index) {
    Record(pglOpcode::EnableVertexAttribArray, index);
}

void pglCommandBuffer::RecordFramebufferRenderbuffer(uint32_t target, uint32_t attachment, uint32_t renderbufferTarget,
                                                     uint32_t renderbuffer) {
    Record(pglOpcode::FramebufferRenderbuffer, target, attachment, renderbufferTarget, renderbuffer);
}

void pglCommandBuffer::RecordGenVertexArrays(int32_t count, uint32_t* names) {
    // The names are written through this pointer at playback. They are not there when the call
    // returns, and the array must outlive the command.
    Record(pglOpcode::GenVertexArrays, count, names);
}

void pglCommandBuffer::RecordFlush() {
    Record(pglOpcode::Flush);
}

void pglCommandBuffer::RecordPolygonOffset(float factor, float units) {
    Record(pglOpcode::PolygonOffset, factor, units);
}

void pglCommandBuffer::RecordStencilFunc(uint32_t function, int32_t reference, uint32_t mask) {
    Record(pglOpcode::StencilFunc, function, reference, mask);
}

void pglCommandBuffer::RecordStencilOp(uint32_t fail, uint32_t depthFail, uint32_t pass) {
    Record(pglOpcode::StencilOp, fail, depthFail, pass);
}

void pglCommandBuffer::RecordTexParameteri(uint32_t target, uint32_t parameter, int32_t value) {
    Record(pglOpcode::TexParameteri, target, parameter, value);
}

void pglCommandBuffer::RecordVertexAttribPointer(uint32_t index, int32_t size, uint32_t type, uint8_t normalised,
                                                 int32_t stride, const void* pointer) {
    // `pointer` is stored as it is: a byte offset when an array buffer is bound, such as 12 for a
    // field behind three floats.
    Record(pglOpcode::VertexAttribPointer, index, size, type, normalised, stride, pointer);
}

void pglCommandBuffer::RecordViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    Record(pglOpcode::Viewport, x, y, width, height);
}

void pglCommandBuffer::RecordBindDefaultFramebuffer() {
    Record(pglOpcode::BindDefaultFramebuffer);
}

void pglFlush() {
    // While recording, a direct glFlush would run ahead of commands that still wait in the stream;
    // as a command it keeps its place among them.
    if (pglIsRecording()) {
        pglCommandBuffer::Get().RecordFlush();
    } else {
        glFlush();
    }
}
