// How the world-geometry builder turns models and textures into resources. Each one's block is packed while its model
// is in memory, and is then copied into every chunk that needs it.

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Convert.h"
#include "base/Log.h"
#include "base/StringUtil.h"
#include "platform/FileSystem.h"
#include "render/scene/SceneElement.h"
#include "render/scene/SceneGeometry.h"
#include "render/scene/SceneTexture.h"
#include "render/world/TextureImageInfo.h"
#include "render/world/WorldGeom.h"
#include "streaming/ModelIndices.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/TexDictionaryPool.h"
#include "streaming/TextureDatabase.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "world/ZoneTable.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kClampU = WorldTextureBlock::kClampU;
constexpr uint32_t kClampV = WorldTextureBlock::kClampV;

/// Textures that blend one ground into another, and must not wrap round to their other edge.
struct ClampedTexture {
    // Compared without regard to case.
    std::string_view name;
    uint32_t flags = 0;
};
constexpr ClampedTexture kClampedTextures[] = {
    {"grasscorner2_64HV", kClampU | kClampV},
    {"grasscorner_64HV", kClampU | kClampV},
    {"Grass_dirtbcorn_128HV", kClampU | kClampV},
    {"Grass_dirtpavecornerb_64HV", kClampU | kClampV},
    {"Grass_dirtpavecorner_64HV", kClampU | kClampV},
    {"parlour_rug_centre", kClampU | kClampV},
    {"parlour_rug_edge", kClampU | kClampV},
    {"parlour_rug_corner", kClampU | kClampV},
    {"Grass_dirtb_64HV", kClampV},
    {"Grass_dirt_64HV", kClampV},
    {"Grass_path_128HV", kClampV},
    {"grassrockpath4", kClampV},
    {"Grass_dirtpave_64HV", kClampV},
    {"Grassdarkedge_64HV", kClampV},
    {"Hanger1shadow", kClampV},
    {"Dirt64b_grass", kClampV},
    {"Sandtransitioanb", kClampV},
    {"Road_blanktrans64HV", kClampU},
    {"Road_blanktrans128HV", kClampU},
};

/// Models that the game creates while it runs, whether or not any is placed.
constexpr ModelEntry kDynamicModelEntries[] = {ModelEntry::TrafficLightBox1, ModelEntry::TrafficLightBox2,
                                               ModelEntry::TrafficLightPost, ModelEntry::TrafficLightWalk,
                                               ModelEntry::Stinger};

constexpr int64_t kStripOverhead = 2; ///< Added to the vertices of each part in the geometry measure.
constexpr float kTextureSizeSteps = 16.0f;

// Gives 0, no clamping, for a texture that is not in the table.
uint32_t GetClampFlags(std::string_view textureName) {
    for (const ClampedTexture& clamped : kClampedTextures) {
        if (EqualsIgnoreCase(clamped.name, textureName)) {
            return clamped.flags;
        }
    }
    return 0;
}

// Nothing comes back whether the file is missing, cannot be read or is not a usable image; the
// caller treats these alike.
std::optional<TextureImageInfo> ReadImageInfo(const std::string& fileName) {
    const FilePtr file = FileSystem_Open(fileName);
    const std::optional<std::vector<uint8_t>> bytes = file ? ReadToEnd(*file) : std::nullopt;
    return bytes ? TextureImageInfo::Read(*bytes) : std::nullopt;
}

CVector ToVector(const std::array<float, 3>& values) {
    return {values[0], values[1], values[2]};
}

// The model's flag outranks the texture: every part of a model without depth writes is a decal,
// even where its texture has alpha. Otherwise parts of one mesh can differ in kind, which is why a
// mesh may be split.
WorldMeshKind GetKindOfPart(const CSimpleModelInfo& model, const WorldGeomResource& texture) {
    if (model.flags.Test(SimpleModelFlag::NoDepthWrite)) {
        return WorldMeshKind::Decal;
    }
    return texture.hasAlpha ? WorldMeshKind::Alpha : WorldMeshKind::Opaque;
}

/// Null for a part without a usable texture, which is left out.
const WorldGeomResource* GetTextureOfPart(const PackedMeshRecord& record,
                                          const std::vector<const WorldGeomResource*>& textures) {
    // Covers both a material index beyond the list and a material whose texture could not be made.
    return record.materialIndex < textures.size() ? textures[record.materialIndex] : nullptr;
}

/// Nothing when the geometry no longer has them.
std::optional<std::span<const uint8_t>> GetStrips(const SceneGeometry& geometry, const PackedMeshRecord& record) {
    ByteReader reader(geometry.GetRecordData(record));
    // The group starts with its length, counted in units and not in bytes. The strips follow the
    // whole prefix, hence the seek from the start instead of reading on.
    const size_t length = reader.ReadU16() * kPackedGroupUnit;
    reader.Seek(kPackedGroupPrefixSize);
    const std::span<const uint8_t> strips = reader.ReadSpan(length);
    // Tested once at the end, which covers a record too short for its length, its prefix or its
    // strips.
    return reader.Ok() ? std::optional(strips) : std::nullopt;
}

