// The streamed files of a level written out as images, and streamed back from them in image-data mode.

#include "base/RelocBlobWriter.h"
#include "base/ScopedValue.h"
#include "platform/File.h"
#include "platform/FileAccess.h"
#include "render/scene/SceneElement.h"
#include "render/scene/SceneMeshSet.h"
#include "sample/writers/AnimationWriter.h"
#include "sample/writers/CollisionWriter.h"
#include "sample/writers/ImageArchiveWriter.h"
#include "streaming/CdStream.h"
#include "streaming/DataMode.h"
#include "streaming/GameDataSnapshot.h"
#include "streaming/ImageDirectory.h"
#include "streaming/ResourceImageWriter.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/SceneImage.h"
#include "streaming/SceneImageRecords.h"
#include "streaming/TexDictionaryPool.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/anim/Animation.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "support/LevelFixture.h"
#include "support/LogCapture.h"
#include "world/collision/CollisionAreaStore.h"
#include "world/collision/CollisionModel.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

using Streamer = CResourceStreamer;
using sample::CollisionShape;
using sample::CollisionWriter;

constexpr std::string_view kImageArchive = "Models/images.img";
constexpr ResourceFlags kKept = {ResourceFlag::KeptByGame};

/// Two animations of one track each: a turn in two keys, and a stillness in one.
std::vector<sample::Animation> Gestures() {
    CQuat turned;
    turned.SetFromAxisAngle({0.0f, 0.0f, 1.0f}, 1.0f);
    return {{"nod", {{"head", {{0.0f, {}}, {0.5f, turned}}}}}, {"stand", {{"head", {{0.0f, {}}}}}}};
}

std::vector<std::string> EntryNames() {
    std::vector<std::string> names;
    const FilePtr file(CFileAccess::Open(GetImageDirectoryPath(kImageArchive), "rb"));
    for (CImageEntry entry; file != nullptr && ReadImageEntry(*file, entry);) {
        names.emplace_back(entry.name);
    }
    return names;
}

class SnapshotImagesThreadTest : public test::LevelFixture {
protected:
    void SetUp() override {
        // Models go into images with their strips.
        keepStrips.emplace(SceneMeshSet::keepPackedData, true);
        kiosk = AddProp("kiosk", "street");
        AddDictionary("street");
        // Animation files are read only once the default pedestrian is in memory.
        level.definitions.Add(sample::ObjectDefinition{{FixedModel::DefaultCivilian, "anybody"}});
        level.AddStreamedAnimations("gestures", sample::WriteAnimationFile("gestures", Gestures()));
        const CollisionShape roof = CollisionShape().AddBox({-1, -1, 0}, {1, 1, 2}).AddSphere({0, 0, 3}, 0.5f);
        level.AddStreamedCollision("docks", CollisionWriter().Add("kiosk", roof).GetBytes());
        // A story character's file belongs to no model number until a special character takes it by name.
        level.definitions.Add(sample::HierarchyDefinition{{FixedModel::FirstSpecialCharacter, "special01"}});
        level.AddStreamedModel("mayor", BoxModelFile("mayor"));
        AddDictionary("mayor");
        LoadLevel();
        Streamer::RequestResource(FixedModel::DefaultCivilian, kKept);
        ASSERT_TRUE(Streamer::LoadAllRequested(false));
    }

    /// Everything unloaded, and the streamer set up again over the archive of images, as a snapshot's adoption does.
    static void StreamFromImages(std::string_view archive = kImageArchive) {
        for (int resource = 0; resource < kNumResources; ++resource) {
            if (resource != FixedModel::DefaultCivilian && Streamer::GetSlot(resource).size > 0) {
                Streamer::RemoveResource(resource);
            }
        }
        // A snapshot's models keep their keys and no names.
        for (CBaseModelInfo* model : CModelInfoStore::GetTable()) {
            if (model != nullptr) {
                model->FreeName();
            }
        }
        CdStream_Init(kCdStreamChannelCount);
        ASSERT_TRUE(CdStream_AddImage(archive));
        for (CResourceSlot& slot : Streamer::GetTable().slots) {
            slot.position = 0;
            slot.size = 0;
            // A file given up on in one archive may be sound in the next.
            slot.unusable = false;
            slot.numFailures = 0;
        }
        Streamer::ReinitialiseFromSnapshot();
    }

