/*
 * Shares one texture object among the requests for the same file and delays the deletion of
 * released ones. A request looks among the live textures, then in the release queue, and starts a
 * load only when both fail. The load is done at once on the main thread or left on a pending list
 * for the loader. On release the record moves to the queue with its GL texture, so ownership
 * passes along and one holder at a time deletes it. The manager takes its texture lock before the
 * pending or queue lock. A separate table owns the textures loaded up front.
 */
#include "display/pgl/TextureManager.h"

#include "display/SceneConstants.h"
#include "display/Texture.h"
#include "display/gl/Gles.h"
#include "display/pgl/TextureLoader.h"
#include "display/pgl/TextureUpload.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// One opaque pixel: the 1 x 1 placeholder needs 1 * 1 * 4 = 4 bytes.
constexpr std::array<uint8_t, 4> kPlaceholderGrey = {136, 136, 136, 255};

// Searches anywhere in the text and respects case, so callers pass an extension alone:
// "png/rock.pvr" as a whole would count as PNG.
pglTextureKind KindOf(std::string_view text) {
    if (text.find("png") != std::string_view::npos) {
        return pglTextureKind::Png;
    }
    return text.find("pvr") != std::string_view::npos ? pglTextureKind::Pvr : pglTextureKind::Unknown;
}

/// From the last dot on, so that the name of a folder or file cannot pass for its kind.
std::string_view ExtensionOf(std::string_view path) {
    // Without a dot rfind gives npos, which min cuts to the length. "rock" then yields an empty
    // view, where substr(npos) would throw.
    return path.substr(std::min(path.rfind('.'), path.size()));
}

// Chooses no mipmap filter, because the level count is unknown until the file is read;
// pglUploadPvrTexture raises a linear filter later.
void SetSampler(pglTextureRecord& record, const Display::TextureSamplerDefaults& sampler) {
    record.minFilter = sampler.linear ? GL_LINEAR : GL_NEAREST;
    record.magFilter = record.minFilter;
    record.wrapS = sampler.wrapS ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    record.wrapT = sampler.wrapT ? GL_REPEAT : GL_CLAMP_TO_EDGE;
}

// The texture takes over the record as a raw pointer, which DeleteRecordOf or Release must take
// back. A null record is allowed. The caller sets the reference count.
Display::Texture* NewTexture(std::unique_ptr<pglTextureRecord> record) {
    auto* texture = new Display::Texture;
    texture->Construct({});
    texture->loaderJob = record.release();
    return texture;
}

void DeleteRecordOf(Display::Texture& texture) {
    // The exchange leaves null behind, so a second call finds nothing to delete.
    if (const std::unique_ptr<pglTextureRecord> record{texture.loaderJob.exchange(nullptr)}) {
        pglDeleteTexture(*record);
    }
}

/// The holders of a texture that outlives the manager may release it at any later time, or never. With a reference
/// of its own this list keeps the empty shell valid until the process ends.
void KeepUntilExit(Display::Texture* texture) {
    // The vector itself is never freed, so no static destructor runs for it at exit.
    static auto* const survivors = new std::vector<Display::Texture*>;
    // With one holder the count goes from 1 to 2, and that holder's release brings it to 1, not 0.
    ++texture->refCount;
    survivors->push_back(texture);
}

} // namespace

uint32_t pglHashPath(std::string_view path) {
    return Display::HashName(path);
}

const pglTextureRecord* pglGetPlaceholderTexture() {
    const pglTextureManager* manager = pglTextureManager::Get();
    return manager != nullptr ? &manager->GetPlaceholder() : nullptr;
}

pglTextureManager::pglTextureManager() {
    placeholder.target = GL_TEXTURE_2D;
    placeholder.width = 1;
    placeholder.height = 1;
    placeholder.mipCount = 1;
    placeholder.format = GL_RGBA;
    placeholder.internalFormat = GL_RGBA;
    SetSampler(placeholder, {.linear = false});
    pglUploadRgbaTexture(placeholder, kPlaceholderGrey);
    // The upload function sets only the GL name, so the state is set by hand.
    placeholder.state = pglTextureState::Uploaded;
}

pglTextureManager::~pglTextureManager() {
    // Holders may still point to these textures, so only their records and GL textures go; the
    // objects stay.
    for (const auto& [key, texture] : textures) {
        DeleteRecordOf(*texture);
        KeepUntilExit(texture);
    }
    pglDeleteTexture(placeholder);
}

Display::Texture* pglTextureManager::Request(std::string_view folder, std::string_view name, std::string_view extension,
                                             bool async, bool cube) {
    const std::string path = std::string(folder).append("/").append(name).append(extension);
    const uint32_t key = pglHashPath(path);

    // Held until the new texture is in the map; otherwise two threads asking for the same path
    // could both load it. The mutex is recursive, so a caller that already holds LockTextures may
    // come here.
    const auto lock = LockTextures();
    if (const auto found = textures.find(key); found != textures.end()) {
        ++found->second->refCount;
        return found->second;
    }
    // The record may still be waiting for its upload. Only its ownership moves, not its address,
    // so the loader's pointer to it stays valid.
    std::unique_ptr<pglTextureRecord> record = pglTextureReleaseQueue::Get()->Take(key);
    if (record == nullptr) {
        record = StartLoad(path, extension, async, cube);
    }
    // A failed load leaves no entry in the map, so the next request for the path tries again.
    if (record == nullptr) {
        return nullptr;
    }
    Display::Texture* texture = NewTexture(std::move(record));
    texture->refCount = 1;
    textures[key] = texture;
    return texture;
}