// The strip length shares a field with the environment bit, so the caller must have checked it
// against `WorldMeshPart::kMaxLength`; a longer one would spill into the flag.
WorldMeshPart MakePart(const PackedMeshRecord& record, const WorldGeomResource& texture, size_t length, bool reflects) {
    // Sixteen steps for each doubling of the width: 64 pixels give 96 and 128 give 112, before the
    // record's bias is added.
    const auto widthSteps = SaturatingCast<uint32_t>(kTextureSizeSteps * std::log2(texture.textureWidth));
    return {.textureId = static_cast<uint16_t>(texture.id),
            .lengthAndFlag = static_cast<uint16_t>(length | (reflects ? WorldMeshPart::kEnvironmentBit : 0)),
            .uvScale = {FloatToHalf(record.uvScale[0]), FloatToHalf(record.uvScale[1])},
            .textureSize = static_cast<uint16_t>(widthSteps + record.textureSizeBias),
            .box = record.box};
}

int32_t FindModel(std::string_view name) {
    // Stays -1 unless the lookup fills it in; `AddDynamicModel` passes over an index for which
    // there is no simple model.
    int index = -1;
    CModelInfoStore::FindByName(name, &index);
    return index;
}

} // namespace

// The order of the tests is the order of precedence: additive drawing beats the mesh kind, and the
// kind beats the road flag. A road's translucent share thus goes to the alpha group, and only its
// opaque share to the road group.
WorldGroup ChooseNearGroup(const CSimpleModelInfo& model, WorldMeshKind kind) {
    if (model.flags.Test(SimpleModelFlag::Additive)) {
        return WorldGroup::Additive;
    }
    if (kind != WorldMeshKind::Opaque) {
        return kind == WorldMeshKind::Decal ? WorldGroup::Decal : WorldGroup::Alpha;
    }
    return model.flags.Test(SimpleModelFlag::Road) ? WorldGroup::Road : WorldGroup::Opaque;
}

// A resource's id is its index in `resources` and also the value kept under its name, so entries
// must never be removed or reordered. Callers hold on to the returned reference while further
// resources are added, as `AnalyseMeshResource` does with its textures, so the container has to
// keep its elements in place when it grows.
WorldGeomResource& cWorldGeom::FindOrAddResource(const std::string& name) {
    const auto [entry, added] = resourcesByName.try_emplace(name, static_cast<int32_t>(resources.size()));
    if (added) {
        // The resource is added even past the limit, so that the caller still gets a valid
        // reference.
        if (entry->second >= kNoWorldResource) {
            Fail("it has too many meshes and textures");
        }
        resources.push_back({.id = entry->second, .name = name});
    }
    return resources[entry->second];
}

// Returns the resource for one level of detail, or null if the model has no usable mesh there.
// Model and level form the name, such as `bridge_l1.mdl` for level 1 of `bridge`, so a repeated
// request finds the earlier result and loads nothing.
WorldGeomResource* cWorldGeom::MakeMeshResource(int32_t modelIndex, int32_t lod, bool dropIslandLods) {
    const CSimpleModelInfo& model = *CModelInfoStore::GetSimple(modelIndex);
    WorldGeomResource& resource = FindOrAddResource(FormatString("%s_l%i.mdl", model.GetName(), lod));
    // The size doubles as the state: not analysed, unusable, or a real number of bytes.
    if (resource.size == WorldGeomResource::kNotAnalysed) {
        resource.modelIndex = modelIndex;
        CResourceStreamer::FlushRequests();
        CResourceStreamer::RequestResource(modelIndex, {ResourceFlag::Wanted});
        CResourceStreamer::LoadAllRequested(false);
        if (dropIslandLods) {
            CResourceStreamer::UpdateIslandLods(level);
        }
        // Set before the analysis, so that each early way out leaves the mesh marked as unusable.
        // `PackMesh` replaces it with the real size.
        resource.size = WorldGeomResource::kUnusable;
        if (model.GetRenderObject() != nullptr) {
            AnalyseMeshResource(resource, lod, WorldMeshKind::Opaque);
        }
    }
    return resource.size != WorldGeomResource::kUnusable ? &resource : nullptr;
}