    static int Resource(int first, int slot) { return slot >= 0 ? first + slot : kNoResource; }

    std::optional<ScopedValue<bool>> keepStrips;
    int kiosk = 0;
};

TEST_F(SnapshotImagesThreadTest, EveryStreamedFileComesBackFromItsImage) {
    const int docks = Resource(kFirstCollisionResource, CCollisionAreaStore::FindArea("docks"));
    const int gestures = Resource(kFirstAnimResource, CAnimStore::GetFileIndex("gestures"));
    const int street = Resource(kFirstTexDictResource, CTexDictionaryPool::FindSlot("street"));
    // As its file gives it; a loaded resource is written as it is.
    Streamer::RequestResource(gestures, kKept);
    ASSERT_TRUE(Streamer::LoadAllRequested(false));
    const CQuat nodFromFile =
        CAnimStore::FindAnimInFile("nod", CAnimStore::FindFile("gestures"))->tracks[0].KeyRotation(1);
    const CResourceSlot specialBefore = Streamer::GetSlot(FixedModel::FirstSpecialCharacter);
    ASSERT_TRUE(WriteResourceImages(kImageArchive));
    std::vector<std::string> names = EntryNames();
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"docks.col", "gestures.anim", "kiosk.mdl", "mayor.mdl", "mayor.tex",
                                               "street.tex"}));
    EXPECT_FALSE(Streamer::IsLoaded(kiosk)) << "what was loaded for writing is removed again";
    const CBaseModelInfo& special = *CModelInfoStore::Get(FixedModel::FirstSpecialCharacter);
    EXPECT_STREQ(special.GetName(), "special01");
    EXPECT_STREQ(CTexDictionaryPool::GetName(special.texDictionary), "generic");
    EXPECT_EQ(Streamer::GetSlot(FixedModel::FirstSpecialCharacter).position, specialBefore.position);
    EXPECT_EQ(Streamer::GetSlot(FixedModel::FirstSpecialCharacter).size, specialBefore.size) << "not the mayor's file";

    const ScopedValue imageMode(gDataMode.imageData, true);
    ASSERT_NO_FATAL_FAILURE(StreamFromImages());
    for (const int resource : {kiosk, docks, gestures}) {
        Streamer::RequestResource(resource, kKept);
    }
    Streamer::RequestSpecialCharacter(0, "mayor", kKept);
    ASSERT_TRUE(Streamer::LoadAllRequested(false));
    EXPECT_TRUE(Streamer::IsSpecialCharacterLoaded(0));
    EXPECT_NE(special.GetRenderObject(), nullptr);
    for (const int resource : {kiosk, docks, gestures, street}) {
        EXPECT_TRUE(Streamer::IsLoaded(resource)) << resource;
    }

    const CSimpleModelInfo* model = CModelInfoStore::GetSimple(kiosk);
    ASSERT_NE(model->elements[0], nullptr);
    EXPECT_EQ(model->elements[0]->modelIndex, kiosk);
    const CCollisionModel* shape = model->GetColModel();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->boxes.size(), 1u);
    ASSERT_EQ(shape->spheres.size(), 1u);
    EXPECT_FLOAT_EQ(shape->spheres[0].radius, 0.5f);
    EXPECT_FLOAT_EQ(shape->spheres[0].centre.z, 3.0f);

    const std::span<const CAnimation> animations = CAnimStore::GetAnimations(*CAnimStore::FindFile("gestures"));
    ASSERT_EQ(animations.size(), 2u);
    EXPECT_STREQ(animations[0].name, "nod");
    ASSERT_EQ(animations[0].numTracks, 1);
    ASSERT_EQ(animations[0].tracks[0].numKeys, 2);
    const CQuat nod = animations[0].tracks[0].KeyRotation(1);
    EXPECT_GT(std::abs(nod.z), 0.4f) << "the second key turns";
    EXPECT_EQ(nod.z, nodFromFile.z);
    EXPECT_EQ(nod.w, nodFromFile.w);
    EXPECT_NEAR(animations[0].tracks[0].KeyTime(1), 0.5f, 1e-3f);
    EXPECT_STREQ(animations[1].name, "stand");
    EXPECT_EQ(animations[1].tracks[0].numKeys, 1);

    // What lives in the images goes with them, before the run leaves image-data mode.
    for (const int resource : {kiosk, docks, gestures, street, int{FixedModel::FirstSpecialCharacter}}) {
        Streamer::RemoveResource(resource);
    }
}

} // namespace