std::unique_ptr<pglTextureRecord> pglTextureManager::StartLoad(const std::string& path, std::string_view extension,
                                                               bool async, bool cube) {
    auto record = std::make_unique<pglTextureRecord>();
    record->target = cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    record->key = pglHashPath(path);
    record->kind = KindOf(extension);
    record->path = path;
    SetSampler(*record, Display::GetTextureSamplerDefaults());

    // Only this branch finishes the load before it returns, and its record never enters the
    // pending list.
    if (!async && pglIsThread(pglThreadRole::Main)) {
        return pglTextureLoader::Get()->LoadNow(*record) ? std::move(record) : nullptr;
    }
    if (!async && !pglTextureLoader::FileExists(*record)) {
        return nullptr;
    }
    const std::lock_guard lock(pendingMutex);
    // The list does not own the record. Its texture does, and after a release the queue, which
    // keeps it until it is uploaded.
    pending.push_back(record.get());
    return record;
}

bool pglTextureManager::Release(Display::Texture* texture) {
    const auto lock = LockTextures();
    const auto found = textures.find(texture->GetLoaderId());
    // The key alone is no proof: a texture of pglNamedTextureMap carries the key of the one it
    // stands in for. The pointer must match too.
    if (found == textures.end() || found->second != texture) {
        return false;
    }
    textures.erase(found);
    pglTextureReleaseQueue::Get()->Push(std::unique_ptr<pglTextureRecord>(texture->loaderJob.exchange(nullptr)));
    return true;
}

int32_t pglTextureManager::PendingCount() {
    const std::lock_guard lock(pendingMutex);
    return static_cast<int32_t>(pending.size());
}

pglTextureRecord* pglTextureManager::TakePending() {
    const std::lock_guard lock(pendingMutex);
    if (pending.empty()) {
        return nullptr;
    }
    pglTextureRecord* record = pending.front();
    pending.pop_front();
    return record;
}

pglTextureReleaseQueue::~pglTextureReleaseQueue() {
    for (const auto& [key, entry] : entries) {
        pglDeleteTexture(*entry.record);
    }
}

void pglTextureReleaseQueue::Push(std::unique_ptr<pglTextureRecord> record) {
    const std::lock_guard lock(mutex);
    // Copied before the move, which would leave the record pointer null.
    const uint32_t key = record->key;
    entries.emplace(key, Entry{std::move(record)});
}

std::unique_ptr<pglTextureRecord> pglTextureReleaseQueue::Take(uint32_t key) {
    const std::lock_guard lock(mutex);
    auto node = entries.extract(key);
    return node ? std::move(node.mapped().record) : nullptr;
}

void pglTextureReleaseQueue::CountDown() {
    const std::lock_guard lock(mutex);
    for (auto& [key, entry] : entries) {
        // Runs on below zero while a record waits for its upload. From a delay of 2, the second
        // call gives 0 and the entry is due.
        --entry.countdown;
    }
}

bool pglTextureReleaseQueue::ReleaseOne() {
    const std::lock_guard lock(mutex);
    // Until its upload the loader still holds a record.
    const auto due = std::find_if(entries.begin(), entries.end(), [](const auto& item) {
        return item.second.countdown < 1 && item.second.record->IsUploaded();
    });
    if (due == entries.end()) {
        return false;
    }
    pglDeleteTexture(*due->second.record);
    entries.erase(due);
    return true;
}

pglNamedTextureMap::~pglNamedTextureMap() {
    for (const auto& [key, texture] : textures) {
        DeleteRecordOf(*texture);
        Display::DestroyTexture(texture);
    }
}

void pglNamedTextureMap::Load(std::string_view path, std::string_view lookupName) {
    const uint32_t key = pglHashPath(lookupName);
    // The first texture loaded under a lookup name stays. Find takes the mutex itself, and that
    // mutex is not recursive, so Load must not hold it here.
    if (Find(key) != nullptr) {
        return;
    }
    auto record = std::make_unique<pglTextureRecord>();
    record->target = GL_TEXTURE_2D;
    record->key = key;
    record->kind = KindOf(ExtensionOf(path));
    record->path = path;
    SetSampler(*record, {});
    const bool loaded = pglTextureLoader::Get()->LoadNow(*record);

    const std::lock_guard lock(mutex);
    // A failed load is entered too, so Find returns a texture without a record and a later Load of
    // the same name does not try again.
    textures[key] = NewTexture(loaded ? std::move(record) : nullptr);
}

Display::Texture* pglNamedTextureMap::Find(uint32_t key) {
    const std::lock_guard lock(mutex);
    const auto found = textures.find(key);
    return found != textures.end() ? found->second : nullptr;
}
