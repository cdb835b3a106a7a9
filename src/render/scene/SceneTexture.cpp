/*
 * Keeps reference-counted textures in dictionaries and loads their images when a lookup first
 * needs them. The dictionaries form one global list, newest first, and one may be current: a
 * lookup then tries that one and the generic one, and otherwise the whole list. The dictionary
 * that holds a texture also helps to choose the folder of its image. A dictionary owns one
 * reference on each of its textures. Image records carry names alone, so a restored dictionary
 * starts without images.
 */
#include "render/scene/SceneTexture.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/StringUtil.h"
#include "display/Texture.h"
#include "display/pgl/Thread.h"
#include "render/scene/IntrusiveList.h"
#include "streaming/TexDictionaryPool.h"
#include "streaming/TextureDatabase.h"

#include <algorithm>

namespace {

constexpr const char* kGenericName = "generic";
constexpr size_t kNameFieldSize = SceneTexture::kMaxNameLength + 1;

SceneTexDict* gCurrentDictionary = nullptr;
SceneTexDict* gNewestDictionary = nullptr;

std::string_view CutName(std::string_view name) {
    return name.substr(0, SceneTexture::kMaxNameLength);
}

SceneTexDict* GetGenericDictionary() {
    return CTexDictionaryPool::GetDictionary(CTexDictionaryPool::FindSlot(kGenericName));
}

SceneTexture* SearchDictionaries(std::string_view name) {
    if (gCurrentDictionary != nullptr) {
        if (SceneTexture* texture = gCurrentDictionary->FindTexture(name)) {
            return texture;
        }
        // The other dictionaries are not searched while one is current, even when the generic one
        // is missing.
        const SceneTexDict* generic = GetGenericDictionary();
        return generic != nullptr ? generic->FindTexture(name) : nullptr;
    }
    for (const SceneTexDict* each = gNewestDictionary; each != nullptr; each = each->nextDictionary) {
        if (SceneTexture* texture = each->FindTexture(name)) {
            return texture;
        }
    }
    return nullptr;
}

/// The dictionary name under which the texture database is asked for the image; null when there is none.
const char* ChooseFolder(const SceneTexture& texture) {
    if (texture.dictionary != nullptr && !texture.dictionary->name.empty()) {
        return texture.dictionary->name.c_str();
    }
    if (gCurrentDictionary == nullptr) {
        return kGenericName;
    }
    if (!gCurrentDictionary->name.empty()) {
        return gCurrentDictionary->name.c_str();
    }
    // Reached only when neither dictionary has a name. The search gives textures of the current
    // dictionary or the generic one, so any other holder must be generic. A texture in the current
    // dictionary, or in none, uses the pool's current name.
    const bool foundInGeneric = texture.dictionary != nullptr && texture.dictionary != gCurrentDictionary;
    return foundInGeneric ? kGenericName : CTexDictionaryPool::GetCurrentName();
}

/// False when there was a file to look for and it did not load.
bool LoadImage(SceneTexture& texture, TextureLoadMode mode) {
    // An image that is already there leaves no folder to search, so repeated lookups do not load
    // it again.
    const char* folder = texture.displayTexture == nullptr ? ChooseFolder(texture) : nullptr;
    if (folder == nullptr) {
        return true;
    }
    texture.SetDisplayTexture(TextureDb_BuildPath(folder, texture.GetFileStem() + ".png", mode));
    TextureDb_ApplyMetaData(texture.displayTexture, texture.name, texture.maskName);
    if (texture.displayTexture == nullptr) {
        return false;
    }
    TextureDb_TextureHook(texture);
    return true;
}

void ForgetBinding(const Display::Texture* image) {
    // The record of bound textures is changed on the GL thread only.
    if (image != nullptr && pglIsGLThread()) {
        Display::ForgetBoundTexture(image);
    }
}

void LeaveDictionary(SceneTexture* texture) {
    if (texture->dictionary != nullptr) {
        UnlinkFromList(texture->dictionary->firstTexture, texture, &SceneTexture::nextInDictionary);
        texture->dictionary = nullptr;
    }
}

} // namespace

SceneTexture* SceneTexture::Create(std::string_view name, std::string_view maskName) {
    auto* texture = new SceneTexture;
    texture->name = CutName(name);
    texture->maskName = CutName(maskName);
    return texture;
}

void SceneTexture::Destroy(SceneTexture* texture) {
    if (texture == nullptr) {
        return;
    }
    ForgetBinding(texture->displayTexture);
    if (--texture->refCount <= 0) {
        SceneTexDict::RemoveTexture(texture);
        delete texture;
    }
}

SceneTexture* SceneTexture::FindOrLoad(std::string_view name, TextureLoadMode mode) {
    if (SceneTexture* listed = SearchDictionaries(name)) {
        // The result is ignored: a listed texture is returned even without an image, and the next
        // lookup tries again. A loose one whose file does not load is destroyed instead.
        LoadImage(*listed, mode);
        return listed;
    }
    SceneTexture* loose = Create(name, name);
    if (!LoadImage(*loose, mode)) {
        Destroy(loose);
        return nullptr;
    }
    return loose;
}

SceneTexture* SceneTexture::Find(std::string_view name, TextureLoadMode mode) {
    SceneTexture* texture = FindOrLoad(name, mode);
    // The first reference of a texture outside any dictionary has no other holder: it is the caller's.
    if (texture != nullptr && texture->dictionary != nullptr) {
        texture->AddRef();
    }
    return texture;
}

