/*
 * Turns the offsets in a loaded image into live pointers and hands back its root object. The
 * header is read first, then a `FixupPlan` checks the image while it collects the writes needed,
 * and only after that does `Apply` store pointers, virtual tables and registered objects. The plan
 * looks up keys in two process-wide lists, classes by the hash of their name and outside objects
 * by position, so both must be filled before an image is loaded. The entry points differ in
 * whether the header lies in front of the data and whether the block is cut down to its kept part.
 */
#include "base/RelocBlob.h"

#include "base/ByteReader.h"
#include "base/Hash.h"
#include "base/Log.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

namespace {

constexpr uint32_t kHeaderSize = sizeof(RelocBlobHeader);
constexpr uint32_t kSlotSize = sizeof(void*);

// Built on first use, so static initialisers in other source files can register in whatever order
// they run. A deque does not move its elements on `emplace_back`, which keeps the references from
// `Register` and the pointers from `Find` valid.
std::deque<cClassPrototype>& Prototypes() {
    static std::deque<cClassPrototype> prototypes;
    return prototypes;
}

// Images store positions in this list, so the order of registration must be the same when an image
// is written and when it is loaded.
std::vector<const void*>& RegisteredObjects() {
    static std::vector<const void*> objects;
    return objects;
}

/// Every write that fixes an image up, worked out and checked before the first one is made.
class FixupPlan {
public:
    FixupPlan(const RelocBlobHeader& imageHeader, std::span<const uint8_t> imageData)
        : header(imageHeader), data(imageData) {}

    bool Make(const RelocBlobId& expected) {
        // The header comes first because the later steps read the tables through the offsets and
        // counts checked here.
        const char* fault = CheckHeader(expected);
        if (fault == nullptr) {
            fault = PlanPointers();
        }
        if (fault == nullptr) {
            fault = PlanFixups();
        }
        if (fault != nullptr) {
            LogError("Relocatable image with tag %08x rejected: %s", header.tag, fault);
        }
        return fault == nullptr;
    }

    /// `destination` is the image's data, or a copy of it that reaches to the offset `end`.
    void Apply(uint8_t* destination, uint32_t end) const {
        const auto store = [&](uint32_t slot, const void* value) {
            // With a shrunken copy, slots in the tables and late objects lie past `end` and have
            // no memory to be written to.
            if (slot + kSlotSize <= end) {
                std::memcpy(destination + (slot - kHeaderSize), &value, kSlotSize);
            }
        };
        for (const Pointer& pointer : pointers) {
            // Say the kept size is 96 and the total 200. With `end` at 96, a target of 160 becomes
            // null and one of 64 becomes `destination` + 32. With `end` at 200 nothing is dropped,
            // so a pointer just past the last object, target 200, survives.
            const bool dropped = end < header.totalSize && pointer.target >= end;
            store(pointer.slot, dropped ? nullptr : destination + (pointer.target - kHeaderSize));
        }
        for (const Reference& reference : references) {
            store(reference.slot, reference.value);
        }
    }

private:
    struct Pointer {
        uint32_t slot = 0;
        uint32_t target = 0;
    };

    struct Reference {
        uint32_t slot = 0;
        const void* value = nullptr;
    };

    // The sum is taken in 64 bits, so a huge offset cannot wrap round and pass. A size of 0 admits
    // an offset equal to `totalSize`, which is where a pointer just past the last object leads.
    bool Holds(uint64_t offset, uint64_t size) const {
        return offset >= kHeaderSize && offset + size <= header.totalSize;
    }

    // Offsets count from the header but `data` starts behind it, hence the subtraction. The offset
    // must already have been checked to lie in the image.
    uint32_t WordAt(uint32_t offset) const { return ByteReader(data.subspan(offset - kHeaderSize)).ReadU32(); }
    uint32_t CountFixups() const { return uint32_t{header.numClassFixups} + header.numObjectFixups; }

    // Each step returns the fault that it finds, or null.

    const char* CheckHeader(const RelocBlobId& expected) const {
        if (expected.tag.value_or(header.tag) != header.tag ||
            expected.version.value_or(header.version) != header.version) {
            return "wrong tag or version";
        }
        if (header.totalSize > data.size() + kHeaderSize) {
            return "it is cut short";
        }
        // At least one byte of root object must follow the header, and the kept part cannot be
        // larger than the whole.
        if (header.keptSize <= kHeaderSize || header.keptSize > header.totalSize) {
            return "impossible sizes";
        }
        if (header.numPointers > 0 && !Holds(header.pointerTableOffset, header.numPointers * sizeof(uint32_t))) {
            return "the pointer table lies outside it";
        }
        if (CountFixups() > 0 && !Holds(header.fixupTableOffset, CountFixups() * kSlotSize)) {
            return "the fix-up table lies outside it";
        }
        return nullptr;
    }

