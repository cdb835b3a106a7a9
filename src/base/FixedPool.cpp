/*
 * Keeps records in one block and a flag byte per slot in another. `New` and `NewAt` both take a
 * slot through `Occupy`, which stores the counter and clears the record; `Delete` only sets the
 * free bit. Handles are built from the slot index and the flag byte, and looking one up compares
 * that byte again.
 */
#include "base/FixedPool.h"

#include "base/Log.h"
#include "base/MemoryManager.h"
#include "base/RelocBlobWriter.h"

#include <algorithm>
#include <cstring>

CFixedPoolBase::CFixedPoolBase(int32_t capacity, size_t recordSize)
    : recordSize(recordSize), capacity(std::max(capacity, 1)) {
    // The member is at least 1, so slot 0 exists; the parameter of the same name may be 0 or
    // negative.
    const auto count = static_cast<size_t>(this->capacity);
    base::cMainMemoryManager& memory = base::cMainMemoryManager::Instance();
    storage = static_cast<uint8_t*>(memory.Allocate(count * recordSize));
    flags = static_cast<uint8_t*>(memory.Allocate(count));
    std::memset(flags, kFreeBit, count);
    // Slot 0 lacks the free bit, so the search in `New` passes over it.
    flags[0] = static_cast<uint8_t>(count & kCounterMask);
}

CFixedPoolBase::~CFixedPoolBase() {
    base::cMainMemoryManager::Instance().Free(storage);
    base::cMainMemoryManager::Instance().Free(flags);
}

void* CFixedPoolBase::New() {
    // This test also guarantees that the loop below finds a free slot and ends.
    if (CountFree() == 0) {
        searchHint = capacity;
        return nullptr;
    }
    do {
        searchHint = searchHint + 1 < capacity ? searchHint + 1 : 0;
    } while ((flags[searchHint] & kFreeBit) == 0);
    // The mask in `Occupy` drops the free bit: 0x83 becomes 0x84 and is stored as 0x04. After 0x7F
    // the counter returns to 0.
    return Occupy(searchHint, flags[searchHint] + 1);
}

void* CFixedPoolBase::New(size_t objectSize) {
    if (objectSize > recordSize) {
        FatalError("An object of %zu bytes does not fit a pool record of %zu", objectSize, recordSize);
    }
    return New();
}

void* CFixedPoolBase::NewAt(int32_t handle) {
    const int32_t index = IndexOfHandle(handle);
    if (index <= 0 || index >= capacity || IsUsed(index)) {
        return nullptr;
    }
    // The handle's low bits serve as the counter: 0x305 restores slot 3 with counter 5.
    void* record = Occupy(index, handle);
    for (int32_t free = 1; free < capacity; ++free) {
        if (!IsUsed(free)) {
            searchHint = free;
            break;
        }
    }
    return record;
}

void CFixedPoolBase::Delete(const void* record) {
    const int32_t index = IndexOf(record);
    if (!IsUsed(index)) {
        return;
    }
    // The counter stays, so the next `New` raises it and old handles stop matching.
    flags[index] |= kFreeBit;
    --numUsed;
    searchHint = std::min(searchHint, index);
}

void CFixedPoolBase::AddToImage(cRelocBlobWriter& writer) {
    const auto count = static_cast<size_t>(capacity);
    writer.AddObject(this, sizeof(*this), alignof(CFixedPoolBase));
    writer.AddObject(storage, count * recordSize, alignof(std::max_align_t));
    writer.AddObject(flags, count, 1);
    writer.AddPointer(&storage);
    writer.AddPointer(&flags);
}

void CFixedPoolBase::ResetFreeSlots() {
    for (int32_t index = 1; index < capacity; ++index) {
        if (!IsUsed(index)) {
            // Slots in use keep their counters, and so their handles.
            flags[index] = kFreeBit;
        }
    }
}

void* CFixedPoolBase::Occupy(int32_t index, int counter) {
    flags[index] = static_cast<uint8_t>(counter & kCounterMask);
    ++numUsed;
    return std::memset(Slot(index), 0, recordSize);
}

int32_t CFixedPoolBase::IndexOf(const void* record) const {
    // An address below the storage wraps round to a huge offset.
    const uintptr_t offset = reinterpret_cast<uintptr_t>(record) - reinterpret_cast<uintptr_t>(storage);
    // The division rounds down, so an address inside a record also gives its slot.
    const size_t index = offset / recordSize;
    return index < static_cast<size_t>(capacity) ? static_cast<int32_t>(index) : -1;
}

int32_t CFixedPoolBase::HandleOf(const void* record) const {
    const int32_t index = IndexOf(record);
    // For a freed record the free bit enters the handle, which `RecordOf` then never matches, even
    // once the slot is reused.
    return index < 0 ? kNoHandle : (index << kCounterBits) | flags[index];
}

void* CFixedPoolBase::RecordOf(int32_t handle) const {
    const int32_t index = IndexOfHandle(handle);
    // `IsUsed` must come first: it rejects index -1, which handle -1 gives, before the flags are
    // read.
    return IsUsed(index) && flags[index] == static_cast<uint8_t>(handle) ? Slot(index) : nullptr;
}