// Reads the geometry of one level of detail and packs the share of it that has one kind. Called
// with `Opaque` it handles the model's own resource and creates the others; `AddMeshPart` calls it
// again with another kind, which skips the splitting, so the recursion goes one level deep.
void cWorldGeom::AnalyseMeshResource(WorldGeomResource& resource, int32_t lod, WorldMeshKind kind) {
    const CSimpleModelInfo& model = *CModelInfoStore::GetSimple(resource.modelIndex);
    const SceneElement* element = model.GetLodElement(lod);
    const SceneGeometry* geometry = element != nullptr ? element->GetGeometry() : nullptr;
    // Returning here leaves the size at `kUnusable`, as the caller set it.
    if (geometry == nullptr || geometry->header.GetKind() != PackedMeshKind::Coloured) {
        return;
    }
    resource.lod = lod;
    resource.kind = kind;
    resource.sphereCentre = ToVector(geometry->header.sphereCentre);
    resource.sphereRadius = geometry->header.sphereRadius;
    resource.scale = ToVector(geometry->header.scale);
    resource.offset = ToVector(geometry->header.offset);
    // Begins with the mesh itself; `PackMesh` adds the textures of the parts that it keeps.
    resource.needed = {resource.id};

    std::vector<const WorldGeomResource*> textures;
    for (const SceneMaterial* material : geometry->materials) {
        // A null is stored for a material without a texture, so that positions still match the
        // records' material indices.
        textures.push_back(material->texture != nullptr ? MakeTextureResource(*material->texture, model.texDictionary)
                                                        : nullptr);
    }
    std::set<WorldMeshKind> kinds;
    for (const PackedMeshRecord& record : geometry->records) {
        if (const WorldGeomResource* texture = GetTextureOfPart(record, textures)) {
            kinds.insert(GetKindOfPart(model, *texture));
        }
    }

    // The model's own resource takes its first kind, and each further kind gets one of its own.
    if (kind == WorldMeshKind::Opaque && !kinds.empty()) {
        // The set is ordered as the enumeration is, so this takes out the lowest kind. With opaque
        // and alpha parts the model's own resource becomes opaque and a second one holds the alpha
        // share; with alpha parts alone the own resource becomes the alpha one and no other is
        // made.
        resource.kind = kinds.extract(kinds.begin()).value();
        if (kinds.contains(WorldMeshKind::Alpha)) {
            resource.alphaPartId = AddMeshPart(resource, "alpha_", WorldMeshKind::Alpha);
        }
        if (kinds.contains(WorldMeshKind::Decal)) {
            resource.decalPartId = AddMeshPart(resource, "decal_", WorldMeshKind::Decal);
        }
    }
    // If no part has a usable texture, this packs a block without parts, and the mesh still counts
    // as usable.
    PackMesh(resource, model, *geometry, textures);
}

// Goes through the whole geometry again for another kind, under the mesh's name with a prefix. It
// relies on `whole.lod`, which has to be set before the call. The id is returned in any case, and
// the size tells whether the share can be used.
int32_t cWorldGeom::AddMeshPart(const WorldGeomResource& whole, std::string_view prefix, WorldMeshKind kind) {
    WorldGeomResource& part = FindOrAddResource(std::string(prefix) + whole.name);
    part.modelIndex = whole.modelIndex;
    part.size = WorldGeomResource::kUnusable;
    AnalyseMeshResource(part, whole.lod, kind);
    return part.id;
}

/// `textures` has the resource of each material.
void cWorldGeom::PackMesh(WorldGeomResource& resource, const CSimpleModelInfo& model, const SceneGeometry& geometry,
                          const std::vector<const WorldGeomResource*>& textures) {
    std::vector<WorldMeshPart> parts;
    ByteWriter data;
    size_t vertexCount = 0;
    for (const PackedMeshRecord& record : geometry.records) {
        const WorldGeomResource* texture = GetTextureOfPart(record, textures);
        // Parts of another kind belong to a different share, which is packed in a call of its own.
        if (texture == nullptr || GetKindOfPart(model, *texture) != resource.kind) {
            continue;
        }
        const std::optional<std::span<const uint8_t>> strips = GetStrips(geometry, record);
        if (!strips || strips->size() > WorldMeshPart::kMaxLength) {
            Fail(resource.name + (strips ? " has too long a run of strips" : " has lost its strips"));
            continue;
        }
        // A decal never gets the environment bit, even if its material has such a map.
        const bool reflects =
            resource.kind != WorldMeshKind::Decal && geometry.materials[record.materialIndex]->HasEnvMap();
        parts.push_back(MakePart(record, *texture, strips->size(), reflects));
        data.WriteBytes(*strips);
        vertexCount += record.vertexCount;
        // A set, so a texture used by several parts is counted once.
        resource.needed.insert(texture->id);
    }

    const size_t tableSize = sizeof(WorldMeshBlock) + parts.size() * sizeof(WorldMeshPart);
    // The offset is measured from the end of the header, but the alignment applies to the block as
    // a whole. For example, a header of 4 bytes and three parts of 24 make 76; aligned to 16 the
    // data starts at 80, and the stored offset is 76.
    const size_t dataOffset = RoundUpTo(tableSize, WorldMeshBlock::kAlignment) - sizeof(WorldMeshBlock);
    if (dataOffset > UINT16_MAX || vertexCount > WorldMeshBlock::kMaxVertices) {
        Fail(resource.name + " has too many parts or vertices");
    }
    // 100 vertices in three parts measure 106, or 212 if the mesh is translucent.
    const int64_t measure = static_cast<int64_t>(vertexCount) + kStripOverhead * std::ssize(parts);
    resource.geometryMeasure = resource.kind == WorldMeshKind::Alpha ? 2 * measure : measure;
    resource.size = static_cast<int64_t>(tableSize + data.Size());

    ByteWriter block;
    block.WriteU16(static_cast<uint16_t>(parts.size()));
    block.WriteU16(static_cast<uint16_t>(dataOffset));
    block.WriteBytes(parts.data(), parts.size() * sizeof(WorldMeshPart));
    // Has to pad to the same boundary as the calculation of `dataOffset`, or the stored offset
    // would miss the strips.
    block.Align(WorldMeshBlock::kAlignment);
    block.WriteBytes(data.Bytes());
    resource.block = block.Take();
}

