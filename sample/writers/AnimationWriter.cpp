/*
 * Serialises animations as nested tagged blocks: MOVE holds an INFO block, then a NAME and a BODY
 * block for each animation, and the TRAK blocks in BODY hold the keys. Everything goes through
 * WriteBlock, which learns a block's size only once its body has run, so the writers nest as
 * lambdas over one shared ByteWriter. A bad name or key order throws midway, and the partial
 * buffer goes with the local writer.
 */
#include "sample/writers/AnimationWriter.h"

#include "base/ByteWriter.h"
#include "sample/writers/DataColumns.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/anim/Animation.h"

#include <algorithm>
#include <stdexcept>

namespace sample {
namespace {

constexpr size_t kTrackNameFieldSize = 28;

/// A tag, the size of what `writeBody` writes, and that, padded to four bytes.
template <typename Body>
void WriteBlock(ByteWriter& out, std::string_view tag, const Body& writeBody) {
    out.WriteText(tag);
    out.WriteU32(0);
    const size_t start = out.Size();
    writeBody();
    // Measured before Align, so the size leaves out this block's own padding but counts that of
    // the blocks inside it: a 5-byte body records 5 and takes up 8.
    out.PatchU32(start - sizeof(uint32_t), static_cast<uint32_t>(out.Size() - start));
    out.Align(4);
}

void WriteKeys(ByteWriter& out, const AnimationTrack& track) {
    for (const KeyFrame& key : track.keys) {
        // Files hold the conjugate.
        for (const float value : {-key.rotation.x, -key.rotation.y, -key.rotation.z, key.rotation.w}) {
            out.WriteF32(value);
        }
        if (track.translates) {
            out.WriteVector(key.translation);
        }
        out.WriteF32(key.time);
    }
}

void WriteTrack(ByteWriter& out, const AnimationTrack& track) {
    const auto isEarlier = [](const KeyFrame& a, const KeyFrame& b) { return a.time < b.time; };
    // Keys with equal times pass, since only a key earlier than its predecessor counts as out of
    // order.
    if (track.name.size() > kMaxAnimNameLength || !std::is_sorted(track.keys.begin(), track.keys.end(), isEarlier)) {
        throw std::invalid_argument("Track '" + track.name + "' has too long a name, or keys out of order");
    }
    WriteBlock(out, "INFO", [&] {
        out.WriteFixedString(track.name, kTrackNameFieldSize);
        out.WriteU32(static_cast<uint32_t>(track.keys.size()));
        out.WriteZeros(2 * sizeof(int32_t));
        // The INFO body is 40 bytes without a bone id and 44 with one, so its size shows whether
        // the id is there.
        if (track.boneId >= 0) {
            out.WriteI32(track.boneId);
        }
    });
    if (!track.keys.empty()) {
        // The tag has to agree with the branch in WriteKeys: a KRT0 key takes 32 bytes, a KR00 key
        // 20.
        WriteBlock(out, track.translates ? "KRT0" : "KR00", [&] { WriteKeys(out, track); });
    }
}

void WriteAnimation(ByteWriter& out, const Animation& animation) {
    WriteBlock(out, "NAME", [&] { out.WriteCString(CheckedWord(animation.name, kMaxAnimNameLength)); });
    WriteBlock(out, "BODY", [&] {
        WriteBlock(out, "INFO", [&] { out.WriteU32(static_cast<uint32_t>(animation.tracks.size())); });
        for (const AnimationTrack& track : animation.tracks) {
            WriteBlock(out, "TRAK", [&] { WriteTrack(out, track); });
        }
    });
}

} // namespace

Bytes WriteAnimationFile(const std::string& name, const std::vector<Animation>& animations) {
    ByteWriter out;
    WriteBlock(out, "MOVE", [&] {
        WriteBlock(out, "INFO", [&] {
            out.WriteU32(static_cast<uint32_t>(animations.size()));
            out.WriteCString(CheckedWord(name, CAnimFileRecord::kMaxNameLength));
        });
        for (const Animation& animation : animations) {
            WriteAnimation(out, animation);
        }
    });
    return out.Take();
}

} // namespace sample