namespace {

constexpr std::string_view kDamagedArchive = "Models/damaged.img";

/// An animation image with one animation, where the file has two.
std::vector<uint8_t> OneAnimation() {
    static CAnimation animation;
    cRelocBlobWriter writer;
    writer.AddObject(&animation, sizeof(animation), alignof(CAnimation));
    return writer.WriteToMemory(RelocBlobTag("anim"), 1);
}

/// A list of collision models that the image ends before its end marker.
std::vector<uint8_t> UnendedCollisionList() {
    cRelocBlobWriter writer;
    writer.AddArray(std::vector<CAreaModelRecord>{{.modelIndex = 0}}, alignof(CAreaModelRecord));
    return writer.WriteToMemory(RelocBlobTag("col2"));
}

void WriteBundleArchive(std::string_view path, const sample::ImageArchiveWriter& archive) {
    ASSERT_TRUE(WriteBundleFile(path, archive.GetArchive()));
    ASSERT_TRUE(WriteBundleFile(GetImageDirectoryPath(path), archive.GetDirectory()));
}

} // namespace

// Either would be read beyond its image.
TEST_F(SnapshotImagesThreadTest, AnImageThatHoldsLessThanItsFileNeedsIsRefused) {
    const int docks = Resource(kFirstCollisionResource, CCollisionAreaStore::FindArea("docks"));
    const int gestures = Resource(kFirstAnimResource, CAnimStore::GetFileIndex("gestures"));
    Streamer::RequestResource(gestures, kKept);
    ASSERT_TRUE(Streamer::LoadAllRequested(false)); // The store learns that the file has two.
    sample::ImageArchiveWriter archive;
    archive.Add("gestures.anim", OneAnimation());
    archive.Add("docks.col", UnendedCollisionList());
    ASSERT_NO_FATAL_FAILURE(WriteBundleArchive(kDamagedArchive, archive));

    const ScopedValue imageMode(gDataMode.imageData, true);
    ASSERT_NO_FATAL_FAILURE(StreamFromImages(kDamagedArchive));
    const LogCapture log;
    for (const int resource : {docks, gestures}) {
        Streamer::RequestResource(resource, kKept);
    }
    // Each bulk load stops at the first image that is refused; each is given up on its third attempt.
    EXPECT_FALSE(Streamer::LoadAllRequested(false));
    for (int call = 0; call < 10 && Streamer::GetNumRequested() > 0; ++call) {
        Streamer::LoadAllRequested(false);
    }
    EXPECT_FALSE(Streamer::IsLoaded(docks));
    EXPECT_FALSE(Streamer::IsLoaded(gestures));
    EXPECT_FALSE(CAnimStore::FindFile("gestures")->loaded);
    EXPECT_NE(std::ranges::find_if(log.lines,
                                   [](const std::string& line) { return line.find("runs out") != std::string::npos; }),
              log.lines.end());
}

