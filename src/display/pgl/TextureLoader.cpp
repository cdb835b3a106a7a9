#include "display/pgl/TextureLoader.h"

#include "base/Log.h"
#include "base/ScopedValue.h"
#include "display/Texture.h"
#include "display/gl/Gles.h"
#include "display/pgl/Jobs.h"
#include "display/pgl/PvrFile.h"
#include "display/pgl/TextureManager.h"
#include "display/pgl/TextureUpload.h"
#include "platform/FileSystem.h"

#include <png.h>

#include <algorithm>
#include <array>

namespace {

constexpr const char* kMissingPvrPath = "Textures_PVR_LOD/DontShip/missing_texture.pvr";
constexpr const char* kMissingPngPath = "Textures_Shared/DontShip/missing_texture.png";
constexpr std::array<uint8_t, 4> kMagenta = {255, 0, 255, 255};

/// Pixels. A few bytes of PNG could otherwise ask for gigabytes.
constexpr uint32_t kMaxPngSide = 8192;

constexpr int32_t kStepSleepMs = 4;
constexpr int32_t kFlushStepSleepMs = 1;

// Read afresh for each use, since the setting may change while the worker runs. Zero or less stops
// the worker from claiming slots.
size_t SlotLimit() {
    return static_cast<size_t>(std::max(gPglBudgets.textureJobSlots.load(), 0));
}

bool IsCubeMap(const pglTextureRecord& record) {
    return record.target == GL_TEXTURE_CUBE_MAP;
}

/// A cube map's faces are numbered in front of the extension.
std::string FacePath(const pglTextureRecord& record, int32_t face) {
    if (!IsCubeMap(record)) {
        return record.path;
    }
    const std::string_view extension = record.kind == pglTextureKind::Pvr ? ".pvr" : ".png";
    // Face 2 of "sky.png" becomes "sky2.png". The min keeps the subtraction from wrapping when the
    // path is shorter than an extension.
    const size_t baseLength = record.path.size() - std::min(record.path.size(), extension.size());
    return record.path.substr(0, baseLength) + std::to_string(face) + std::string(extension);
}

/// False when the file does not open; one that does not arrive whole reads as empty.
bool ReadFile(std::string_view path, std::vector<uint8_t>& contents) {
    contents.clear();
    const FilePtr file = FileSystem_Open(path);
    if (file == nullptr) {
        return false;
    }
    const int64_t size = std::max<int64_t>(file->GetSize(), 0);
    contents.resize(static_cast<size_t>(size));
    if (size > 0 && file->Read(contents.data(), size) != size) {
        contents.clear();
    }
    return true;
}

/// Room for the next face behind the earlier ones; null when its size differs from theirs.
uint8_t* AppendFace(pglTextureJobSlot& slot, uint32_t width, uint32_t height) {
    pglTextureRecord& record = *slot.record;
    // The first face fixes the size for the record. Faces are packed at 4 bytes a pixel, so with
    // 2x2 faces the second starts at byte 16. The returned pointer holds until the next append,
    // which may move the buffer.
    const size_t start = slot.decoded.size();
    if (start == 0) {
        record.width = static_cast<uint16_t>(width);
        record.height = static_cast<uint16_t>(height);
        record.mipCount = 1;
        record.format = GL_RGBA;
    } else if (width != record.width || height != record.height) {
        return nullptr;
    }
    slot.decoded.resize(start + size_t{width} * height * 4);
    return &slot.decoded[start];
}

bool DecodePng(pglTextureJobSlot& slot) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const ScopeExit freeImage([&image] { png_image_free(&image); });
    // The side limit is tested before AppendFace allocates. The largest face still let through
    // takes 8192 * 8192 * 4 bytes, which is 256 MiB, and its sides fit the record's 16-bit fields.
    if (png_image_begin_read_from_memory(&image, slot.fileData.data(), slot.fileData.size()) == 0 ||
        std::max(image.width, image.height) > kMaxPngSide) {
        return false;
    }
    // Makes libpng convert whatever the file holds to four 8-bit channels, which the row stride
    // and AppendFace's size count on.
    image.format = PNG_FORMAT_RGBA;
    uint8_t* face = AppendFace(slot, image.width, image.height);
    return face != nullptr &&
           png_image_finish_read(&image, nullptr, face, static_cast<png_int_32>(image.width * 4), nullptr) != 0;
}

