#pragma once

// What the streamer checks in an image before it takes the objects over. The fix-up only sees that each pointer leads
// into the image; these see that the objects and arrays behind the pointers lie whole inside it and that their counts
// and indices agree, so a damaged image is refused instead of being read past its end.

#include <cstddef>
#include <cstdint>
#include <span>

class CCollisionModel;
struct CAnimation;
struct CAreaModelRecord;

/// The bytes of one fixed-up image.
class ImageBounds {
public:
    explicit ImageBounds(std::span<const uint8_t> image);

    /// Whether `count` objects of `size` bytes and `alignment` start at `first` and end inside the image. No objects
    /// at all fit anywhere, a null pointer included.
    bool HoldsArray(const void* first, size_t count, size_t size, size_t alignment) const;

    template <typename T>
    bool Holds(const T* first, size_t count = 1) const {
        return HoldsArray(first, count, sizeof(T), alignof(T));
    }

    /// Bytes.
    size_t Size() const { return end - start; }

    /// Whether the text starts inside the image and ends there; null counts as no text and passes.
    bool HoldsText(const char* text) const;

private:
    uintptr_t start = 0;
    uintptr_t end = 0; ///< One past the last byte that the image's header counts.
};

/// A collision model with its arrays, triangles that name vertices of their own model and groups that name its
/// triangles. Null when it is sound, else the fault.
const char* FindFaultInCollisionModel(const CCollisionModel* model, const ImageBounds& image);

/// An area's list of collision models, up to and with its end marker: each model with its arrays, triangles that name
/// vertices of their own model and groups that name its triangles. Null when the list is sound, else the fault.
const char* FindFaultInAreaModels(const CAreaModelRecord* models, const ImageBounds& image);

/// A file's animations, each with its tracks and keys and with names that end inside their fields. Null when they are
/// sound, else the fault.
const char* FindFaultInAnimations(const CAnimation* animations, size_t count, const ImageBounds& image);
