#pragma once

#include "display/pgl/Thread.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

struct pglBufferObject;

namespace Display {
struct VertexArrayEntry;
}

enum class pglOpcode : uint16_t {
    BufferUpload = 1,
    ActiveTexture = 2,
    BindFramebuffer = 3,
    BindElementBuffer = 4,
    BindTexture = 5,
    BindVertexArray = 6,
    BindArrayBuffer = 7,
    BlendEquation = 8,
    BlendEquationSeparate = 9,
    BlendFunc = 10,
    BlendFuncSeparate = 11,
    BufferSubData = 12,
    Clear = 13,
    ClearColor = 14,
    ClearDepthf = 15,
    ColorMask = 16,
    CullFace = 17,
    DepthFunc = 18,
    DepthMask = 19,
    DisableVertexAttribArray = 20,
    Disable = 21,
    DrawElements = 22,
    Enable = 23,
    EnableVertexAttribArray = 24,
    FramebufferRenderbuffer = 25,
    GenVertexArrays = 26,
    Flush = 27,
    LineWidth = 28,
    PolygonOffset = 29,
    StencilFunc = 30,
    StencilOp = 31,
    TexParameteri = 32,
    Uniform1f = 33,
    Uniform2fv = 34,
    Uniform4fv = 35,
    UniformMatrix4fv = 36,
    UseProgram = 37,
    VertexAttribPointer = 38,
    Viewport = 39,
    BindDefaultFramebuffer = 40,
};

/// The head of a command. The payload follows in host byte order, without padding.
struct pglCommand {
    static constexpr uint16_t kBeingWritten = 0xFFFF;

    pglOpcode opcode{};
    uint16_t length = kBeingWritten; ///< Bytes of payload.
};

/// Carries GL calls from the game-tick thread, which records them, to the main thread, which owns the context.
class pglCommandBuffer {
public:
    static constexpr int32_t kCapacity = 2 * 1024 * 1024;

    static pglCommandBuffer& Get();

    /// Opens a frame; the producer must not be running yet.
    void StartRecording();
    void StopRecording();
    /// While set, Playback waits for more commands.
    void SetProducerActive(bool active) { producerActive = active; }
    void SetFlushActive(bool active) { flushActive = active; }

    /// The callback binds the view's framebuffer and sets the viewport.
    void SetHostFramebufferCallback(std::function<void()> callback);

    /// Keeps something that recorded commands point at until they have been executed.
    void Retain(std::shared_ptr<const void> object);

    void RecordBufferUpload(pglBufferObject* record, uint32_t byteCount);
    void RecordActiveTexture(uint32_t unit);
    void RecordBindFramebuffer(uint32_t target, uint32_t framebuffer);
    void RecordBindElementBuffer(pglBufferObject* record);
    void RecordBindTexture(uint32_t target, uint32_t texture);
    void RecordBindVertexArray(Display::VertexArrayEntry* vertexArray);
    void RecordBindArrayBuffer(pglBufferObject* record);
    void RecordBlendEquationSeparate(uint32_t rgb, uint32_t alpha);
    void RecordBlendFuncSeparate(uint32_t sourceRgb, uint32_t destinationRgb, uint32_t sourceAlpha,
                                 uint32_t destinationAlpha);
    /// Takes a copy of the bytes.
    void RecordBufferSubData(uint32_t target, int64_t offset, int64_t size, const void* bytes);
    void RecordClear(uint32_t mask);
    void RecordClearColor(float red, float green, float blue, float alpha);
    void RecordClearDepthf(float depth);
    void RecordColorMask(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    void RecordCullFace(uint32_t mode);
    void RecordDepthFunc(uint32_t function);
    void RecordDepthMask(uint8_t flag);
    void RecordDisableVertexAttribArray(uint32_t index);
    void RecordDisable(uint32_t capability);
    void RecordDrawElements(uint32_t mode, int32_t count, uint32_t type, const void* indices);
    void RecordEnable(uint32_t capability);
    void RecordEnableVertexAttribArray(uint32_t index);
    void RecordFramebufferRenderbuffer(uint32_t target, uint32_t attachment, uint32_t renderbufferTarget,
                                       uint32_t renderbuffer);
    void RecordGenVertexArrays(int32_t count, uint32_t* names);
    void RecordFlush();
    void RecordPolygonOffset(float factor, float units);
    void RecordStencilFunc(uint32_t function, int32_t reference, uint32_t mask);
    void RecordStencilOp(uint32_t fail, uint32_t depthFail, uint32_t pass);
    void RecordTexParameteri(uint32_t target, uint32_t parameter, int32_t value);
    void RecordUniform4fv(int32_t location, int32_t count, const float* values);
    void RecordUniformMatrix4fv(int32_t location, int32_t count, uint8_t transpose, const float* values);
    void RecordUseProgram(uint32_t program);
    void RecordVertexAttribPointer(uint32_t index, int32_t size, uint32_t type, uint8_t normalised, int32_t stride,
                                   const void* pointer);
    void RecordViewport(int32_t x, int32_t y, int32_t width, int32_t height);
    void RecordBindDefaultFramebuffer();

    /// Executes what has been published and returns the number of commands. Main thread.
    int ExecuteCommands();
    /// Executes until the stream is empty and the producer has finished its frame.
    void Playback();
    /// The whole draw callback of a recorded frame. `stopTickThread` meets the producer at the end of its tick.
    void PlayBackFrame(const std::function<void()>& stopTickThread);
    /// Blanks the view in the first frame that is handed to the game-tick thread.
    static void ClearForFirstFrame();

    /// The commands that are published but not yet executed.
    std::span<const uint8_t> GetPendingCommands() const;

private:
    friend bool pglIsRecording();

    static constexpr size_t kTextureUnitCount = 8;

    /// What the recorded commands will have told GL. Empty or dirty means not known.
    struct RecordedState {
        std::optional<uint32_t> depthFunc;
        std::optional<uint8_t> depthMask;
        std::optional<uint32_t> program;
        std::optional<uint32_t> activeUnit;
        std::array<std::optional<uint32_t>, kTextureUnitCount> boundTexture;
        std::optional<Display::VertexArrayEntry*> vertexArray;
        bool arrayBindingDirty = true;
        bool elementBindingDirty = true;
        pglBufferObject* arrayBuffer = nullptr;
        pglBufferObject* elementBuffer = nullptr;
    };

    template <typename... Fields>
    void Record(pglOpcode opcode, const Fields&... fields);
    bool MakeRoom(size_t bytes);
    bool RewindIfDrained();

    static inline std::atomic<bool> recording = false;

    std::vector<uint8_t> data = std::vector<uint8_t>(kCapacity);
    pglMutex readMutex;                   ///< Held while executing, so that a rewind never moves a reader.
    int32_t readOffset = 0;               ///< The consumer's.
    std::atomic<int32_t> writeOffset = 0; ///< End of the published commands.
    std::atomic<bool> producerActive = false;
    std::atomic<bool> flushActive = false;
    RecordedState state;                               ///< The producer's.
    std::vector<std::shared_ptr<const void>> retained; ///< The producer's.
    std::function<void()> hostFramebufferCallback;
};

inline bool pglIsRecording() {
    return pglCommandBuffer::recording.load(std::memory_order_relaxed);
}

/// glFlush, or its command while recording.
void pglFlush();
