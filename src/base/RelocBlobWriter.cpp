/*
 * Lays noted objects out as one image and emits it in windows. The `Add` methods only record
 * addresses, sizes and fields; `Write` then builds a `Layout`, which gives each object an offset,
 * translates the noted fields into offsets or keys, and renders the bytes on demand. Object
 * contents are read from live memory during rendering, with the translated slots laid over them,
 * so the originals stay untouched. The order in which objects were added decides the root and the
 * placement, and `FindRange` is the one way from an address to the object that holds it.
 */
#include "base/RelocBlobWriter.h"

#include "base/Log.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

namespace {

constexpr size_t kHeaderSize = sizeof(RelocBlobHeader);
constexpr size_t kSlotSize = sizeof(void*);
constexpr size_t kTableAlignment = 4;
constexpr size_t kStagingSize = 256 * 1024;

// Works for alignments that are not powers of two as well: 13 with alignment 4 gives 16 / 4 * 4 =
// 16. The alignment must not be 0, which `AddObject` ensures for objects.
size_t RoundUp(size_t value, size_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

// Subtracting as integers avoids pointer arithmetic across separate objects. `address` must not be
// below `start`, or the result wraps to a huge number.
size_t BytesBetween(const void* start, const void* address) {
    return reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(start);
}

const void* ReadSlot(const void* slot) {
    const void* value = nullptr;
    std::memcpy(&value, slot, kSlotSize);
    return value;
}

/// Copies those bytes of a piece of the image that fall into the window.
void CopyIntoWindow(std::span<uint8_t> window, size_t windowOffset, const void* piece, size_t offset, size_t size) {
    // For a window of 50 bytes at offset 100 and a piece of 20 bytes at offset 90, `first` is 100
    // and `end` 110: bytes 10 to 19 of the piece go to the start of the window. Without an overlap
    // `first` is not below `end`, and nothing is copied.
    const size_t first = std::max(offset, windowOffset);
    const size_t end = std::min(offset + size, windowOffset + window.size());
    if (first < end) {
        std::memcpy(&window[first - windowOffset], static_cast<const uint8_t*>(piece) + (first - offset), end - first);
    }
}

} // namespace

/// Where everything goes in the image, and what its slots hold there.
class cRelocBlobWriter::Layout {
public:
    explicit Layout(const cRelocBlobWriter& source) : writer(source) {}

    bool Make(uint32_t tag, uint32_t version) {
        header.tag = tag;
        header.version = version;
        // Placing comes first, since translation needs the offsets. The header fields are narrowed
        // on the way, but the size checks below reject the layout before a truncated value can be
        // emitted.
        PlaceEverything();
        constexpr size_t kMostFixups = std::numeric_limits<uint16_t>::max();
        if (end > std::numeric_limits<uint32_t>::max() || writer.classFixups.size() > kMostFixups ||
            writer.objectFixups.size() > kMostFixups) {
            LogError("Relocatable image with tag %08x not written: it is too large", tag);
            return false;
        }
        if (!TranslatePointers() || !TranslateFixups()) {
            LogError("Relocatable image with tag %08x not written: a pointer lies or leads outside its objects", tag);
            return false;
        }
        // Slots were listed in order of their live addresses, which differ between runs. Sorting
        // by offset gives the same table for the same layout; the patches carry their own slots
        // and need no order.
        std::sort(pointerTable.begin(), pointerTable.end());
        return true;
    }

    /// Fills `window` with the image's bytes from `offset` on.
    void Render(std::span<uint8_t> window, size_t offset) const {
        // Padding is never written otherwise, so the zeros keep leftovers of the previous window
        // out of the image.
        std::fill(window.begin(), window.end(), 0);
        CopyIntoWindow(window, offset, &header, 0, kHeaderSize);
        for (const auto& [address, range] : writer.ranges) {
            CopyIntoWindow(window, offset, address, offsets[range.order], range.size);
        }
        // Patches must follow the objects, whose copied bytes still hold live addresses in these
        // slots. They also supply the whole content of the fix-up table, which has no copy step of
        // its own.
        for (const Patch& patch : patches) {
            CopyIntoWindow(window, offset, &patch.value, patch.slot, kSlotSize);
        }
        CopyIntoWindow(window, offset, pointerTable.data(), header.pointerTableOffset,
                       pointerTable.size() * sizeof(uint32_t));
    }

    RelocBlobHeader header;

private:
    struct Patch {
        size_t slot = 0;
        uint64_t value = 0;
    };

    size_t Place(size_t size, size_t alignment) {
        const size_t offset = RoundUp(end, alignment);
        end = offset + size;
        return offset;
    }

