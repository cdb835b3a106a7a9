#pragma once

#include "display/VertexFormat.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Display {
struct VertexBuffer;
}

/// Vertex memory for immediate-mode drawing while GL calls are recorded. A block handed out in one frame is not
/// handed out again before the frame after next.
class pglStreamBuffer {
public:
    void Init(Display::EVertexFormat vertexFormat);

    /// Null unless recording, and for more than 4 MiB.
    void* Acquire(uint32_t bytes);
    /// Records the upload of the block acquired last.
    bool Commit();
    Display::VertexBuffer* GetVertexBuffer() const;
    void NextFrame();

private:
    static constexpr size_t kSizeClassCount = 14;

    struct Block {
        std::vector<uint8_t> data;
        Display::VertexBuffer* vertexBuffer = nullptr; ///< Owned.

        ~Block();
    };

    struct SizeClass {
        std::vector<std::unique_ptr<Block>> blocks;
        std::vector<Block*> freeBlocks;
    };

    Block* TakeBlock(SizeClass& sizeClass, uint32_t size) const;

    Display::EVertexFormat format = Display::EVertexFormat::None;
    bool commitPending = false;
    uint32_t byteCount = 0; ///< Of the last Acquire.
    Block* current = nullptr;
    size_t side = 0;
    std::array<std::array<SizeClass, kSizeClassCount>, 2> sides;
};
