#pragma once

#include <cstddef>

namespace base {

/// The game's heap: the C heap, with every block handed out cleared. The global allocation operators use it too.
/// No request fails; when the heap is exhausted the process stops with a message.
class cMainMemoryManager {
public:
    static cMainMemoryManager& Instance();

    void* Allocate(size_t size);
    /// `alignment` is a power of two.
    void* AllocateAligned(size_t size, size_t alignment);
    /// Keeps the contents up to the smaller size; added bytes are not cleared. The block may move.
    void* Reallocate(void* block, size_t size);
    /// Null is ignored.
    void Free(void* block);
};

/// For a `std::unique_ptr` to a block of the memory manager.
struct BlockDeleter {
    void operator()(void* block) const { cMainMemoryManager::Instance().Free(block); }
};

} // namespace base

/// The C heap as it is: blocks are not cleared, and a request that fails gives null.
namespace Platform {

void* Malloc(size_t size);
void* Realloc(void* block, size_t size);
void Free(void* block);

} // namespace Platform
