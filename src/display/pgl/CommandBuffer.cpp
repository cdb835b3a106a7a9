// The consumer's side of the command buffer.

#include "display/pgl/CommandBuffer.h"

#include "display/VertexBuffer.h"
#include "display/gl/DisplayGL.h"
#include "display/pgl/BufferQueues.h"
#include "display/pgl/Jobs.h"

#include <algorithm>
#include <cstring>
#include <tuple>

// The recorder copies this head byte for byte and the reader expects the payload right behind it,
// so its size is part of the stream format: two bytes of opcode and two of length.
static_assert(sizeof(pglCommand) == 4);

namespace {

/// Walks the fields of commands, which are not aligned.
class CommandReader {
public:
    explicit CommandReader(const uint8_t* start) : position(start) {}

    template <typename Field>
    Field Read() {
        Field field;
        // Copied because a field may start at any address. A DepthMask command takes 5 bytes, 4 of
        // head and 1 of flag, so one that starts at offset 0 puts the next at offset 5.
        std::memcpy(&field, position, sizeof field);
        position += sizeof field;
        return field;
    }

    std::vector<float> ReadFloats(size_t count) {
        std::vector<float> values(count);
        std::generate(values.begin(), values.end(), [this] { return Read<float>(); });
        return values;
    }

    /// Calls a function whose parameters are the payload.
    template <typename... Parameters>
    void Call(void (*function)(Parameters...)) {
        // A braced list is evaluated from left to right.
        std::apply(function, std::tuple<Parameters...>{Read<Parameters>()...});
    }

    const uint8_t* GetPosition() const { return position; }

private:
    const uint8_t* position = nullptr;
};

// The first upload creates the GL buffer with the record's whole size, whatever `byteCount` says;
// later ones overwrite the front of the existing storage.
void UploadBuffer(pglBufferObject* record, uint32_t byteCount) {
    if (record->name == 0) {
        pglCreateBuffer(*record, false);
        return;
    }
    glBindBuffer(record->target, record->name);
    // The smaller count keeps the write inside the storage: 4096 bytes for a record of 1024 send
    // only 1024.
    glBufferSubData(record->target, 0, std::min(byteCount, record->size), record->data);
}

template <GLenum Target>
void BindBuffer(pglBufferObject* record) {
    // The command carries the record and not a GL name, so a buffer whose upload stands earlier in
    // the stream has its name by the time it is read here. A null record unbinds the target.
    glBindBuffer(Target, record != nullptr ? record->name.load() : 0);
}

void BindVertexArray(Display::VertexArrayEntry* vertexArray) {
    if (DisplayGL_HasExtensionBit(GLExtension::VertexArrayObject)) {
        // The name is read at playback, so it may be filled in after the bind was recorded.
        gGlesExtensions.bindVertexArray(vertexArray != nullptr ? vertexArray->vao : 0);
    }
}

// A single vector goes through the call that takes its values one by one.
void SetUniform2(CommandReader& reader) {
    const auto location = reader.Read<GLint>();
    const auto count = reader.Read<uint32_t>();
    const std::vector<float> values = reader.ReadFloats(count * 2);
    if (count == 1) {
        glUniform2f(location, values[0], values[1]);
    } else {
        glUniform2fv(location, static_cast<GLsizei>(count), values.data());
    }
}

void SetUniform4(CommandReader& reader) {
    const auto location = reader.Read<GLint>();
    const auto count = reader.Read<uint32_t>();
    const std::vector<float> values = reader.ReadFloats(count * 4);
    if (count == 1) {
        glUniform4f(location, values[0], values[1], values[2], values[3]);
    } else {
        glUniform4fv(location, static_cast<GLsizei>(count), values.data());
    }
}

void SetUniformMatrices(CommandReader& reader) {
    constexpr size_t kFloatsPerMatrix = 16;
    const auto location = reader.Read<GLint>();
    const auto count = reader.Read<uint32_t>();
    const auto transpose = reader.Read<GLboolean>();
    // The temporary vector lives until the end of this statement, by which time GL has copied the
    // floats.
    glUniformMatrix4fv(location, static_cast<GLsizei>(count), transpose,
                       reader.ReadFloats(count * kFloatsPerMatrix).data());
}

// Runs one command. The length in its head is not consulted: the next command starts where this
// one's handler stops reading, so a handler must take exactly the fields that its recorder wrote,
// in the same order and widths.
void Execute(CommandReader& reader, const std::function<void()>& bindHostFramebuffer) {
    // clang-format off
    switch (reader.Read<pglCommand>().opcode) {
    case pglOpcode::BufferUpload: return reader.Call(UploadBuffer);
    case pglOpcode::ActiveTexture: return reader.Call(glActiveTexture);
    case pglOpcode::BindFramebuffer: return reader.Call(glBindFramebuffer);
    case pglOpcode::BindElementBuffer: return reader.Call(BindBuffer<GL_ELEMENT_ARRAY_BUFFER>);
    case pglOpcode::BindTexture: return reader.Call(glBindTexture);
    case pglOpcode::BindVertexArray: return reader.Call(BindVertexArray);
    case pglOpcode::BindArrayBuffer: return reader.Call(BindBuffer<GL_ARRAY_BUFFER>);
    case pglOpcode::BlendEquation: return reader.Call(glBlendEquation);
    case pglOpcode::BlendEquationSeparate: return reader.Call(glBlendEquationSeparate);
    case pglOpcode::BlendFunc: return reader.Call(glBlendFunc);
    case pglOpcode::BlendFuncSeparate: return reader.Call(glBlendFuncSeparate);
    case pglOpcode::BufferSubData: return reader.Call(glBufferSubData);
    case pglOpcode::Clear: return reader.Call(glClear);
    case pglOpcode::ClearColor: return reader.Call(glClearColor);
    case pglOpcode::ClearDepthf: return reader.Call(glClearDepthf);
    case pglOpcode::ColorMask: return reader.Call(glColorMask);
    case pglOpcode::CullFace: return reader.Call(glCullFace);
    case pglOpcode::DepthFunc: return reader.Call(glDepthFunc);
    case pglOpcode::DepthMask: return reader.Call(glDepthMask);
    case pglOpcode::DisableVertexAttribArray: return reader.Call(glDisableVertexAttribArray);
    case pglOpcode::Disable: return reader.Call(glDisable);
    case pglOpcode::DrawElements: return reader.Call(glDrawElements);
    case pglOpcode::Enable: return reader.Call(glEnable);
    case pglOpcode::EnableVertexAttribArray: return reader.Call(glEnableVertexAttribArray);
    case pglOpcode::FramebufferRenderbuffer: return reader.Call(glFramebufferRenderbuffer);
    case pglOpcode::GenVertexArrays: return reader.Call(pglGenVertexArrays);
    case pglOpcode::Flush: return glFlush();
    case pglOpcode::LineWidth: return reader.Call(glLineWidth);
    case pglOpcode::PolygonOffset: return reader.Call(glPolygonOffset);
    case pglOpcode::StencilFunc: return reader.Call(glStencilFunc);
    case pglOpcode::StencilOp: return reader.Call(glStencilOp);
    case pglOpcode::TexParameteri: return reader.Call(glTexParameteri);
    case pglOpcode::Uniform1f: return reader.Call(glUniform1f);
    case pglOpcode::Uniform2fv: return SetUniform2(reader);
    case pglOpcode::Uniform4fv: return SetUniform4(reader);
    case pglOpcode::UniformMatrix4fv: return SetUniformMatrices(reader);
    case pglOpcode::UseProgram: return reader.Call(glUseProgram);
    case pglOpcode::VertexAttribPointer: return reader.Call(glVertexAttribPointer);
    case pglOpcode::Viewport: return reader.Call(glViewport);
    // Has no payload, since the host decides at playback which framebuffer is the default one.
    // Without a callback the current binding stays.
    case pglOpcode::BindDefaultFramebuffer: return bindHostFramebuffer ? bindHostFramebuffer() : void();
    }
    // clang-format on
}

} // namespace

