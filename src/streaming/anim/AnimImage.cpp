/*
 * Hands one animation file to a relocating writer, parents before children: RelocWrite_AnimFile
 * adds the record array, then RelocWrite_AnimationTracks adds each record's tracks and each
 * track's keys. Array sizes are worked out from the counts in the records.
 */
#include "streaming/anim/AnimImage.h"

#include "base/RelocBlobWriter.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/anim/Animation.h"

#include <algorithm>
#include <span>

namespace {

/// An array that the object owns goes in with it; an empty one becomes null.
template <typename T>
void AddOwnedArray(T* const& slot, size_t bytes, size_t alignment, cRelocBlobWriter& writer) {
    if (bytes == 0) {
        writer.AddStandIn(slot, nullptr);
    } else {
        writer.AddObject(slot, bytes, alignment);
    }
    writer.AddPointer(&slot);
}

// A negative count is taken as zero; cast straight to size_t it would become a huge size.
size_t CountOf(int16_t count) {
    return static_cast<size_t>(std::max<int16_t>(count, 0));
}

} // namespace

void RelocWrite_AnimationTracks(const CAnimation& animation, cRelocBlobWriter& writer) {
    const size_t numTracks = CountOf(animation.numTracks);
    AddOwnedArray(animation.tracks, sizeof(CAnimTrack) * numTracks, alignof(CAnimTrack), writer);
    for (const CAnimTrack& track : std::span(animation.tracks, animation.tracks != nullptr ? numTracks : 0)) {
        // KeySize is in 16-bit words per key: 10 keys of 5 words take 100 bytes.
        const size_t keyBytes = sizeof(uint16_t) * CountOf(track.numKeys) * static_cast<size_t>(track.KeySize());
        AddOwnedArray(track.keys, keyBytes, alignof(uint16_t), writer);
    }
}

const CAnimation* RelocWrite_AnimFile(const CAnimFileRecord& file, cRelocBlobWriter& writer) {
    const std::span<const CAnimation> animations = CAnimStore::GetAnimations(file);
    if (animations.empty()) {
        return nullptr;
    }
    // The records go in first, since the pointer slots added after them lie inside these records.
    writer.AddObject(animations.data(), animations.size_bytes(), alignof(CAnimation));
    for (const CAnimation& animation : animations) {
        RelocWrite_AnimationTracks(animation, writer);
    }
    return animations.data();
}
