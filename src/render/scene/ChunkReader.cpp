/*
 * Builds materials, textures and texture dictionaries from the nested chunks of a SceneStream.
 * Each reader finds its chunk and then takes the structs, names and extension inside it in file
 * order, since the stream's position is shared by all of them. A failure travels up as null or
 * false, while the first fault noted stays in the reader for LogFault. Pixels in the stream are
 * not used; textures are found or created by name.
 */
#include "render/scene/ChunkReader.h"

#include "base/Log.h"
#include "display/Texture.h"
#include "render/scene/SceneMaterial.h"
#include "render/scene/SceneTexture.h"
#include "streaming/TextureDatabase.h"

#include <algorithm>

namespace {

constexpr size_t kMaterialStructSize = 28;
constexpr size_t kMaterialUsedSize = 16; ///< The lighting coefficients after these are not read.
constexpr size_t kTextureStructSize = 4;
constexpr size_t kMaxDictionaryStructSize = 8;
constexpr size_t kNativeStructSize = 8;
constexpr size_t kNativeRasterStructSize = 20;

// The sampler defaults are global, so the caller's are saved and put back around the search. In
// between, wrapping and linear filtering are on for a texture that gets loaded.
SceneTexture* FindRepeatingTexture(const std::string& name) {
    const Display::TextureSamplerDefaults saved = Display::GetTextureSamplerDefaults();
    Display::SetTextureSamplerDefaults(true, true, true);
    SceneTexture* texture = SceneTexture::Find(name, TextureLoadMode::Background);
    Display::SetTextureSamplerDefaults(saved.wrapS, saved.wrapT, saved.linear);
    return texture;
}

} // namespace

// Only the first call counts. The innermost reader fails first, so its precise description
// survives the broader ones its callers add on the way out. Returning false lets a bool reader end
// with `return Fail(...)`.
bool ChunkReader::Fail(const char* description) {
    if (fault == nullptr) {
        fault = description;
        faultPosition = stream.Tell();
    }
    return false;
}

void ChunkReader::LogFault(const char* what) const {
    // The position is where the stream stood after the failing read, hence "before byte". A reader
    // can also give up without calling Fail, and then the fault is still null.
    LogError("%s: bad %s before byte %zu: %s", stream.GetName().c_str(), what, faultPosition,
             fault != nullptr ? fault : "unreadable");
}

std::optional<SceneChunkHeader> ChunkReader::FindChunk(SceneChunkType type) {
    const std::optional<SceneChunkHeader> header = stream.FindChunk(type);
    if (!header) {
        Fail("a chunk is missing, too old or cut short");
    }
    return header;
}

std::optional<SceneChunkHeader> ChunkReader::FindKnownChunk(SceneChunkType type) {
    const std::optional<SceneChunkHeader> header = FindChunk(type);
    if (header && header->GetVersion() > kSceneNewestVersion) {
        Fail("a chunk is too new");
        return std::nullopt;
    }
    return header;
}

ByteReader ChunkReader::ReadStruct(size_t minSize, size_t maxSize) {
    const std::optional<SceneChunkHeader> header = FindChunk(SceneChunkType::Struct);
    // The payload is taken even when its size is wrong, and a missing header gives an empty one.
    // Either way the reader is marked as failed, so callers can read their fields first and test
    // Ok once.
    ByteReader payload = stream.ReadBlock(header ? header->size : 0);
    if (!header || header->size < minSize || header->size > maxSize) {
        Fail("a struct has the wrong size");
        payload.Fail();
    }
    return payload;
}

void ChunkReader::SkipTo(size_t end) {
    stream.Seek(std::max(end, stream.Tell()));
}

std::optional<std::string> ChunkReader::ReadName() {
    const std::optional<SceneChunkHeader> header = FindChunk(SceneChunkType::String);
    // The extra byte leaves room for a terminator. When the chunk itself is missing, FindChunk has
    // already noted that, and the Fail below changes nothing.
    if (!header || header->size > SceneTexture::kMaxNameLength + 1) {
        Fail("a name is too long");
        return std::nullopt;
    }
    return stream.ReadBlock(header->size).ReadFixedString(header->size);
}

bool ChunkReader::ReadMaterialList(SceneMaterialList& list) {
    if (!FindChunk(SceneChunkType::MaterialList)) {
        return false;
    }
    // All indices are taken out of the stream at once, which leaves it at the first of the
    // materials that follow. New, new, 0 reads two materials and makes a list of three, the last
    // sharing the first.
    ByteReader indices = ReadStruct(sizeof(int32_t), SIZE_MAX);
    const size_t count = indices.ReadU32();
    // The count has to match the bytes exactly: a count of 3 needs a struct of 16 bytes, 4 for the
    // count and 12 for the indices. The loop can then run to the end of the payload.
    if (!indices.Ok() || indices.Remaining() != count * sizeof(int32_t)) {
        return Fail("the material count does not fit its list");
    }
    while (!indices.AtEnd()) {
        const int32_t index = indices.ReadI32();
        if (index == kNewMaterialIndex) {
            const SceneRef<SceneMaterial> material = ReadMaterial();
            if (!material) {
                return false;
            }
            // Appended at once, because a later index may refer back to it. An index can only name
            // an entry that is already in the list.
            list.Append(material.get());
        } else if (index >= 0 && static_cast<size_t>(index) < list.size()) {
            list.Append(list[static_cast<size_t>(index)]);
        } else {
            return Fail("a material index is out of range");
        }
    }
    return true;
}