namespace {

/// A file of two animations whose image holds only the first.
std::vector<uint8_t> HalfOfTwoAnimations() {
    static CAnimation animation;
    cRelocBlobWriter writer;
    writer.AddObject(&animation, sizeof(animation), alignof(CAnimation));
    return writer.WriteToMemory(RelocBlobTag("anim"), 2);
}

/// Two animations, the first with a track that claims more keys than its image gives it.
std::vector<uint8_t> TrackWithTooFewKeys() {
    static std::array<uint16_t, CAnimTrack::kRotationKeySize> oneKey{};
    static CAnimTrack track{.flags = {AnimTrackFlag::HasRotation}, .numKeys = 1000, .keys = oneKey.data()};
    static std::array<CAnimation, 2> animations{CAnimation{.tracks = &track, .numTracks = 1}, CAnimation{}};
    cRelocBlobWriter writer;
    writer.AddObject(animations.data(), sizeof(animations), alignof(CAnimation));
    writer.AddObject(&track, sizeof(track), alignof(CAnimTrack));
    writer.AddPointer(&animations[0].tracks);
    writer.AddObject(oneKey.data(), sizeof(oneKey), alignof(uint16_t));
    writer.AddPointer(&track.keys);
    return writer.WriteToMemory(RelocBlobTag("anim"), 2);
}

/// A collision model of one vertex whose triangle names three.
std::vector<uint8_t> TriangleBeyondItsVertices(int model) {
    static CCollisionModel shape;
    shape.vertices.Allocate(1);
    const CCollisionTriangle triangle{.a = 0, .b = 1, .c = 2};
    shape.triangles.Assign(std::span(&triangle, 1));
    cRelocBlobWriter writer;
    const std::vector<CAreaModelRecord> records{{.modelIndex = model, .model = &shape}, {}};
    CAreaModelRecord* list = writer.AddArray(records, alignof(CAreaModelRecord));
    shape.WriteImage(writer, true);
    writer.AddPointer(&list[0].model);
    return writer.WriteToMemory(RelocBlobTag("col2"));
}

/// The dictionary's textures, by name, as the streamer takes them back.
std::vector<uint8_t> DictionaryImage(std::string_view name) {
    cRelocBlobWriter writer;
    RelocWrite_TexDictionary(*CTexDictionaryPool::GetDictionary(CTexDictionaryPool::FindSlot(name)), writer);
    return writer.WriteToMemory(RelocBlobTag("tex"));
}

struct ArchiveFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

struct DamagedImage {
    const char* what = "";
    std::vector<ArchiveFile> entries; ///< The damaged one first.
    int resource = kNoResource;
    std::string_view fault; ///< A part of the line that names it.
};

} // namespace