pglCommandBuffer& pglCommandBuffer::Get() {
    static pglCommandBuffer instance;
    return instance;
}

void pglCommandBuffer::SetHostFramebufferCallback(std::function<void()> callback) {
    hostFramebufferCallback = std::move(callback);
}

int pglCommandBuffer::ExecuteCommands() {
    // Held for the whole run, so a producer that wants to rewind the offsets waits until the
    // reader has left the buffer.
    const std::lock_guard lock(readMutex);
    int count = 0;
    // The end is read again for each command, so commands published during the loop still run in
    // this call.
    while (readOffset < writeOffset) {
        CommandReader reader(data.data() + readOffset);
        Execute(reader, hostFramebufferCallback);
        // Moves on only after the command has run. A drained stream therefore means that GL has
        // also finished reading the memory that its commands point at.
        readOffset = static_cast<int32_t>(reader.GetPosition() - data.data());
        ++count;
    }
    return count;
}

void pglCommandBuffer::Playback() {
    while (true) {
        while (ExecuteCommands() > 0) {
        }
        // An empty stream does not end the frame while the producer is active; it may merely be
        // slower than this thread.
        if (producerActive) {
            // The producer waits in pglFlushAllJobs for work that only this thread can finish.
            while (flushActive) {
                pglPumpJobs();
                pglSleepMs(1);
            }
            pglSleepMs(1);
        } else if (ExecuteCommands() == 0) {
            // The producer may have published its last commands after the inner loop found the
            // stream empty but before its flag was cleared. Hence the extra run in the condition:
            // only when that finds nothing too is the frame complete.
            return;
        }
    }
}

void pglCommandBuffer::PlayBackFrame(const std::function<void()>& stopTickThread) {
    // The recorder starts a frame without knowing the active unit, so texture binds recorded ahead
    // of the first ActiveTexture land on this one.
    glActiveTexture(GL_TEXTURE0);
    // GL keeps the element buffer binding in the bound vertex array. With none bound, a job that
    // binds an element buffer cannot change the binding of a named array.
    BindVertexArray(nullptr);
    pglPumpJobs();
    Playback();
    stopTickThread();
    // Runs whatever was published between the end of the first Playback and the producer's stop.
    Playback();
    // Leaves no recorded vertex array bound, so that GL calls made directly after the frame do not
    // alter its state.
    BindVertexArray(nullptr);
}

void pglCommandBuffer::ClearForFirstFrame() {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

std::span<const uint8_t> pglCommandBuffer::GetPendingCommands() const {
    // The span points into the live buffer and is no copy: once the stream is rewound, new
    // commands overwrite these bytes.
    return {data.data() + readOffset, data.data() + writeOffset};
}