SceneRef<SceneMaterial> ChunkReader::ReadMaterial() {
    if (!FindKnownChunk(SceneChunkType::Material)) {
        return nullptr;
    }
    const std::optional<SceneChunkHeader> header = FindKnownChunk(SceneChunkType::Struct);
    if (!header || header->size < kMaterialUsedSize || header->size > kMaterialStructSize) {
        Fail("a material has the wrong size");
        return nullptr;
    }
    ByteReader fields = stream.ReadBlock(header->size);
    SceneRef<SceneMaterial> material(SceneMaterial::Create());
    // Of the 16 bytes used, 0 to 3 are skipped, 4 to 7 are the colour, 8 to 11 are skipped and 12
    // to 15 tell whether a texture chunk follows.
    fields.Skip(sizeof(uint32_t));
    // The braces matter: they guarantee that the four reads happen from left to right, which the
    // arguments of a plain call would not.
    material->SetColour({fields.ReadU8(), fields.ReadU8(), fields.ReadU8(), fields.ReadU8()});
    fields.Skip(sizeof(uint32_t));
    if (fields.ReadI32() != 0) {
        material->texture = ReadTexture().release();
        if (material->texture == nullptr) {
            return nullptr;
        }
    }

    const std::optional<SceneChunkHeader> extension = FindChunk(SceneChunkType::Extension);
    if (!extension) {
        return nullptr;
    }
    // Worked out before anything inside is read. Only the first chunk of the extension is looked
    // at, and its effects may be left half read, so SkipTo needs this to reach the next material.
    const size_t end = stream.Tell() + extension->size;
    // An empty extension has no chunk header; reading one would eat into whatever comes next.
    if (extension->size != 0) {
        const std::optional<SceneChunkHeader> first = stream.ReadChunkHeader();
        if (!first || (first->type == SceneChunkType::MaterialEffects && !ReadMaterialEffects(*material))) {
            Fail("a material's effects are cut short");
            return nullptr;
        }
    }
    SkipTo(end);
    return material;
}

// Only an environment map is taken up. Other effects return true with their data unread, and the
// caller skips it; false means that the data ran out or the map's texture could not be read.
bool ChunkReader::ReadMaterialEffects(SceneMaterial& material) {
    ByteReader type = stream.ReadBlock(sizeof(int32_t));
    material.SetEffectType(type.Read<SceneEffectType>());
    if (material.GetEffectType() == SceneEffectType::Bump) {
        return type.Ok();
    }
    ByteReader subType = stream.ReadBlock(sizeof(int32_t));
    if (subType.Read<SceneEffectType>() != SceneEffectType::EnvMap) {
        return subType.Ok();
    }

    const float coefficient = stream.ReadBlock(sizeof(float) + sizeof(uint32_t)).ReadF32();
    const SceneOwner<SceneTexture> texture = ReadTexture();
    if (!texture) {
        return false;
    }
    // The environment map's image comes from the "generic" path, whatever image the texture got
    // from ReadTexture.
    texture->SetDisplayTexture(TextureDb_BuildPath("generic", texture->name + ".png", TextureLoadMode::Background));
    TextureDb_ApplyMetaData(texture->displayTexture, texture->name, texture->maskName);
    material.SetEnvMap(texture.get(), coefficient);
    return true;
}

SceneOwner<SceneTexture> ChunkReader::ReadTexture() {
    if (!FindChunk(SceneChunkType::Texture) || !ReadStruct(kTextureStructSize, kTextureStructSize).Ok()) {
        return nullptr;
    }
    const std::optional<std::string> name = ReadName();
    // The mask name that counts is the one in the dictionary.
    if (!name || !ReadName()) {
        return nullptr;
    }
    const std::optional<SceneChunkHeader> extension = FindChunk(SceneChunkType::Extension);
    if (!extension) {
        return nullptr;
    }
    stream.Skip(extension->size);
    SceneTexture* texture = FindRepeatingTexture(*name);
    // A name that is not found still gives a texture, so null from this function means bad data
    // and not a missing image.
    return SceneOwner<SceneTexture>(texture != nullptr ? texture : SceneTexture::Create(*name));
}

SceneOwner<SceneTexture> ChunkReader::ReadTextureNative() {
    if (!FindChunk(SceneChunkType::NativeTexture) || !ReadStruct(kNativeStructSize, kNativeStructSize).Ok()) {
        return nullptr;
    }
    const std::optional<std::string> name = ReadName();
    const std::optional<std::string> maskName = name ? ReadName() : std::nullopt;
    // The first of these structs only wraps the other two. The pixels are dropped: images come from their own files.
    if (!maskName || !FindChunk(SceneChunkType::Struct) || !ReadStruct(0, kNativeRasterStructSize).Ok() ||
        !ReadStruct(0, SIZE_MAX).Ok()) {
        return nullptr;
    }
    return SceneOwner<SceneTexture>(SceneTexture::Create(*name, *maskName));
}

// All or nothing: one bad texture drops the dictionary with those already added. The count needs
// no upper bound, since each round must find a chunk and a count that is too high fails at the
// first one missing.
SceneOwner<SceneTexDict> ChunkReader::ReadTexDict() {
    ByteReader fields = ReadStruct(sizeof(uint32_t), kMaxDictionaryStructSize);
    const uint32_t count = fields.ReadU32();
    if (!fields.Ok()) {
        return nullptr;
    }
    SceneOwner<SceneTexDict> dictionary(SceneTexDict::Create());
    for (uint32_t i = 0; i < count; ++i) {
        SceneOwner<SceneTexture> texture = ReadTextureNative();
        if (!texture) {
            return nullptr;
        }
        dictionary->AddTexture(texture.release());
    }
    return dictionary;
}

SceneTexDict* SceneStream::ReadTexDict() {
    ChunkReader reader(*this);
    SceneOwner<SceneTexDict> dictionary = reader.ReadTexDict();
    if (!dictionary) {
        reader.LogFault("texture dictionary");
    }
    // The caller owns the result, which is null after a logged failure.
    return dictionary.release();
}