// A single pixel joins a cube map only if the faces before it are 1x1 as well; otherwise the whole
// texture fails.
bool AppendMagentaFace(pglTextureJobSlot& slot) {
    uint8_t* face = AppendFace(slot, 1, 1);
    if (face != nullptr) {
        std::copy(kMagenta.begin(), kMagenta.end(), face);
    }
    return face != nullptr;
}

/// A cube map takes all its faces from the surfaces of the file read last.
bool ParsePvr(pglTextureJobSlot& slot) {
    pglTextureRecord& record = *slot.record;
    const std::optional<PvrHeader> header = ParsePvrHeader(slot.fileData);
    // A cube file for a flat texture, or the reverse, counts as unsupported.
    if (!header || header->IsCubeMap() != IsCubeMap(record)) {
        return false;
    }
    record.width = static_cast<uint16_t>(header->width);
    record.height = static_cast<uint16_t>(header->height);
    // Holds an EFormat value here but GL_RGBA for decoded images, so the field has meaning only
    // together with the record's kind.
    record.format = static_cast<uint32_t>(
        EFormatFromPvrPixelType(static_cast<uint32_t>(header->GetPixelType()), header->HasAlpha()));
    record.mipCount = static_cast<uint16_t>(header->GetLevelCount() - 1);
    // Passes on the whole file, header included, without a copy. The buffer that comes back in
    // exchange is cleared by the next ReadFile.
    slot.decoded.swap(slot.fileData);
    return true;
}

bool LoadFace(pglTextureJobSlot& slot, int32_t face, bool fallbacks) {
    const bool isPvr = slot.record->kind == pglTextureKind::Pvr;
    const std::string path = FacePath(*slot.record, face);
    const bool opened = ReadFile(path, slot.fileData);
    // An empty file is named even by a synchronous load, whose missing files are lookups that may fail quietly; it
    // then counts as a file that gave nothing.
    if (opened && slot.fileData.empty()) {
        LogError("%s: the texture file is empty or cannot be read", path.c_str());
    }
    // The shared missing-texture file replaces only a file that did not open, not one that is
    // empty or damaged.
    if (!opened && fallbacks) {
        LogError("%s: texture not found", path.c_str());
        ReadFile(isPvr ? kMissingPvrPath : kMissingPngPath, slot.fileData);
    }
    // With fallbacks, a PNG face that yielded no bytes becomes one magenta pixel. PVR has no such
    // last resort, and without fallbacks a missing file fails with no message.
    if (slot.fileData.empty()) {
        return !isPvr && fallbacks && AppendMagentaFace(slot);
    }
    if (isPvr ? ParsePvr(slot) : DecodePng(slot)) {
        return true;
    }
    LogError("%s: damaged or unsupported texture file", path.c_str());
    return false;
}

// Failure leaves `decoded` empty but still ends in the Loaded states, so the slot travels on to
// Upload, which skips GL and frees it.
void Load(pglTextureJobSlot& slot, pglTextureRecord& record, bool fallbacks) {
    slot.record = &record;
    slot.decoded.clear();
    bool loaded = record.kind != pglTextureKind::Unknown;
    if (!loaded) {
        LogError("%s: not a PNG or PVR file", record.path.c_str());
    }
    const int32_t faceCount = IsCubeMap(record) ? Display::kCubeFaceCount : 1;
    for (int32_t face = 0; loaded && face < faceCount; ++face) {
        loaded = LoadFace(slot, face, fallbacks);
    }
    if (!loaded) {
        slot.decoded.clear();
    }
    // The record comes first: once the slot reads Loaded, the main thread may upload it and mark
    // the record Uploaded, which a later write here would undo.
    record.state = pglTextureState::Loaded;
    slot.state = pglSlotState::Loaded;
}