    /// The well aligned objects go first, so that little is lost to padding. Within each of the three classes they
    /// keep the order in which they were added: unlike their addresses, that is the same in every run.
    void PlaceObjects(std::span<const Range* const> inOrder, bool late) {
        for (const size_t alignmentClass : {4, 2, 1}) {
            for (const Range* range : inOrder) {
                // All alignments from 4 up share one class, so a 16-byte aligned object may still
                // need padding after a 4-byte aligned one.
                const size_t ownClass = range->alignment >= 4 ? 4 : (range->alignment >= 2 ? 2 : 1);
                if (range->late == late && ownClass == alignmentClass) {
                    offsets[range->order] = Place(range->size, range->alignment);
                }
            }
        }
    }

    /// Those that stay pointers in the image: a null stand-in makes a plain null of its slots.
    size_t CountListedPointers() const {
        // The table's size must be known before the late objects can be placed behind it, so this
        // count has to agree with what `TranslatePointers` lists later. That relies on noted
        // fields staying non-null until the image is written.
        return static_cast<size_t>(std::ranges::count_if(writer.pointerSlots, [this](const void* slot) {
            const auto standIn = writer.standIns.find(ReadSlot(slot));
            return standIn == writer.standIns.end() || standIn->second != nullptr;
        }));
    }

    void PlaceEverything() {
        std::vector<const Range*> inOrder(writer.ranges.size());
        for (const auto& [address, range] : writer.ranges) {
            inOrder[range.order] = &range;
        }
        offsets.resize(inOrder.size());
        const std::span<const Range* const> afterRoot = std::span(inOrder).subspan(1);

        // The root always lands directly behind the header, where the loaders expect it, and its
        // `late` flag is not consulted.
        offsets.front() = Place(inOrder.front()->size, 1);
        PlaceObjects(afterRoot, false);
        // Placing nothing just rounds the end up: if the main objects end at 75, the kept size is
        // 76 and the first table starts there.
        header.keptSize = static_cast<uint32_t>(Place(0, kTableAlignment));

        const size_t numFixups = writer.classFixups.size() + writer.objectFixups.size();
        if (numFixups > 0) {
            header.fixupTableOffset = static_cast<uint32_t>(Place(numFixups * kSlotSize, kTableAlignment));
        }
        header.numClassFixups = static_cast<uint16_t>(writer.classFixups.size());
        header.numObjectFixups = static_cast<uint16_t>(writer.objectFixups.size());
        // Entries of the fix-up table are pointers too, so they are counted along with the
        // ordinary ones.
        header.numPointers = static_cast<uint32_t>(CountListedPointers() + numFixups);
        header.pointerTableOffset =
            static_cast<uint32_t>(Place(header.numPointers * sizeof(uint32_t), kTableAlignment));
        PlaceObjects(afterRoot, true);
        header.totalSize = static_cast<uint32_t>(end);
    }

    std::optional<size_t> OffsetOf(const void* address, size_t size) const {
        const auto found = writer.FindRange(address, size);
        if (found == writer.ranges.end()) {
            return std::nullopt;
        }
        return offsets[found->second.order] + BytesBetween(found->first, address);
    }

    void ListPointer(size_t slot, size_t target) {
        patches.push_back({slot, target});
        pointerTable.push_back(static_cast<uint32_t>(slot));
    }

    bool TranslatePointers() {
        for (const void* address : writer.pointerSlots) {
            const void* value = ReadSlot(address);
            const auto standIn = writer.standIns.find(value);
            if (standIn != writer.standIns.end()) {
                value = standIn->second;
            }
            const std::optional<size_t> slot = OffsetOf(address, kSlotSize);
            // A nulled slot is patched but not listed: the loader would take a listed 0 for an
            // offset and reject the image.
            if (slot && value == nullptr) {
                patches.push_back({*slot, 0});
                continue;
            }
            // Size 0 lets a pointer lead just past the end of an object.
            const std::optional<size_t> target = OffsetOf(value, 0);
            if (!slot || !target) {
                return false;
            }
            ListPointer(*slot, *target);
        }
        return true;
    }

    /// Each entry of the fix-up table is itself a pointer, to the slot that holds the key or index.
    bool TranslateFixups() {
        size_t entry = header.fixupTableOffset;
        // Classes before objects, as the loader tells the two kinds apart by position in the
        // table.
        for (const std::vector<Fixup>* fixups : {&writer.classFixups, &writer.objectFixups}) {
            for (const Fixup& fixup : *fixups) {
                const std::optional<size_t> slot = OffsetOf(fixup.slot, kSlotSize);
                const bool unregistered =
                    fixups == &writer.objectFixups && fixup.value >= cRegisteredObjects::GetAll().size();
                if (!slot || unregistered) {
                    return false;
                }
                // The key or index replaces the live pointer in the object, while the table entry
                // leads to that slot.
                patches.push_back({*slot, fixup.value});
                ListPointer(entry, *slot);
                entry += kSlotSize;
            }
        }
        return true;
    }