    const char* PlanPointers() {
        pointers.reserve(header.numPointers);
        for (uint32_t i = 0; i < header.numPointers; ++i) {
            const uint32_t slot = WordAt(header.pointerTableOffset + i * sizeof(uint32_t));
            // The first test guards the second, which reads the slot. The offset is taken from the
            // first four of the slot's eight bytes; `Apply` later overwrites all eight.
            if (!Holds(slot, kSlotSize) || !Holds(WordAt(slot), 0)) {
                return "a pointer lies or leads outside it";
            }
            pointers.push_back({slot, WordAt(slot)});
        }
        return nullptr;
    }

    const char* PlanFixups() {
        for (uint32_t i = 0; i < CountFixups(); ++i) {
            // Table entries are eight-byte pointer slots themselves. They still hold offsets here,
            // because nothing is written until the whole plan is made.
            const uint32_t slot = WordAt(header.fixupTableOffset + i * kSlotSize);
            if (!Holds(slot, kSlotSize)) {
                return "a fix-up lies outside it";
            }
            const uint32_t key = WordAt(slot);
            // Class fix-ups come first in the table, so the position alone tells whether the slot
            // holds a class key or an index.
            if (i < header.numClassFixups) {
                const cClassPrototype* prototype = cClassPrototypeRegistry::Find(key);
                if (prototype == nullptr) {
                    return "it holds an unknown class";
                }
                references.push_back({slot, prototype->vtable});
            } else if (key < RegisteredObjects().size()) {
                references.push_back({slot, RegisteredObjects()[key]});
            } else {
                return "it refers to an unknown object";
            }
        }
        return nullptr;
    }

    RelocBlobHeader header;
    std::span<const uint8_t> data;
    std::vector<Pointer> pointers;
    std::vector<Reference> references; ///< Virtual tables and registered objects.
};

std::optional<RelocBlobHeader> ReadHeader(std::span<const uint8_t> image) {
    RelocBlobHeader header;
    if (!ByteReader(image).ReadBytes(&header, sizeof(header))) {
        LogError("Relocatable image rejected: it is shorter than its header");
        return std::nullopt;
    }
    return header;
}

} // namespace

void* RelocBlob_Fixup(std::span<uint8_t> image, const RelocBlobId& expected) {
    const std::optional<RelocBlobHeader> header = ReadHeader(image);
    return header ? RelocBlob_FixupDetached(*header, image.subspan(kHeaderSize), expected) : nullptr;
}

void* RelocBlob_Fixup(RelocBlobPtr& image, size_t size, bool shrink, const RelocBlobId& expected) {
    const std::span<uint8_t> bytes(image.get(), size);
    if (!shrink) {
        return RelocBlob_Fixup(bytes, expected);
    }
    const std::optional<RelocBlobHeader> header = ReadHeader(bytes);
    if (!header) {
        return nullptr;
    }
    FixupPlan plan(*header, bytes.subspan(kHeaderSize));
    if (!plan.Make(expected)) {
        return nullptr;
    }
    // Resizing may move the block, so it comes before any pointer is written.
    image.reset(
        static_cast<uint8_t*>(base::cMainMemoryManager::Instance().Reallocate(image.release(), header->keptSize)));
    // The plan's view of the old block is stale by now. `Apply` works only from its copy of the
    // header and the lists made earlier, and must not read `data`.
    plan.Apply(image.get() + kHeaderSize, header->keptSize);
    return image.get() + kHeaderSize;
}

void* RelocBlob_FixupDetached(const RelocBlobHeader& header, std::span<uint8_t> data, const RelocBlobId& expected) {
    FixupPlan plan(header, data);
    if (!plan.Make(expected)) {
        return nullptr;
    }
    plan.Apply(data.data(), header.totalSize);
    return data.data();
}

const cClassPrototype& cClassPrototypeRegistry::Register(std::string_view className, const void* prototype,
                                                         size_t objectSize) {
    cClassPrototype record{HashOneAtATime(className), nullptr, objectSize};
    // The one assumption about object layout: the virtual-table pointer comes first.
    std::memcpy(&record.vtable, prototype, sizeof(record.vtable));
    return Prototypes().emplace_back(record);
}

// If two registered classes share a key, the earlier one is found.
const cClassPrototype* cClassPrototypeRegistry::Find(uint32_t classKey) {
    for (const cClassPrototype& prototype : Prototypes()) {
        if (prototype.classKey == classKey) {
            return &prototype;
        }
    }
    return nullptr;
}

void cRegisteredObjects::Add(const void* object) {
    std::vector<const void*>& objects = RegisteredObjects();
    if (std::find(objects.begin(), objects.end(), object) == objects.end()) {
        objects.push_back(object);
    }
}

// This is a view of the live list: a later `Add` may move the storage and leave the span dangling.
std::span<const void* const> cRegisteredObjects::GetAll() {
    return RegisteredObjects();
}
