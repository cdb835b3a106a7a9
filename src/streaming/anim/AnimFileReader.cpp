/*
 * Reads an animation file block by block from a stream and turns its float keys into the
 * half-float form used in memory. Take is the single place that reads the stream, and it refills
 * one shared buffer, so values must be copied out of a reader before the next call. The first
 * fault is remembered, later reads then yield nothing, and Read logs that fault once and drops the
 * whole result.
 */
#include "streaming/anim/AnimFileReader.h"

#include "base/ByteReader.h"
#include "base/Log.h"
#include "base/StringUtil.h"
#include "render/scene/SceneStream.h"
#include "streaming/anim/AnimStore.h"

#include <algorithm>
#include <limits>

namespace {

constexpr size_t kTagSize = 4;
constexpr size_t kBlockHeaderSize = 8;
constexpr size_t kMaxBlockSize = 256;
constexpr size_t kTrackNameFieldSize = 28;
constexpr size_t kNamedTrackInfoSize = 40;
constexpr size_t kNumberedTrackInfoSize = 44;
// Key counts are stored in an int16_t, so a larger count would not survive the cast in
// ReadTrackInfo.
constexpr int32_t kMaxCount = std::numeric_limits<int16_t>::max();

struct KeyFormat {
    std::string_view tag;
    size_t size;
    bool hasTranslation;
    bool hasScale;
};

// Sizes are in bytes of 4-byte floats: rotation 4, translation 3, scale 3 and time 1. The first
// format is thus 11 floats or 44 bytes, the second 8 or 32, the third 5 or 20.
constexpr KeyFormat kKeyFormats[] = {
    {"KRTS", 44, true, true},
    {"KRT0", 32, true, false},
    {"KR00", 20, false, false},
};

CQuat TruncateToHalves(const CQuat& q) {
    return {TruncateToHalf(q.x), TruncateToHalf(q.y), TruncateToHalf(q.z), TruncateToHalf(q.w)};
}

/// Converts a track's keys to their form in memory, and returns the time of the last.
float PackKeys(ByteReader in, const KeyFormat& format, AnimFileContents::Track& track) {
    const auto store = [&track](std::initializer_list<float> values) {
        for (const float value : values) {
            track.keys.push_back(FloatToHalf(value));
        }
    };
    CQuat lastRotation;
    float lastTime = 0.0f;
    for (int key = 0; key < track.header.numKeys; ++key) {
        // Braces evaluate from left to right, which keeps the four reads in file order.
        CQuat rotation = {in.ReadF32(), in.ReadF32(), in.ReadF32(), in.ReadF32()};
        const CVector translation = format.hasTranslation ? in.ReadVector() : CVector();
        if (format.hasScale) {
            // Scale is not kept, but must be read to reach the time behind it.
            in.ReadVector();
        }
        const float fileTime = in.ReadF32();
        // Playing only ever steps forward, so a time that falls is held.
        const bool held = TruncateToHalf(fileTime) < lastTime;
        // File times 0.5, 0.25 and 1 become 0.5, 0.5 and 1, stored as steps 0.5, 0 and 0.5.
        const float time = held ? lastTime : TruncateToHalf(fileTime);

        // The signs are matched on the values as they are kept, and the halves are made from the file's own values.
        rotation.Conjugate();
        // A quaternion and its negative are the same rotation. Flipping on a negative dot product
        // keeps neighbouring keys on the short way round.
        if (key > 0 && lastRotation.Dot(TruncateToHalves(rotation)) < 0.0f) {
            rotation = {-rotation.x, -rotation.y, -rotation.z, -rotation.w};
        }
        // The first key keeps the time that the file gives it.
        const uint16_t step = key == 0 && !held ? FloatToHalf(fileTime) : FloatToHalf(time - lastTime);
        store({rotation.x, rotation.y, rotation.z, rotation.w});
        // The step sits between rotation and translation, so a key takes 5 halves, or 8 with
        // translation.
        track.keys.push_back(step);
        if (format.hasTranslation) {
            store({translation.x, translation.y, translation.z});
        }
        // Summing the steps as stored makes the length include their rounding, so it can differ
        // slightly from the returned time.
        track.header.length += HalfToFloat(step);
        lastRotation = TruncateToHalves(rotation);
        lastTime = time;
    }
    return lastTime;
}

/// After the first fault every read gives zeros, so the loops end by themselves.
class AnimFileReader {
public:
    explicit AnimFileReader(SceneStream& source) : stream(source) {}