const WorldGeomResource* cWorldGeom::MakeTextureResource(const SceneTexture& texture, int32_t dictionarySlot) {
    // A mask becomes part of the name: `sign` with the mask `sign_a` gives `sign.sign_a.tex`. The
    // dictionary does not, so textures of the same name in two dictionaries share the resource
    // that was made first.
    const std::string name = texture.name + (texture.maskName.empty() ? "" : "." + texture.maskName) + ".tex";
    if (const auto known = resourcesByName.find(name); known != resourcesByName.end()) {
        return &resources[known->second];
    }
    // Remembers failures, so that a missing image is looked for and logged only once however many
    // materials use it.
    if (missingTextures.contains(name)) {
        return nullptr;
    }

    // The texture's own dictionary names the folder if it has a name; otherwise the model's
    // dictionary slot does.
    const bool hasFolder = texture.dictionary != nullptr && !texture.dictionary->name.empty();
    const std::string path =
        TextureDb_PvrPath(hasFolder ? texture.dictionary->name.c_str() : CTexDictionaryPool::GetName(dictionarySlot),
                          texture.GetFileStem());
    const std::string fileName = "Textures_PVR/" + path + ".pvr";
    const std::optional<TextureImageInfo> image = ReadImageInfo(fileName);
    if (!image) {
        LogError("%s: no usable image, so its surfaces are left out of the world", fileName.c_str());
        missingTextures.insert(name);
        return nullptr;
    }

    WorldTextureBlock block{.flags = GetClampFlags(texture.name)};
    // The block holds the path in lower case, in a field of fixed size. The image above was opened
    // by the path as it was spelled.
    if (!CopyString(block.path.data(), block.path.size(), ToLower(path))) {
        Fail("the path of " + fileName + " is too long");
    }
    ByteWriter bytes;
    bytes.WriteBytes(&block, sizeof(block));

    // Added only once the image has been read, so a missing texture never takes up an id.
    WorldGeomResource& resource = FindOrAddResource(name);
    resource.isTexture = true;
    resource.textureWidth = image->width;
    resource.hasAlpha = image->hasAlpha;
    // The image counts towards the size although the block holds only its path and flags.
    resource.size = static_cast<int64_t>(sizeof(block) + image->size);
    resource.block = bytes.Take();
    return &resource;
}

// Adds every usable level of detail of the model. An unknown model adds nothing, and a mesh
// already listed is not repeated, so it does no harm to name a model twice.
void cWorldGeom::AddDynamicModel(int32_t modelIndex) {
    const CSimpleModelInfo* model = CModelInfoStore::GetSimple(modelIndex);
    for (int32_t lod = 0; model != nullptr && lod < model->numElements; ++lod) {
        const WorldGeomResource* resource = MakeMeshResource(modelIndex, lod, false);
        if (resource != nullptr && std::ranges::count(dynamicModels, resource->id) == 0) {
            dynamicModels.push_back(resource->id);
        }
    }
}

// Models without an entry in the index table are found by name. The police barrier is added for
// one level only, so the list depends on `level`.
void cWorldGeom::AddKnownDynamicModels() {
    for (const ModelEntry entry : kDynamicModelEntries) {
        AddDynamicModel(CModelIndices::Get(entry));
    }
    AddDynamicModel(FindModel("barrel2"));
    if (level == kLevelCommercial) {
        AddDynamicModel(CModelIndices::Get(ModelEntry::PoliceBarrier));
    }
    AddDynamicModel(FindModel("pizza_box"));
    AddDynamicModel(FindModel("noodle_box"));
}
