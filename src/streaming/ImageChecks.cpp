/*
 * Walks the objects inside an image from the outside in and returns the first fault as fixed text,
 * or null when it finds none. An object's own bytes are tested against ImageBounds before its
 * fields are read, and its arrays before their elements, so the order of the tests keeps the
 * checks themselves inside the image. ImageBounds holds just two addresses and is handed down
 * unchanged through the calls.
 */
#include "streaming/ImageChecks.h"

#include "base/RelocBlob.h"
#include "streaming/anim/Animation.h"
#include "world/collision/CollisionAreaStore.h"
#include "world/collision/CollisionModel.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kEndOfList = CAreaModelRecord{}.modelIndex;

template <size_t N>
bool EndsInside(const char (&text)[N]) {
    // The search is limited to the field's N bytes: in a char[4], "abc" with its zero passes, and
    // four letters without one fail.
    return std::memchr(text, '\0', N) != nullptr;
}

template <typename T>
bool HoldsArray(const CCollisionArray<T>& array, const ImageBounds& image) {
    return image.Holds(array.data(), array.size());
}

bool TrianglesNameTheirVertices(const CCollisionModel& model) {
    const size_t numVertices = model.vertices.size();
    return std::ranges::all_of(model.triangles, [numVertices](const CCollisionTriangle& triangle) {
        // An index equal to the count already fails: with 3 vertices only 0 to 2 pass.
        return triangle.a < numVertices && triangle.b < numVertices && triangle.c < numVertices;
    });
}

bool GroupsNameTheirTriangles(const CCollisionModel& model) {
    const auto numTriangles = static_cast<int>(model.triangles.size());
    return std::ranges::all_of(model.groups, [numTriangles](const CCollisionTriangleGroup& group) {
        // Both ends are included, so a group from 0 to 9 needs 10 triangles. The middle test lets
        // the outer two bound both ends, and a model without triangles can have no group.
        return group.firstTriangle >= 0 && group.firstTriangle <= group.lastTriangle &&
               group.lastTriangle < numTriangles;
    });
}

} // namespace

const char* FindFaultInCollisionModel(const CCollisionModel* model, const ImageBounds& image) {
    if (!image.Holds(model)) {
        return "a collision model lies outside its image";
    }
    const bool arraysInside = HoldsArray(model->spheres, image) && HoldsArray(model->lines, image) &&
                              HoldsArray(model->boxes, image) && HoldsArray(model->groups, image) &&
                              HoldsArray(model->vertices, image) && HoldsArray(model->triangles, image);
    if (!arraysInside) {
        return "the primitives of a collision model run out of its image";
    }
    if (!TrianglesNameTheirVertices(*model) || !GroupsNameTheirTriangles(*model)) {
        return "a collision model's triangles name vertices or triangles that it does not have";
    }
    return nullptr;
}

namespace {

const char* FindFaultInTrack(const CAnimTrack& track, const ImageBounds& image) {
    // A negative count has to be refused first, since the cast to size_t below would turn -1 into
    // a huge number.
    if (track.numKeys < 0 || !EndsInside(track.name)) {
        return "an animation track has an impossible count or name";
    }
    const size_t numValues = static_cast<size_t>(track.numKeys) * static_cast<size_t>(track.KeySize());
    return image.Holds(track.keys, numValues) ? nullptr : "the keys of an animation track run out of its image";
}

const char* FindFaultInAnimation(const CAnimation& animation, const ImageBounds& image) {
    if (animation.numTracks < 0 || !EndsInside(animation.name)) {
        return "an animation has an impossible count or name";
    }
    const auto numTracks = static_cast<size_t>(animation.numTracks);
    // With no tracks any pointer passes, null included, and the loop below then reads nothing.
    if (!image.Holds(animation.tracks, numTracks)) {
        return "the tracks of an animation run out of its image";
    }
    for (const CAnimTrack& track : std::span(animation.tracks, numTracks)) {
        if (const char* fault = FindFaultInTrack(track, image)) {
            return fault;
        }
    }
    return nullptr;
}

} // namespace

ImageBounds::ImageBounds(std::span<const uint8_t> image) : start(reinterpret_cast<uintptr_t>(image.data())) {
    RelocBlobHeader header;
    const size_t headerBytes = std::min(image.size(), sizeof(header));
    std::memcpy(&header, image.data(), headerBytes);
    // The smaller of the header's size and the bytes at hand counts: a total of 4096 over 3000
    // bytes ends at 3000. An image shorter than its header ends where it starts, so no object fits
    // in it.
    end = start + (headerBytes == sizeof(header) ? std::min<size_t>(header.totalSize, image.size()) : 0);
}

bool ImageBounds::HoldsArray(const void* first, size_t count, size_t size, size_t alignment) const {
    if (count == 0) {
        return true;
    }
    const auto address = reinterpret_cast<uintptr_t>(first);
    // Dividing the room that is left avoids count * size, which could overflow: 40 bytes hold 3
    // objects of 12. The subtraction would wrap if address <= end were not tested before it.
    return address >= start && address <= end && address % alignment == 0 && count <= (end - address) / size;
}

bool ImageBounds::HoldsText(const char* text) const {
    const auto address = reinterpret_cast<uintptr_t>(text);
    return text == nullptr || (address >= start && address < end && std::memchr(text, '\0', end - address) != nullptr);
}

const char* FindFaultInAreaModels(const CAreaModelRecord* models, const ImageBounds& image) {
    for (const CAreaModelRecord* record = models;; ++record) {
        // The list has no count, so each record is tested before its marker is read; a list
        // without a marker stops at the image's end with a fault.
        if (!image.Holds(record)) {
            return "the list of collision models runs out of its image";
        }
        if (record->modelIndex == kEndOfList) {
            return nullptr;
        }
        if (record->model != nullptr) {
            if (const char* fault = FindFaultInCollisionModel(record->model, image)) {
                return fault;
            }
        }
    }
}

const char* FindFaultInAnimations(const CAnimation* animations, size_t count, const ImageBounds& image) {
    if (!image.Holds(animations, count)) {
        return "the animations run out of their image";
    }
    for (const CAnimation& animation : std::span(animations, count)) {
        if (const char* fault = FindFaultInAnimation(animation, image)) {
            return fault;
        }
    }
    return nullptr;
}