// The fix-up alone would pass each of these: every pointer leads into its image.
TEST_F(SnapshotImagesThreadTest, AnImageWhoseObjectsDoNotFitItIsRefused) {
    const int docks = Resource(kFirstCollisionResource, CCollisionAreaStore::FindArea("docks"));
    const int gestures = Resource(kFirstAnimResource, CAnimStore::GetFileIndex("gestures"));
    Streamer::RequestResource(gestures, kKept);
    Streamer::RequestResource(kiosk, kKept);
    ASSERT_TRUE(Streamer::LoadAllRequested(false)); // The store learns that the file has two.
    // The kiosk's own objects, in an image made for a pedestrian's model.
    cRelocBlobWriter kioskWriter;
    ASSERT_NE(CModelInfoStore::Get(kiosk)->WriteRenderObjectToBlob(kioskWriter), nullptr);
    const std::vector<uint8_t> asPed =
        kioskWriter.WriteToMemory(RelocBlobTag("mdl"), static_cast<uint32_t>(ModelInfoType::Ped));
    const DamagedImage cases[] = {
        {"animations missing", {{"gestures.anim", HalfOfTwoAnimations()}}, gestures, "animations run out"},
        {"keys missing", {{"gestures.anim", TrackWithTooFewKeys()}}, gestures, "keys of an animation track run out"},
        {"vertex missing", {{"docks.col", TriangleBeyondItsVertices(kiosk)}}, docks, "does not have"},
        {"another kind of model",
         {{"kiosk.mdl", asPed}, {"street.tex", DictionaryImage("street")}},
         kiosk,
         "wrong tag or version"},
    };
    Streamer::RemoveResource(kiosk);

    const ScopedValue imageMode(gDataMode.imageData, true);
    for (const DamagedImage& damaged : cases) {
        SCOPED_TRACE(damaged.what);
        sample::ImageArchiveWriter archive;
        for (const ArchiveFile& entry : damaged.entries) {
            archive.Add(entry.name, entry.bytes);
        }
        ASSERT_NO_FATAL_FAILURE(WriteBundleArchive(kDamagedArchive, archive));
        ASSERT_NO_FATAL_FAILURE(StreamFromImages(kDamagedArchive));
        const LogCapture log;
        Streamer::RequestResource(damaged.resource, kKept);
        Streamer::LoadAllRequested(false);
        EXPECT_FALSE(Streamer::IsLoaded(damaged.resource));
        EXPECT_NE(std::ranges::find_if(log.lines,
                                       [&](const std::string& line) { return line.find(damaged.fault) != line.npos; }),
                  log.lines.end())
            << testing::PrintToString(log.lines);
    }
}

// A damaged image may name another area in its models; they still go with the area whose image holds them.
TEST_F(SnapshotImagesThreadTest, AnAreaTakesItsImageModelsAwayWithIt) {
    const int docksSlot = CCollisionAreaStore::FindArea("docks");
    const int docks = Resource(kFirstCollisionResource, docksSlot);
    static CCollisionModel shape;
    const CCollisionSphere sphere{};
    shape.spheres.Assign(std::span(&sphere, 1));
    shape.areaSlot = 0;
    cRelocBlobWriter writer;
    CAreaModelRecord* list = writer.AddArray(std::vector<CAreaModelRecord>{{.modelIndex = kiosk, .model = &shape}, {}},
                                             alignof(CAreaModelRecord));
    shape.WriteImage(writer, true);
    writer.AddPointer(&list[0].model);
    sample::ImageArchiveWriter archive;
    archive.Add("docks.col", writer.WriteToMemory(RelocBlobTag("col2")));
    ASSERT_NO_FATAL_FAILURE(WriteBundleArchive(kDamagedArchive, archive));

    const ScopedValue imageMode(gDataMode.imageData, true);
    ASSERT_NO_FATAL_FAILURE(StreamFromImages(kDamagedArchive));
    Streamer::RequestResource(docks, kKept);
    ASSERT_TRUE(Streamer::LoadAllRequested(false));
    const CCollisionModel* loaded = CModelInfoStore::Get(kiosk)->GetColModel();
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->spheres.size(), 1u);
    EXPECT_EQ(loaded->areaSlot, docksSlot);
    Streamer::RemoveResource(docks);
    EXPECT_EQ(CModelInfoStore::Get(kiosk)->GetColModel(), &CCollisionModel::Empty()) << "left in the freed image";
}