    const cRelocBlobWriter& writer;
    std::vector<size_t> offsets; ///< Of each object, by its order.
    std::vector<Patch> patches;
    std::vector<uint32_t> pointerTable;
    size_t end = kHeaderSize;
};

void cRelocBlobWriter::AddObject(const void* address, size_t size, size_t alignment, bool late) {
    // One that lies inside another is already in the image; a second copy would split the pointers to it.
    if (address == nullptr || size == 0 || FindRange(address, size) != ranges.end()) {
        return;
    }
    // The number of ranges before insertion becomes the order, so the first object gets 0. An
    // address already present keeps its first size, so a container must be added before a smaller
    // part that starts at the same address.
    if (ranges.try_emplace(address, Range{size, std::max<size_t>(alignment, 1), ranges.size(), late}).second) {
        runningSize += size;
    }
}

bool cRelocBlobWriter::ContainsAddress(const void* address) const {
    // Asking for one byte excludes the address just past an object.
    return FindRange(address, 1) != ranges.end();
}

void cRelocBlobWriter::AddPointer(const void* slot) {
    if (ReadSlot(slot) != nullptr) {
        // A set, so noting a field twice still lists it once.
        pointerSlots.insert(slot);
    }
}

void cRelocBlobWriter::AddVtableFixup(const void* slot, const cClassPrototype& prototype) {
    // An object of a derived class has another virtual table, so its slot is left for the
    // prototype that matches.
    if (ReadSlot(slot) == prototype.vtable) {
        classFixups.push_back({slot, prototype.classKey});
    }
}

void cRelocBlobWriter::AddRegisteredObjectRef(const void* slot) {
    const void* object = ReadSlot(slot);
    if (object != nullptr) {
        const std::span<const void* const> all = cRegisteredObjects::GetAll();
        // An object that was never registered gets an index equal to the count, which
        // `TranslateFixups` refuses, provided nothing is registered in between.
        objectFixups.push_back({slot, static_cast<uint32_t>(std::find(all.begin(), all.end(), object) - all.begin())});
    }
}

void cRelocBlobWriter::AddStandIn(const void* object, const void* standIn) {
    if (object != nullptr) {
        standIns.try_emplace(object, standIn);
    }
}

const void* cRelocBlobWriter::FindStandIn(const void* object) const {
    const auto found = standIns.find(object);
    return found != standIns.end() ? found->second : nullptr;
}

bool cRelocBlobWriter::Write(const Sink& sink, uint32_t tag, uint32_t version, bool keepInMemory,
                             RelocBlobHeader* headerOut) const {
    Layout layout(*this);
    // The check for emptiness must come first, because the layout takes the front object as root
    // without asking.
    if (ranges.empty() || !layout.Make(tag, version)) {
        return false;
    }
    size_t offset = 0;
    if (headerOut != nullptr) {
        *headerOut = layout.header;
        offset = kHeaderSize;
    }
    const size_t total = layout.header.totalSize;
    // An image of 600 KiB goes out as windows of 256, 256 and 88 KiB. Each window walks through
    // all objects and patches again, trading time for a small buffer.
    std::vector<uint8_t> staging(keepInMemory ? total : std::min(total, kStagingSize));
    while (offset < total) {
        const std::span<uint8_t> window(staging.data(), std::min(staging.size(), total - offset));
        layout.Render(window, offset);
        // Windows that the sink has already taken are not recalled when it refuses a later one.
        if (!sink(window)) {
            return false;
        }
        offset += window.size();
    }
    return true;
}

std::vector<uint8_t> cRelocBlobWriter::WriteToMemory(uint32_t tag, uint32_t version, RelocBlobHeader* headerOut) const {
    std::vector<uint8_t> image;
    const auto keep = [&image](std::span<const uint8_t> bytes) {
        // Assigning instead of appending is right only because `keepInMemory` is passed as true
        // below, which makes the sink run once with everything.
        image.assign(bytes.begin(), bytes.end());
        return true;
    };
    Write(keep, tag, version, true, headerOut);
    return image;
}

cRelocBlobWriter::Ranges::const_iterator cRelocBlobWriter::FindRange(const void* address, size_t size) const {
    // Steps back from the first start above `address` to the nearest one at or below it. For an
    // object at 1000 with 48 bytes, 8 bytes at 1040 fit (40 + 8 = 48), while 8 bytes at 1044 do
    // not; size 0 at 1048 still does.
    auto found = ranges.upper_bound(address);
    if (found == ranges.begin()) {
        return ranges.end();
    }
    --found;
    return BytesBetween(found->first, address) + size <= found->second.size ? found : ranges.end();
}
