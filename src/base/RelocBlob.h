#pragma once

#include "base/MemoryManager.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

// A relocatable image is a graph of objects in one block, with offsets in place of pointers. Loading one is reading
// the block and fixing it up where it lies. Objects in an image are never constructed or destructed, so they hold plain
// data and raw pointers only. Images fit only the build that wrote them.

/// Starts every image. Offsets count from the start of the header.
struct RelocBlobHeader {
    uint32_t tag = 0;
    uint32_t version = 0;   ///< A second value of the writer's choice.
    uint32_t totalSize = 0; ///< Bytes, with the header.
    uint32_t keptSize = 0;  ///< The header and the main objects; the tables and the late objects follow.
    uint32_t pointerTableOffset = 0;
    uint32_t numPointers = 0;
    uint32_t fixupTableOffset = 0; ///< 0 when there are no fix-ups.
    uint16_t numClassFixups = 0;
    uint16_t numObjectFixups = 0;
};

static_assert(sizeof(RelocBlobHeader) == 32 && sizeof(void*) == 8, "The image format has 8-byte pointer slots");

/// A tag of up to four characters, the first one in the most significant byte used.
constexpr uint32_t RelocBlobTag(std::string_view characters) {
    uint32_t tag = 0;
    for (const char character : characters) {
        tag = (tag << 8) | static_cast<uint8_t>(character);
    }
    return tag;
}

/// What a loader insists on; a field left empty accepts anything.
struct RelocBlobId {
    std::optional<uint32_t> tag = std::nullopt;
    std::optional<uint32_t> version = std::nullopt;
};

/// A block of the memory manager that holds an image.
using RelocBlobPtr = std::unique_ptr<uint8_t[], base::BlockDeleter>;

// The loaders return the root object. They check the whole image before they write to it: a bad one is logged, left as
// it was and answered with null. The block must be as well aligned as the objects in it, and may be longer than the
// image.

void* RelocBlob_Fixup(std::span<uint8_t> image, const RelocBlobId& expected = {});

/// With `shrink`, `image` is first replaced by a block of the kept size, and pointers to late objects become null.
void* RelocBlob_Fixup(RelocBlobPtr& image, size_t size, bool shrink, const RelocBlobId& expected = {});

/// For an image whose header was read apart; `data` is what follows the header.
void* RelocBlob_FixupDetached(const RelocBlobHeader& header, std::span<uint8_t> data, const RelocBlobId& expected = {});

/// What is needed to bring an object of a polymorphic class back to life.
struct cClassPrototype {
    uint32_t classKey = 0;        ///< `HashOneAtATime` of the class name.
    const void* vtable = nullptr; ///< The first word of every object of exactly this class.
    size_t objectSize = 0;
};

/// The polymorphic classes that images may hold. Each registers itself from a static initialiser:
///
///     const cClassPrototype& kPrototype = cClassPrototypeRegistry::Register<CBuilding>("CBuilding");
class cClassPrototypeRegistry {
public:
    /// The prototype object is only looked at during the call.
    static const cClassPrototype& Register(std::string_view className, const void* prototype, size_t objectSize);

    template <typename T>
    static const cClassPrototype& Register(std::string_view className) {
        static_assert(std::is_polymorphic_v<T>);
        const T prototype{};
        return Register(className, &prototype, sizeof(T));
    }

    static const cClassPrototype* Find(uint32_t classKey);
};

/// Things outside any image, such as render callbacks, that images refer to by their order of registration.
class cRegisteredObjects {
public:
    /// Adding an object again changes nothing.
    static void Add(const void* object);

    template <typename Result, typename... Arguments>
    static void Add(Result (*function)(Arguments...)) {
        Add(reinterpret_cast<const void*>(function));
    }

    static std::span<const void* const> GetAll();
};