void Upload(pglTextureJobSlot& slot) {
    pglTextureRecord& record = *slot.record;
    if (!slot.decoded.empty()) {
        (record.kind == pglTextureKind::Pvr ? pglUploadPvrTexture : pglUploadRgbaTexture)(record, slot.decoded);
    }
    // From here the worker may claim the slot and point it at another record, so the line below
    // uses the reference fetched at the start.
    slot.state = pglSlotState::Free;
    record.state = pglTextureState::Uploaded;
}

} // namespace

bool pglTextureLoader::UploadOne() {
    pglTextureJobSlot* slot = TakeLoadedSlot();
    if (slot != nullptr) {
        Upload(*slot);
    }
    return slot != nullptr;
}

// Needs the thread that owns the context, because it uploads at once. The record's name decides
// the result, as a failed load skips the upload.
bool pglTextureLoader::LoadNow(pglTextureRecord& record) {
    Load(synchronousSlot, record, false);
    Upload(synchronousSlot);
    return record.name != 0;
}

bool pglTextureLoader::CanMakeProgress() {
    // In this order: a request that has just left the queue is in a slot claimed before.
    const bool hasRequests = pglTextureManager::Get()->PendingCount() > 0;
    const std::lock_guard lock(mutex);
    const size_t limit = SlotLimit();
    for (size_t i = 0; i < slots.size(); ++i) {
        const pglSlotState state = slots[i].state;
        // Loaded and Uploading slots do not count, since only the main thread can free them. With
        // a limit of 4 and four Loaded slots, the answer is false however many requests wait.
        if (state == pglSlotState::Claimed || (hasRequests && state == pglSlotState::Free && i < limit)) {
            return true;
        }
    }
    return hasRequests && slots.size() < limit;
}

// For a cube map this looks at the first face alone.
bool pglTextureLoader::FileExists(const pglTextureRecord& record) {
    return FileSystem_Open(FacePath(record, 0)) != nullptr;
}

void pglTextureLoader::OnThreadStart() {
    pglRegisterThread(pglThreadRole::TextureLoader);
}

// The slot is claimed before the request is taken, so a request never leaves the manager without a
// place to go. When nothing is pending the slot goes straight back. The pause follows every file,
// not just an idle pass.
int pglTextureLoader::Step() {
    if (pglTextureJobSlot* slot = ClaimSlot()) {
        if (pglTextureRecord* record = pglTextureManager::Get()->TakePending()) {
            Load(*slot, *record, true);
        } else {
            slot->state = pglSlotState::Free;
        }
    }
    pglSleepMs(pglIsFlushInProgress() ? kFlushStepSleepMs : kStepSleepMs);
    return 1;
}

pglTextureJobSlot* pglTextureLoader::ClaimSlot() {
    const std::lock_guard lock(mutex);
    const size_t limit = SlotLimit();
    for (size_t i = 0; i < std::min(limit, slots.size()); ++i) {
        if (slots[i].ChangeState(pglSlotState::Free, pglSlotState::Claimed)) {
            return &slots[i];
        }
    }
    // New slots are first used by the next Step. Others hold pointers to slots outside the lock,
    // so growing must not move the existing ones.
    while (slots.size() < limit) {
        slots.emplace_back();
    }
    return nullptr;
}

pglTextureJobSlot* pglTextureLoader::TakeLoadedSlot() {
    const std::lock_guard lock(mutex);
    // Searches beyond the current limit too, so files loaded before the limit was lowered are
    // still uploaded.
    for (pglTextureJobSlot& slot : slots) {
        if (slot.ChangeState(pglSlotState::Loaded, pglSlotState::Uploading)) {
            return &slot;
        }
    }
    return nullptr;
}