    std::optional<AnimFileContents> Read() {
        AnimFileContents file;
        // Skips the outer header; the block read next has a header of its own.
        Take(kBlockHeaderSize);
        ByteReader info = TakeBlock();
        const int32_t count = ReadCount(info, CAnimStore::kMaxAnimations);
        file.name = info.ReadFixedString(info.Remaining());
        for (int32_t i = 0; i < count && fault == nullptr; ++i) {
            ReadAnimation(file.animations.emplace_back());
        }
        if (fault != nullptr) {
            LogError("%s: bad animation file: %s", stream.GetName().c_str(), fault);
            return std::nullopt;
        }
        return file;
    }

private:
    ByteReader Fail(const char* reason) {
        if (fault == nullptr) {
            fault = reason;
        }
        return {};
    }

    /// The reader is good until the next call.
    ByteReader Take(size_t size) {
        // Checking what remains before the resize stops a bad size from causing a huge allocation.
        if (fault == nullptr && size <= stream.GetRemaining()) {
            buffer.resize(size);
            if (stream.Read(buffer) == size) {
                return ByteReader(buffer);
            }
        }
        return Fail("it ends too early");
    }

    ByteReader TakeBlock() {
        ByteReader header = Take(kBlockHeaderSize);
        header.Skip(kTagSize);
        // Blocks are padded to four bytes: a stated size of 5 takes 8. After a fault the size
        // reads as 0 and Take fails again, keeping the first reason.
        const size_t size = (size_t{header.ReadU32()} + 3) & ~size_t{3};
        return size <= kMaxBlockSize ? Take(size) : Fail("a block is too large");
    }

    int32_t ReadCount(ByteReader& block, int32_t limit) {
        const int32_t count = block.ReadI32();
        if (!block.Ok() || count < 0 || count > limit) {
            Fail("a count is missing or out of range");
            return 0;
        }
        return count;
    }

    void ReadAnimation(AnimFileContents::Animation& animation) {
        ByteReader name = TakeBlock();
        animation.name = name.ReadFixedString(name.Remaining());
        Take(kBlockHeaderSize);
        ByteReader info = TakeBlock();
        const int32_t count = ReadCount(info, kMaxCount);
        for (int32_t i = 0; i < count && fault == nullptr; ++i) {
            AnimFileContents::Track& track = animation.tracks.emplace_back();
            ReadTrackInfo(track.header);
            if (track.header.numKeys > 0) {
                // The animation lasts as long as its latest final key; tracks without keys add
                // nothing.
                animation.duration = std::max(animation.duration, ReadKeys(track));
            }
        }
    }

    void ReadTrackInfo(CAnimTrack& track) {
        Take(kBlockHeaderSize);
        ByteReader info = TakeBlock();
        if (info.Size() != kNamedTrackInfoSize && info.Size() != kNumberedTrackInfoSize) {
            Fail("a track's description has the wrong size");
            return;
        }
        CopyString(track.name, info.ReadFixedString(kTrackNameFieldSize));
        track.numKeys = static_cast<int16_t>(ReadCount(info, kMaxCount));
        // Jumps over the bytes between the key count and the optional bone id. The shorter
        // description ends here and so has no id.
        info.Seek(kNamedTrackInfoSize);
        const int32_t boneId = info.AtEnd() ? CAnimTrack::kNoBoneId : info.ReadI32();
        if (boneId != CAnimTrack::kNoBoneId) {
            track.boneId = static_cast<int16_t>(boneId);
            track.flags.Set(AnimTrackFlag::BoundById);
        }
    }

    float ReadKeys(AnimFileContents::Track& track) {
        // The tag is copied into a string because taking the keys below overwrites the buffer.
        const std::string tag = Take(kBlockHeaderSize).ReadFixedString(kTagSize);
        for (const KeyFormat& format : kKeyFormats) {
            if (format.tag == tag) {
                track.header.flags.Set(AnimTrackFlag::HasRotation);
                track.header.flags.Set(AnimTrackFlag::HasTranslation, format.hasTranslation);
                return PackKeys(Take(format.size * static_cast<size_t>(track.header.numKeys)), format, track);
            }
        }
        Fail("a track has keys of an unknown kind");
        return 0.0f;
    }

    SceneStream& stream;
    std::vector<uint8_t> buffer;
    const char* fault = nullptr;
};

} // namespace

std::optional<AnimFileContents> ReadAnimFile(SceneStream& stream) {
    return AnimFileReader(stream).Read();
}
