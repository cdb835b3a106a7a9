#pragma once

#include "base/RelocBlob.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string_view>
#include <vector>

class IFile;

/// Builds a relocatable image from live objects. It only notes their addresses, so they must stay where they are until
/// the image is written; writing does not change them.
class cRelocBlobWriter {
public:
    /// Takes the next bytes of the image; false stops the writing.
    using Sink = std::function<bool(std::span<const uint8_t>)>;

    static std::unique_ptr<cRelocBlobWriter> Create() { return std::make_unique<cRelocBlobWriter>(); }

    /// The first object added is the root. A late object lies behind the part that is kept after loading. Null and
    /// empty objects are ignored, and so are those that lie wholly inside one already added, such as a record in a
    /// pool's storage: pointers to them lead into that one.
    void AddObject(const void* address, size_t size, size_t alignment, bool late = false);

    /// Adds an object that exists only for the image, and keeps it alive as long as the writer.
    template <typename T>
    T* AddCopy(const T& value) {
        const auto copy = std::make_shared<T>(value);
        copies.push_back(copy);
        AddObject(copy.get(), sizeof(T), alignof(T));
        return copy.get();
    }

    /// The same for an array, followed in the image by `trailer` bytes of zeros, at most an element's worth. Null when
    /// that makes no bytes.
    template <typename T>
    T* AddArray(std::vector<T> values, size_t alignment, size_t trailer = 0) {
        const size_t size = values.size() * sizeof(T) + trailer;
        values.emplace_back();
        const auto copy = std::make_shared<std::vector<T>>(std::move(values));
        copies.push_back(copy);
        AddObject(copy->data(), size, alignment);
        return size > 0 ? copy->data() : nullptr;
    }

    bool ContainsAddress(const void* address) const;
    /// The sum of the sizes of the objects added.
    size_t GetRunningSize() const { return runningSize; }

    // Each of these takes the address of a field of an added object, and passes over a null one.
    /// A pointer to, into or just past another added object.
    void AddPointer(const void* slot);
    /// The start of a polymorphic object; passed over unless the object is of exactly the prototype's class.
    void AddVtableFixup(const void* slot, const cClassPrototype& prototype);
    /// A pointer to one of the `cRegisteredObjects`.
    void AddRegisteredObjectRef(const void* slot);

    /// In the image, every pointer to `object` leads to `standIn`, an added object that stores it in a plain form;
    /// a null stand-in makes such pointers null. The first stand-in of an object holds.
    void AddStandIn(const void* object, const void* standIn);
    /// The stand-in of `object`, or null.
    const void* FindStandIn(const void* object) const;

    /// Lays the image out and emits it: in one piece with `keepInMemory`, otherwise through a staging buffer. With
    /// `headerOut` the header goes there and not to the sink. False when there is no object, when the sink refuses, and
    /// (logged, with nothing emitted) when a noted field lies or leads outside the added objects.
    bool Write(const Sink& sink, uint32_t tag, uint32_t version = 0, bool keepInMemory = false,
               RelocBlobHeader* headerOut = nullptr) const;
    /// The image as a block; empty on failure.
    std::vector<uint8_t> WriteToMemory(uint32_t tag, uint32_t version = 0, RelocBlobHeader* headerOut = nullptr) const;

    // These two come with the platform layer.
    bool Write(IFile& file, uint32_t tag, uint32_t version = 0, bool keepInMemory = false,
               RelocBlobHeader* headerOut = nullptr) const;
    /// `path` is relative to the bundle.
    bool WriteFile(std::string_view path, uint32_t tag, uint32_t version = 0, bool keepInMemory = false) const;

private:
    class Layout;

    struct Range {
        size_t size = 0;
        size_t alignment = 1;
        size_t order = 0; ///< How many objects were added before this one.
        bool late = false;
    };

    struct Fixup {
        const void* slot = nullptr;
        uint32_t value = 0; ///< A class key, or an index among the registered objects.
    };

    using Ranges = std::map<const void*, Range>;

    /// The range that holds `size` bytes at `address`, or the end of `ranges`.
    Ranges::const_iterator FindRange(const void* address, size_t size) const;

    Ranges ranges; ///< By start address.
    std::set<const void*> pointerSlots;
    std::map<const void*, const void*> standIns; ///< By the object they stand for.
    std::vector<Fixup> classFixups;
    std::vector<Fixup> objectFixups;
    std::vector<std::shared_ptr<void>> copies;
    size_t runningSize = 0;
};