namespace {

/// How a hand-laid model image of one element on one frame is damaged.
struct SceneDamage {
    const char* what = "";
    bool frameIsItsOwnParent = false;
    bool frameClaimsToBeBuilt = false;
    bool elementFollowsItself = false; ///< On its frame.
    uint32_t geometryRecords = 0;      ///< Claimed by a geometry that holds none; 0 for no geometry.
    std::string_view fault;
};

/// The record of a simple model: its first element on a frame record, with a geometry record if asked.
std::vector<uint8_t> DamagedSceneImage(const SceneDamage& damage) {
    SceneFrameImage frame;
    SceneGeometryImage geometry{.numRecords = damage.geometryRecords};
    SceneElement* element = SceneElement::Create();
    element->renderCallback = nullptr; // As images hold it when the callback is not one that they may name.
    element->frame = reinterpret_cast<SceneFrame*>(&frame);
    element->geometry = damage.geometryRecords > 0 ? reinterpret_cast<SceneGeometry*>(&geometry) : nullptr;
    // Left as they are, not as pointers of the image: a loader would take them for live objects.
    frame.parent = damage.frameIsItsOwnParent ? &frame : nullptr;
    frame.built = damage.frameClaimsToBeBuilt ? reinterpret_cast<SceneFrame*>(&geometry) : nullptr;
    frame.firstObject = element;
    element->nextOnFrame = damage.elementFollowsItself ? element : nullptr;

    cRelocBlobWriter writer;
    std::array<SceneElement*, CSimpleModelInfo::kMaxElements> elements{element};
    writer.AddObject(elements.data(), sizeof(elements), alignof(SceneElement*));
    writer.AddPointer(&elements[0]);
    writer.AddObject(element, sizeof(SceneElement), alignof(SceneElement));
    writer.AddObject(&frame, sizeof(frame), alignof(SceneFrameImage));
    writer.AddPointer(&element->frame);
    writer.AddPointer(&frame.parent);
    writer.AddPointer(&frame.firstObject);
    writer.AddPointer(&element->nextOnFrame);
    if (element->geometry != nullptr) {
        writer.AddObject(&geometry, sizeof(geometry), alignof(SceneGeometryImage));
        writer.AddPointer(&element->geometry);
    }
    std::vector<uint8_t> image =
        writer.WriteToMemory(RelocBlobTag("mdl"), static_cast<uint32_t>(ModelInfoType::Simple));
    element->frame = nullptr;
    element->geometry = nullptr;
    element->nextOnFrame = nullptr;
    SceneElement::Destroy(element);
    return image;
}

} // namespace

// Restoring any of these would loop for ever or take something outside the image for a live object.
TEST_F(SnapshotImagesThreadTest, AModelImageWhoseSceneObjectsAreDamagedIsRefused) {
    Streamer::RequestResource(kiosk, kKept);
    ASSERT_TRUE(Streamer::LoadAllRequested(false));
    const std::vector<uint8_t> street = DictionaryImage("street");
    Streamer::RemoveResource(kiosk);
    const SceneDamage cases[] = {
        {.what = "sound", .fault = ""},
        {.what = "frame loop", .frameIsItsOwnParent = true, .fault = "do not form a tree"},
        {.what = "frame built", .frameClaimsToBeBuilt = true, .fault = "holds what no image can"},
        {.what = "element loop", .elementFollowsItself = true, .fault = "do not end"},
        {.what = "meshes missing", .geometryRecords = 1000, .fault = "meshes run out"},
    };

    const ScopedValue imageMode(gDataMode.imageData, true);
    for (const SceneDamage& damage : cases) {
        SCOPED_TRACE(damage.what);
        sample::ImageArchiveWriter archive;
        archive.Add("kiosk.mdl", DamagedSceneImage(damage));
        archive.Add("street.tex", street);
        ASSERT_NO_FATAL_FAILURE(WriteBundleArchive(kDamagedArchive, archive));
        ASSERT_NO_FATAL_FAILURE(StreamFromImages(kDamagedArchive));
        const LogCapture log;
        Streamer::RequestResource(kiosk, kKept);
        Streamer::LoadAllRequested(false);
        EXPECT_EQ(Streamer::IsLoaded(kiosk), damage.fault.empty()) << testing::PrintToString(log.lines);
        if (!damage.fault.empty()) {
            EXPECT_NE(std::ranges::find_if(
                          log.lines, [&](const std::string& line) { return line.find(damage.fault) != line.npos; }),
                      log.lines.end())
                << testing::PrintToString(log.lines);
        }
        Streamer::RemoveResource(kiosk);
    }
}
