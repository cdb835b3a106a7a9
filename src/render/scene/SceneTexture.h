#pragma once

#include "render/scene/SceneObject.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Display {
struct Texture;
}
class ByteWriter;
class SceneTexDict;

/// Whether an image file is read before the call returns or by the loader thread. The values are the lookup's flag.
enum class TextureLoadMode : uint8_t { Immediate = 0, Background = 1 };

/// A named, counted handle on a display texture, whose image is loaded on the first lookup.
class SceneTexture {
public:
    static constexpr size_t kMaxNameLength = 31; ///< Longer names are cut.

    /// A texture with one reference, no image and no dictionary.
    static SceneTexture* Create(std::string_view name = {}, std::string_view maskName = {});
    /// Drops one reference. Null is allowed.
    static void Destroy(SceneTexture* texture);

    /// Looks in the current dictionary and then in "generic", or in all dictionaries when none is current, ignoring
    /// case. A name found nowhere gets a new texture, or null when it has no image file.
    static SceneTexture* FindOrLoad(std::string_view name, TextureLoadMode mode);
    /// As FindOrLoad, but the caller always gets one reference, to be given back with Destroy.
    static SceneTexture* Find(std::string_view name, TextureLoadMode mode);

    SceneTexture(const SceneTexture&) = delete;
    SceneTexture& operator=(const SceneTexture&) = delete;

    void AddRef() { ++refCount; }
    /// Takes over the caller's reference on `image` and releases the previous image.
    void SetDisplayTexture(Display::Texture* image);
    /// What the image file is named after: the mask name when there is one, else the name.
    const std::string& GetFileStem() const { return maskName.empty() ? name : maskName; }
    /// The two names as fixed fields, the form in which relocatable images store a texture.
    void WriteImageRecord(ByteWriter& writer) const;

    std::string name;
    std::string maskName;
    int32_t refCount = 1;
    Display::Texture* displayTexture = nullptr; ///< Holds a reference; null until loaded.
    SceneTexDict* dictionary = nullptr;
    SceneTexture* nextInDictionary = nullptr;

private:
    SceneTexture() = default;
    ~SceneTexture() = default;
};

/// A set of textures. It holds their names only: every image is a file of its own.
class SceneTexDict {
public:
    static SceneTexDict* Create();
    /// Drops the dictionary's reference on each texture and frees it. Null is allowed.
    static void Destroy(SceneTexDict* dictionary);

    static SceneTexDict* GetCurrent();
    static void SetCurrent(SceneTexDict* dictionary);

    /// The dictionary as one record without pointers, the form in which relocatable images store it.
    std::vector<uint8_t> ToImageRecord() const;
    /// An ordinary dictionary copied from such a record; null when the record is cut short.
    static SceneTexDict* CreateFromImageRecord(std::span<const uint8_t> record);

    SceneTexDict(const SceneTexDict&) = delete;
    SceneTexDict& operator=(const SceneTexDict&) = delete;

    /// Makes `texture` the first, taking over the reference of the caller or of its previous dictionary.
    void AddTexture(SceneTexture* texture);
    /// Takes the texture out of its dictionary and releases its image. The dictionary's reference passes to the caller.
    static void RemoveTexture(SceneTexture* texture);
    /// Ignores case; neither loads the image nor adds a reference.
    SceneTexture* FindTexture(std::string_view textureName) const;

    /// The visitor may move or remove the texture it is given.
    template <typename Visitor>
    void ForAllTextures(Visitor&& visit) const {
        for (SceneTexture* current = firstTexture; current != nullptr;) {
            SceneTexture* following = current->nextInDictionary;
            if (!VisitSceneItem(visit, current)) {
                return;
            }
            current = following;
        }
    }

    std::string name; ///< The folder of its image files; may be empty.
    SceneTexture* firstTexture = nullptr;
    SceneTexDict* nextDictionary = nullptr; ///< The next older of all dictionaries.

private:
    SceneTexDict() = default;
    ~SceneTexDict() = default;
};

/// The dictionary's first texture, its image requested from the current slot's folder when it has none. Null for a
/// null or empty dictionary.
SceneTexture* FindDictionaryTextureWithPng(SceneTexDict* dictionary);