void SceneTexture::SetDisplayTexture(Display::Texture* image) {
    // Forgotten before the release, while the pointer still names a live image. The new image is
    // taken over without adding a reference.
    ForgetBinding(displayTexture);
    Display::ReleaseTexture(displayTexture);
    displayTexture = image;
}

void SceneTexture::WriteImageRecord(ByteWriter& writer) const {
    writer.WriteFixedString(name, kNameFieldSize);
    writer.WriteFixedString(maskName, kNameFieldSize);
}

SceneTexDict* SceneTexDict::Create() {
    auto* dictionary = new SceneTexDict;
    dictionary->nextDictionary = gNewestDictionary;
    gNewestDictionary = dictionary;
    return dictionary;
}

void SceneTexDict::Destroy(SceneTexDict* dictionary) {
    if (dictionary == nullptr) {
        return;
    }
    dictionary->ForAllTextures([](SceneTexture* texture) {
        // Unlinked first, because a texture with other holders outlives the dictionary and must
        // not keep a pointer to it.
        LeaveDictionary(texture);
        SceneTexture::Destroy(texture);
    });
    UnlinkFromList(gNewestDictionary, dictionary, &SceneTexDict::nextDictionary);
    if (gCurrentDictionary == dictionary) {
        gCurrentDictionary = nullptr;
    }
    CTexDictionaryPool::ForgetSavedDictionary(dictionary);
    delete dictionary;
}

SceneTexDict* SceneTexDict::GetCurrent() {
    return gCurrentDictionary;
}

void SceneTexDict::SetCurrent(SceneTexDict* dictionary) {
    gCurrentDictionary = dictionary;
}

std::vector<uint8_t> SceneTexDict::ToImageRecord() const {
    std::vector<const SceneTexture*> textures;
    ForAllTextures([&](const SceneTexture* texture) { textures.push_back(texture); });
    // Oldest first, so that adding them in turn gives the same list.
    std::reverse(textures.begin(), textures.end());

    // The layout is the dictionary's name, a 32-bit count, then two name fields for each texture.
    // A list of C, B, A is written as A, B, C.
    ByteWriter writer;
    writer.WriteFixedString(CutName(name), kNameFieldSize);
    writer.WriteU32(static_cast<uint32_t>(textures.size()));
    for (const SceneTexture* texture : textures) {
        texture->WriteImageRecord(writer);
    }
    return writer.Take();
}

SceneTexDict* SceneTexDict::CreateFromImageRecord(std::span<const uint8_t> record) {
    ByteReader reader(record);
    const std::string dictionaryName = reader.ReadFixedString(kNameFieldSize);
    const uint32_t count = reader.ReadU32();
    // Tested before anything is created, so a count larger than the record can hold leaves no
    // half-built dictionary.
    if (!reader.CanRead(count, 2 * kNameFieldSize)) {
        return nullptr;
    }
    SceneTexDict* dictionary = Create();
    dictionary->name = dictionaryName;
    for (uint32_t i = 0; i < count; ++i) {
        // Read into a variable first: as two arguments of one call, the name and the mask name
        // could be read in either order.
        const std::string textureName = reader.ReadFixedString(kNameFieldSize);
        dictionary->AddTexture(SceneTexture::Create(textureName, reader.ReadFixedString(kNameFieldSize)));
    }
    return dictionary;
}

void SceneTexDict::AddTexture(SceneTexture* texture) {
    // A texture has a single link, so it must leave its old list first. It then goes to the front,
    // where it hides an older texture of the same name. The caller's reference passes to the
    // dictionary.
    LeaveDictionary(texture);
    texture->dictionary = this;
    texture->nextInDictionary = firstTexture;
    firstTexture = texture;
}

void SceneTexDict::RemoveTexture(SceneTexture* texture) {
    // The reference count is untouched, so the texture itself lives on without an image until it
    // is destroyed.
    LeaveDictionary(texture);
    texture->SetDisplayTexture(nullptr);
}

SceneTexture* SceneTexDict::FindTexture(std::string_view textureName) const {
    for (SceneTexture* texture = firstTexture; texture != nullptr; texture = texture->nextInDictionary) {
        // The name asked for is cut as the stored names were, so an overlong one still matches.
        if (EqualsIgnoreCase(texture->name, CutName(textureName))) {
            return texture;
        }
    }
    return nullptr;
}

// Gives the texture added last, or null for an empty or null dictionary, and tries to load a
// missing image. The folder is the pool's current name, not the dictionary's own. The texture is
// returned even when no image loads, and no reference is added for the caller.
SceneTexture* FindDictionaryTextureWithPng(SceneTexDict* dictionary) {
    SceneTexture* texture = dictionary != nullptr ? dictionary->firstTexture : nullptr;
    const char* folder = CTexDictionaryPool::GetCurrentName();
    if (texture != nullptr && texture->displayTexture == nullptr && folder != nullptr) {
        texture->SetDisplayTexture(TextureDb_BuildPath(folder, texture->name + ".png", TextureLoadMode::Background));
        if (texture->displayTexture != nullptr) {
            TextureDb_TextureHook(*texture);
        }
    }
    return texture;
}
