#pragma once

#include "display/pgl/Instance.h"
#include "display/pgl/Jobs.h"
#include "display/pgl/TextureRecord.h"
#include "display/pgl/Thread.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>

namespace Display {
struct Texture;
}

/// Shares file textures by path. Requests and releases may come from any thread.
class pglTextureManager : public pglInstance<pglTextureManager> {
public:
    pglTextureManager();
    ~pglTextureManager();

    /// A new reference to the texture of folder + "/" + name + extension (".png" or ".pvr"). With `async` it shows
    /// the placeholder until it is uploaded; without, it is loaded now, and a failed load gives null. Away from the
    /// main thread, which alone can upload, `async` clear only means that a missing file gives null.
    Display::Texture* Request(std::string_view folder, std::string_view name, std::string_view extension, bool async,
                              bool cube);

    /// Detaches the record from a texture that has lost its last reference. False when the texture is not shared here.
    bool Release(Display::Texture* texture);

    /// Held from the test of a reference count to Release, so that no request revives the texture in between.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> LockTextures() { return std::unique_lock(texturesMutex); }

    int32_t PendingCount();
    /// The oldest request that waits for the loader, or null.
    pglTextureRecord* TakePending();

    const pglTextureRecord& GetPlaceholder() const { return placeholder; }

private:
    std::unique_ptr<pglTextureRecord> StartLoad(const std::string& path, std::string_view extension, bool async,
                                                bool cube);

    std::recursive_mutex texturesMutex;
    std::map<uint32_t, Display::Texture*> textures; ///< Each owns its record until it is released.
    pglMutex pendingMutex;
    std::deque<pglTextureRecord*> pending;
    pglTextureRecord placeholder;
};

/// Keeps released textures for two frames, during which a new request takes them back.
class pglTextureReleaseQueue : public pglInstance<pglTextureReleaseQueue> {
public:
    ~pglTextureReleaseQueue();

    void Push(std::unique_ptr<pglTextureRecord> record);
    std::unique_ptr<pglTextureRecord> Take(uint32_t key);
    void CountDown();
    bool ReleaseOne();

private:
    struct Entry {
        std::unique_ptr<pglTextureRecord> record;
        int32_t countdown = kReleaseDelayFrames;
    };

    pglMutex mutex;
    std::multimap<uint32_t, Entry> entries;
};

/// Textures loaded up front and found under another name: the low-detail stand-ins of world textures. The map owns
/// them; they are not reference-counted.
class pglNamedTextureMap : public pglInstance<pglNamedTextureMap> {
public:
    ~pglNamedTextureMap();

    /// Main thread. A file that does not load leaves a texture without a loader record.
    void Load(std::string_view path, std::string_view lookupName);
    /// By pglHashPath of the lookup name, which is the loader id of the texture with that path.
    Display::Texture* Find(uint32_t key);

    std::atomic<bool> enabled = true;

private:
    pglMutex mutex;
    std::map<uint32_t, Display::Texture*> textures;
};
