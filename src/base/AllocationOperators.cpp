// The global allocation operators, for the whole process: every block comes cleared from the memory manager.

#include "base/MemoryManager.h"

#include <new>

#if HALDEN_CLEARING_OPERATOR_NEW

namespace {

// Blocks from both overloads go back through the one `Free` below, so the manager has to release
// plain and aligned blocks alike.
void* Allocate(size_t size) {
    return base::cMainMemoryManager::Instance().Allocate(size);
}

void* Allocate(size_t size, std::align_val_t alignment) {
    return base::cMainMemoryManager::Instance().AllocateAligned(size, static_cast<size_t>(alignment));
}

void Free(void* block) {
    base::cMainMemoryManager::Instance().Free(block);
}

} // namespace

// clang-format off
void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
// These `noexcept` forms make the same call as the throwing ones. An exception that left the
// manager here would end the process instead of reaching the caller.
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
// The compiler picks the aligned forms for types aligned more strictly than plain `new` promises:
// an `alignas(64)` type arrives with `to` equal to 64.
void* operator new(size_t size, std::align_val_t to) { return Allocate(size, to); }
void* operator new[](size_t size, std::align_val_t to) { return Allocate(size, to); }
void* operator new(size_t size, std::align_val_t to, const std::nothrow_t&) noexcept { return Allocate(size, to); }
void* operator new[](size_t size, std::align_val_t to, const std::nothrow_t&) noexcept { return Allocate(size, to); }

// A delete expression on null may still call these operators, and nothing here tests for it, so
// `Free` receives the null. The size and alignment that other forms get are dropped: the manager
// must find the block's extent from its address alone.
void operator delete(void* block) noexcept { Free(block); }
void operator delete[](void* block) noexcept { Free(block); }
void operator delete(void* block, size_t) noexcept { Free(block); }
void operator delete[](void* block, size_t) noexcept { Free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Free(block); }
void operator delete(void* block, std::align_val_t) noexcept { Free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { Free(block); }
void operator delete(void* block, size_t, std::align_val_t) noexcept { Free(block); }
void operator delete[](void* block, size_t, std::align_val_t) noexcept { Free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { Free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { Free(block); }
// clang-format on

#endif
