#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

class cRelocBlobWriter;

/// The part of `CFixedPool` that does not depend on the record type.
///
/// A handle is the slot's index shifted left by 8, joined with a counter that rises each time the slot is handed out,
/// so it stops being valid when its record is freed. Slot 0 is never handed out: 0 and -1 both mean "nothing".
class CFixedPoolBase {
public:
    static constexpr int32_t kNoHandle = -1;

    CFixedPoolBase(int32_t capacity, size_t recordSize);
    /// Frees the storage. Records still in it are not destructed.
    ~CFixedPoolBase();

    CFixedPoolBase(const CFixedPoolBase&) = delete;
    CFixedPoolBase& operator=(const CFixedPoolBase&) = delete;

    /// Cleared memory for one record, or null when the pool is full.
    void* New();
    /// The same for a class's `operator new`. A kind that the pool's records were not sized for stops the process.
    void* New(size_t objectSize);
    /// Cleared memory in the slot that `handle` names, which makes the handle valid again. For restoring saved records.
    /// Null when there is no such slot or it is in use. Afterwards the search starts after the first free slot.
    void* NewAt(int32_t handle);
    /// Frees the record's slot without destructing it. Null and foreign pointers are ignored.
    void Delete(const void* record);

    /// Sets the reuse counters of the free slots back to zero. Old handles of those slots may become valid again.
    void ResetFreeSlots();

    int32_t GetCapacity() const { return capacity; }
    size_t GetRecordSize() const { return recordSize; }
    /// Records handed out; slot 0 is not one.
    int32_t CountUsed() const { return numUsed; }
    int32_t CountFree() const { return capacity - 1 - numUsed; }
    /// False for slot 0 and for an index outside the pool.
    bool IsUsed(int32_t index) const { return index > 0 && index < capacity && (flags[index] & kFreeBit) == 0; }

    /// Looks at the address only, so the record may have been freed.
    bool IsRecordInUse(const void* record) const { return IsUsed(IndexOf(record)); }

    static constexpr int32_t IndexOfHandle(int32_t handle) { return handle >> kCounterBits; }

    /// Adds this pool and its storage to an image. The records' own pointers are for the caller to add.
    void AddToImage(cRelocBlobWriter& writer);

protected:
    void* Slot(int32_t index) const { return storage + static_cast<size_t>(index) * recordSize; }
    int32_t IndexOf(const void* record) const;
    int32_t HandleOf(const void* record) const;
    void* RecordOf(int32_t handle) const;

private:
    static constexpr int kCounterBits = 8;
    static constexpr uint8_t kFreeBit = 0x80;
    static constexpr uint8_t kCounterMask = 0x7F;

    void* Occupy(int32_t index, int counter);

    uint8_t* storage = nullptr;
    uint8_t* flags = nullptr; ///< For each slot, the free bit and the reuse counter.
    size_t recordSize = 0;
    int32_t capacity = 0;
    int32_t searchHint = 1; ///< The search for a free slot starts after this one.
    int32_t numUsed = 0;
};

/// A fixed number of equal slots for `T` and the classes derived from it. A walk may create and delete records:
///
///     for (CPed* ped : pool.Descending()) { ... }
template <typename T>
class CFixedPool : public CFixedPoolBase {
public:
    class Iterator {
    public:
        Iterator(const CFixedPool& pool, int32_t index, int32_t step) : pool(&pool), index(index), step(step) {}

        T* operator*() const { return pool->GetAt(index); }
        bool operator==(const Iterator& other) const { return index == other.index; }
        Iterator& operator++() {
            do {
                index += step;
            } while (index > 0 && index < pool->GetCapacity() && !pool->IsUsed(index));
            return *this;
        }

    private:
        const CFixedPool* pool = nullptr;
        int32_t index = 0;
        int32_t step = 1;
    };

    struct DescendingWalk {
        const CFixedPool& pool;

        Iterator begin() const { return ++Iterator(pool, pool.GetCapacity(), -1); }
        Iterator end() const { return {pool, 0, -1}; }
    };

    /// `recordSize` is the size of the largest kind that lives in the pool.
    explicit CFixedPool(int32_t capacity, size_t recordSize = sizeof(T)) : CFixedPoolBase(capacity, recordSize) {}

    /// Constructs a record in a free slot; null when the pool is full. For types without an allocator of their own.
    template <typename... Arguments>
    T* Create(Arguments&&... arguments) {
        void* slot = New();
        return slot != nullptr ? ::new (slot) T(std::forward<Arguments>(arguments)...) : nullptr;
    }

    /// Destructs a record made by `Create` and frees its slot.
    void Destroy(T* record) {
        if (record != nullptr) {
            record->~T();
            Delete(record);
        }
    }

    /// The record in a slot; null when the slot is free, is slot 0 or lies outside the pool.
    T* GetAt(int32_t index) const { return IsUsed(index) ? static_cast<T*>(Slot(index)) : nullptr; }
    /// -1 for a pointer from elsewhere.
    int32_t GetIndex(const T* record) const { return IndexOf(record); }
    /// -1 for a pointer from elsewhere.
    int32_t GetHandle(const T* record) const { return HandleOf(record); }
    /// Null when the handle is not valid.
    T* GetFromHandle(int32_t handle) const { return static_cast<T*>(RecordOf(handle)); }

    /// The records in use, from slot 1 upwards.
    Iterator begin() const { return ++Iterator(*this, 0, 1); }
    Iterator end() const { return {*this, GetCapacity(), 1}; }
    /// The records in use, from the last slot down to 1.
    DescendingWalk Descending() const { return {*this}; }
};
