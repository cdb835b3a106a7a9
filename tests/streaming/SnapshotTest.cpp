// The game-data snapshot refuses every file that it cannot take whole, and hands out nothing then.

#include "base/ByteWriter.h"
#include "base/RelocBlobWriter.h"
#include "effects/TimeCycle.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneTexture.h"
#include "streaming/DataMode.h"
#include "streaming/GameDataSnapshot.h"
#include "streaming/ImageDirectory.h"
#include "streaming/ModelIndices.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/TexDictionaryPool.h"
#include "streaming/modelinfo/ElementGroupModelInfo.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "support/LogCapture.h"
#include "support/ModelFixture.h"
#include "support/TempBundle.h"
#include "world/Building.h"
#include "world/Dummy.h"
#include "world/EntityList.h"
#include "world/Sector.h"
#include "world/collision/BuiltinModels.h"
#include "world/collision/CollisionAreaStore.h"
#include "world/collision/SurfaceGripTable.h"
#include "world/objects/ObjectData.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Builds small snapshot images by hand, puts them into temporary bundles and checks what
// LoadGameDataSnapshot returns and what the stores hold afterwards. A full image starts with a
// root, gets its tables and models, has the address of each pointer field registered, and is
// written out last. Loads that should succeed run in a death-test child, because they change
// stores that the whole process shares, and the child answers only through its exit code. The data
// mode is shared as well, so the tests that change it save it and put it back.
constexpr uint32_t kTag = RelocBlobTag("ZRKG");

// The root sets a model count and no table at all. Such an image is well formed, so with the right
// tag and version it gets as far as the check for missing tables.
std::vector<uint8_t> ImageOf(uint32_t tag, uint32_t version) {
    cRelocBlobWriter writer;
    writer.AddCopy(GameDataSnapshotRoot{.numModels = 3});
    return writer.WriteToMemory(tag, version);
}

// An output stream does not make directories, so the parents are made first. The stream is a
// temporary that closes at the end of the statement, so the bytes are on file before a load opens
// it. An empty vector still leaves a file, of length zero.
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// One row of the refusal test. The defaults let a row name only what sets it apart, and an empty
// reason leaves the log unchecked.
struct RejectedFile {
    const char* what = "";
    const char* reason = ""; ///< Words of the line logged; the file system reports a missing file itself.
    std::vector<uint8_t> bytes;
    bool present = true;
};

TEST(Snapshot, AFileThatIsMissingCutWrongOrTooBigIsRefusedAndNothingIsAdopted) {
    std::vector<uint8_t> cut = ImageOf(kTag, kSnapshotVersion);
    // Only the last 8 bytes go. The front of the image stays as written, so the length is what the
    // load has to find wrong.
    cut.resize(cut.size() - 8);
    // The file that is one byte too big holds nothing but zeros, so its tag is wrong too. Its row
    // still expects the message about size, which means that the size has to be judged before the
    // contents.
    const RejectedFile cases[] = {
        {.what = "missing", .present = false},
        {.what = "wrong tag",
         .reason = "wrong tag or version",
         .bytes = ImageOf(RelocBlobTag("ZRKH"), kSnapshotVersion)},
        {.what = "wrong version", .reason = "wrong tag or version", .bytes = ImageOf(kTag, kSnapshotVersion + 1)},
        {.what = "cut short", .reason = "cut short", .bytes = cut},
        {.what = "empty", .reason = "empty", .bytes = {}},
        {.what = "one byte too big", .reason = "do not fit", .bytes = std::vector<uint8_t>(kSnapshotBlockSize + 1)},
    };
    for (const RejectedFile& file : cases) {
        SCOPED_TRACE(file.what);
        const test::TempBundle bundle;
        if (file.present) {
            WriteFile(bundle.Path() / kSnapshotFile, file.bytes);
        }
        // Starts after the file is written, so the single line expected below comes from the load.
        const LogCapture log;
        // A refused load must leave the model table at the size it had, whatever earlier tests put
        // there.
        const size_t modelsBefore = CModelInfoStore::GetTable().size();
        EXPECT_EQ(LoadGameDataSnapshot(), 0);
        EXPECT_EQ(CModelInfoStore::GetTable().size(), modelsBefore);
        if (*file.reason != '\0') {
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_NE(log.lines[0].find(file.reason), std::string::npos) << log.lines[0];
        }
    }
}

// The ids are also indices into the image's model array. With 301 as the highest, the array needs
// 302 entries, and those without a model stay null.
constexpr int kSimpleModel = 300;
constexpr int kGroupModel = 301;

/// Empty pools of map entities and of the links between them and the sectors, as every snapshot brings them.
void AddLevelPools(GameDataSnapshotRoot& root, cRelocBlobWriter& writer) {
    // The pools are static because the root keeps their addresses and the caller writes the image
    // only after this function has returned. Later calls use the same pools again, which works as
    // nothing here puts an entry into them.
    constexpr int32_t kSlots = 2;
    static CFixedPool<CBuilding> buildings(kSlots);
    static CFixedPool<CTreadable> treadables(kSlots);
    static CFixedPool<CDummy> dummies(kSlots);
    static CFixedPool<CSectorEntry> sectorLinks(kSlots);
    static CFixedPool<CEntityListNode> listNodes(kSlots);
    root.buildingPool = &buildings;
    root.treadablePool = &treadables;
    root.dummyPool = &dummies;
    root.sectorLinkPool = &sectorLinks;
    root.listNodePool = &listNodes;
    for (CFixedPoolBase* pool :
         std::initializer_list<CFixedPoolBase*>{&buildings, &treadables, &dummies, &sectorLinks, &listNodes}) {
        pool->AddToImage(writer);
    }
}

// What is registered is the address of each field in the root, not the pool that it points to. A
// field that was set to null is registered all the same. The calls come after the fields have
// their final values.
void AddLevelPoolPointers(GameDataSnapshotRoot& root, cRelocBlobWriter& writer) {
    for (const void* field :
         {static_cast<const void*>(&root.buildingPool), static_cast<const void*>(&root.treadablePool),
          static_cast<const void*>(&root.dummyPool), static_cast<const void*>(&root.sectorLinkPool),
          static_cast<const void*>(&root.listNodePool)}) {
        writer.AddPointer(field);
    }
}

/// A small image with the tables that no snapshot may lack, two others that show how the rest arrive, and two models
/// with scene objects of their own.
std::vector<uint8_t> SmallSnapshot() {
    cRelocBlobWriter writer;
    GameDataSnapshotRoot* root = writer.AddCopy(GameDataSnapshotRoot{.numModels = kGroupModel + 1});
    root->models = writer.AddArray(std::vector<CBaseModelInfo*>(kGroupModel + 1), alignof(CBaseModelInfo*));
    ModelIndexTable indices;
    // A value that LoadAndCheck looks for at the same index, to tell this table from a default
    // one.
    indices.entries[8] = 321;
    root->modelIndices = writer.AddCopy(indices);
    root->texDictionaries = writer.AddCopy(CTexDictionaryPool::Store{});
    root->collisionAreas = writer.AddCopy(CCollisionAreaStore::Areas{});
    root->objectData = writer.AddCopy(CObjectData::Table{});
    root->timeCycle = writer.AddCopy(CTimeCycle{});
    AddLevelPools(*root, writer);
    CSurfaceGripTable::Table grip{};
    // 0.625 is 5/8, which a float holds exactly, so the check after the load can compare with ==.
    grip[1][2] = 0.625f;
    root->surfaceGrip = writer.AddCopy(grip);

    // The models are made in the live store, and the root's array takes their addresses. Each must
    // also be written to the blob, or its array entry would point at nothing in the image.
    CSimpleModelInfo* simple = CModelInfoStore::AddSimpleModel(kSimpleModel);
    // An element by itself, without a group, while the second model below brings a whole group.
    // The two ways of holding scene objects are thus both covered.
    simple->elements[0] = test::NewElement();
    simple->numElements = 1;
    CElementGroupModelInfo* grouped = CModelInfoStore::AddElementGroupModel(kGroupModel);
    SceneElementGroup* group = test::NewGroup();
    test::AddMesh(group, group->frame, "hull");
    grouped->SetElementGroup(group);
    root->models[kSimpleModel] = simple;
    root->models[kGroupModel] = grouped;
    for (CBaseModelInfo* model : {static_cast<CBaseModelInfo*>(simple), static_cast<CBaseModelInfo*>(grouped)}) {
        model->WriteToBlob(writer);
    }
    // The two entries in the model array are pointers of their own, so they are registered beside
    // the pointer to the array. The null entries need nothing.
    for (const void* slot :
         {static_cast<const void*>(&root->models), static_cast<const void*>(&root->modelIndices),
          static_cast<const void*>(&root->texDictionaries), static_cast<const void*>(&root->collisionAreas),
          static_cast<const void*>(&root->objectData), static_cast<const void*>(&root->surfaceGrip),
          static_cast<const void*>(&root->timeCycle), static_cast<const void*>(&root->models[kSimpleModel]),
          static_cast<const void*>(&root->models[kGroupModel])}) {
        writer.AddPointer(slot);
    }
    AddLevelPoolPointers(*root, writer);
    return writer.WriteToMemory(kTag, kSnapshotVersion);
}

// Asks for a built mesh set and for a root frame that has no parent. For the hull, whose frame
// hangs below the group's frame, the root has to be the group's frame. A null element counts as
// not live.
bool IsLive(const SceneElement* element) {
    return element != nullptr && element->meshSet != nullptr && element->frame->root->parent == nullptr;
}

/// Runs in a child process of its own, as adopting the tables changes the stores for good.
[[noreturn]] void LoadAndCheck() {
    // The operands run from left to right, so the flag is read after the load and must still be
    // off then.
    const bool adopted = LoadGameDataSnapshot() == 1 && !gDataMode.loadFromTextFiles;
    // The table size comes from the root's model count, 302, and shows that the whole array was
    // taken over and not only the two models in it.
    const bool handedOut = CModelIndices::GetTable()->entries[8] == 321 && CSurfaceGripTable::table[1][2] == 0.625f &&
                           CModelInfoStore::GetTable().size() == kGroupModel + 1;
    const CSimpleModelInfo* simple = CModelInfoStore::GetSimple(kSimpleModel);
    const CBaseModelInfo* grouped = CModelInfoStore::Get(kGroupModel);
    // Each pointer is tested before it is followed, so a model that did not arrive gives exit code
    // 1 and not a crash.
    const bool rebuilt = simple != nullptr && IsLive(simple->elements[0]) && grouped != nullptr &&
                         grouped->GetRenderObject() != nullptr &&
                         IsLive(grouped->GetRenderObject()->AsGroup()->GetFirstElement());
    std::exit(adopted && handedOut && rebuilt ? 0 : 1);
}

// Adds nothing to ModelFixture but a suite name, which it needs: gtest does not allow TEST and
// TEST_F in one suite, and Snapshot uses TEST.
class SnapshotLoad : public test::ModelFixture {};

TEST_F(SnapshotLoad, AnAcceptedImageHandsItsTablesAndLiveModelsToTheStores) {
    // In this style the child starts the program afresh and runs the test from its top down to
    // EXPECT_EXIT. It therefore builds its own bundle and image and sets the data mode itself, so
    // everything the load needs must come before that statement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const test::TempBundle bundle;
    WriteFile(bundle.Path() / kSnapshotFile, SmallSnapshot());
    // The child's changes never reach this process, but the assignment below does, and later tests
    // would see it.
    const GameDataMode saved = gDataMode;
    gDataMode.loadFromTextFiles = false;
    EXPECT_EXIT(LoadAndCheck(), testing::ExitedWithCode(0), "");
    gDataMode = saved;
}

// Index of the dictionary slot, used both for filling the image and for the lookup after the load.
constexpr int kResidentSlot = 6;
constexpr int kPropModel = 302;

/// An image whose model refers to a built-in shape, and whose shared dictionary, which has no file to stream from,
/// comes as the names of its textures behind their byte count, laid out here by hand.
std::vector<uint8_t> SnapshotWithSharedParts() {
    RegisterBuiltinCollisionModels();
    cRelocBlobWriter writer;
    GameDataSnapshotRoot* root = writer.AddCopy(GameDataSnapshotRoot{.numModels = kPropModel + 1});
    root->models = writer.AddArray(std::vector<CBaseModelInfo*>(kPropModel + 1), alignof(CBaseModelInfo*));
    root->modelIndices = writer.AddCopy(ModelIndexTable{});
    root->texDictionaries = writer.AddCopy(CTexDictionaryPool::Store{});
    root->collisionAreas = writer.AddCopy(CCollisionAreaStore::Areas{});
    root->objectData = writer.AddCopy(CObjectData::Table{});
    root->timeCycle = writer.AddCopy(CTimeCycle{});
    AddLevelPools(*root, writer);

    CSimpleModelInfo* prop = CModelInfoStore::AddSimpleModel(kPropModel);
    prop->SetColModel(&GetBuiltinCollisionModel(BuiltinCollision::Prop), false);
    prop->WriteToBlob(writer);
    root->models[kPropModel] = prop;

    ByteWriter names;
    // The count leaves out its own four bytes: 32 + 4 + 128 = 164, in a record of 168 bytes. It
    // has to change with the number of textures listed below.
    names.WriteU32(32 + 4 + 2 * 2 * 32); // The name, the count, and two names for each texture.
    names.WriteFixedString("shared", 32);
    names.WriteU32(2);
    for (const char* texture : {"kerb", "brick"}) {
        names.WriteFixedString(texture, 32);
        // The second name is written even when blank, since each texture takes a fixed 64 bytes.
        names.WriteFixedString("", 32);
    }
    const uint8_t* record = writer.AddArray(names.Take(), 8);
    CTexDictionaryPool::Slot& slot = root->texDictionaries->slots[kResidentSlot];
    slot.inUse = true;
    // The slot's pointer leads to the raw record and not to a real dictionary. The cast only
    // satisfies the field's type, and nothing may use the pointer as a dictionary until the load
    // has built one from the names.
    slot.dictionary = reinterpret_cast<SceneTexDict*>(const_cast<uint8_t*>(record));
    // No surface grip table is set or registered here and the load must still succeed, so an image
    // may come without one.
    for (const void* field :
         {static_cast<const void*>(&root->models), static_cast<const void*>(&root->modelIndices),
          static_cast<const void*>(&root->texDictionaries), static_cast<const void*>(&root->collisionAreas),
          static_cast<const void*>(&root->objectData), static_cast<const void*>(&root->models[kPropModel]),
          static_cast<const void*>(&root->timeCycle), static_cast<const void*>(&slot.dictionary)}) {
        writer.AddPointer(field);
    }
    AddLevelPoolPointers(*root, writer);
    return writer.WriteToMemory(kTag, kSnapshotVersion);
}

[[noreturn]] void LoadAndCheckSharedParts() {
    const bool adopted = LoadGameDataSnapshot() == 1;
    const CBaseModelInfo* prop = CModelInfoStore::Get(kPropModel);
    // Compares addresses and not contents: a copy of the shape inside the image would fail.
    const bool sameShape = prop != nullptr && prop->GetColModel() == &GetBuiltinCollisionModel(BuiltinCollision::Prop);
    const SceneTexDict* shared = CTexDictionaryPool::GetDictionary(kResidentSlot);
    // The name slate was never written, so finding it would mean that the lookup answers to any
    // name.
    const bool rebuilt = shared != nullptr && shared->FindTexture("kerb") != nullptr &&
                         shared->FindTexture("brick") != nullptr && shared->FindTexture("slate") == nullptr;
    std::exit(adopted && sameShape && rebuilt ? 0 : 1);
}

TEST_F(SnapshotLoad, BuiltInShapesAreReferredToAndTheSharedDictionaryIsBuiltAgain) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const test::TempBundle bundle;
    WriteFile(bundle.Path() / kSnapshotFile, SnapshotWithSharedParts());
    const GameDataMode saved = gDataMode;
    gDataMode.loadFromTextFiles = false;
    EXPECT_EXIT(LoadAndCheckSharedParts(), testing::ExitedWithCode(0), "");
    gDataMode = saved;
}

// Serves as the model id and as the index of the model's resource slot.
constexpr int kPlacedModel = 310;

/// An image whose resource table still places a model where the archive that it was written against had its file.
std::vector<uint8_t> SnapshotWithStalePlaces() {
    cRelocBlobWriter writer;
    GameDataSnapshotRoot* root = writer.AddCopy(GameDataSnapshotRoot{.numModels = kPlacedModel + 1});
    root->models = writer.AddArray(std::vector<CBaseModelInfo*>(kPlacedModel + 1), alignof(CBaseModelInfo*));
    root->modelIndices = writer.AddCopy(ModelIndexTable{});
    root->texDictionaries = writer.AddCopy(CTexDictionaryPool::Store{});
    root->collisionAreas = writer.AddCopy(CCollisionAreaStore::Areas{});
    root->objectData = writer.AddCopy(CObjectData::Table{});
    root->timeCycle = writer.AddCopy(CTimeCycle{});
    AddLevelPools(*root, writer);
    CSimpleModelInfo* kiosk = CModelInfoStore::AddSimpleModel(kPlacedModel);
    // The name ties the model to the archive's entry kiosk.mdl, so the two must stay in step.
    kiosk->SetName("kiosk");
    kiosk->WriteToBlob(writer);
    root->models[kPlacedModel] = kiosk;
    CResourceTable table;
    // The stale place, 77 and 3, differs from the directory's 5 and 2 in both numbers, so neither
    // can pass by chance if it is left as it was.
    table.slots[kPlacedModel].position = 77;
    table.slots[kPlacedModel].size = 3;
    // The other images here leave this table out, so the load must cope with both.
    root->resources = writer.AddCopy(table);
    for (const void* field :
         {static_cast<const void*>(&root->models), static_cast<const void*>(&root->modelIndices),
          static_cast<const void*>(&root->texDictionaries), static_cast<const void*>(&root->collisionAreas),
          static_cast<const void*>(&root->objectData), static_cast<const void*>(&root->timeCycle),
          static_cast<const void*>(&root->models[kPlacedModel]), static_cast<const void*>(&root->resources)}) {
        writer.AddPointer(field);
    }
    AddLevelPoolPointers(*root, writer);
    return writer.WriteToMemory(kTag, kSnapshotVersion);
}

[[noreturn]] void LoadAndCheckPlaces() {
    const bool adopted = LoadGameDataSnapshot() == 1;
    const CResourceSlot& slot = CResourceStreamer::GetSlot(kPlacedModel);
    // Both numbers must have changed, 77 to 5 and 3 to 2; replacing only the position is not
    // enough.
    std::exit(adopted && slot.position == 5 && slot.size == 2 ? 0 : 1);
}

// An image-data run streams from an archive of images, whose files lie elsewhere than the files did.
TEST_F(SnapshotLoad, TheArchiveThatIsThereNowPlacesTheFiles) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const test::TempBundle bundle;
    WriteFile(bundle.Path() / kSnapshotFile, SnapshotWithStalePlaces());
    // Seven sectors are just enough: the entry starts at sector 5 and takes 2, so it ends where
    // the archive does.
    WriteFile(bundle.Path() / "Models/zrk3.img", std::vector<uint8_t>(7 * kImageSectorSize));
    ByteWriter directory; // One entry: first sector, sectors, and the name.
    directory.WriteU32(5);
    directory.WriteU32(2);
    directory.WriteFixedString("kiosk.mdl", kImageEntryNameSize);
    WriteFile(bundle.Path() / "Models/zrk3.dir", directory.Bytes());
    const GameDataMode saved = gDataMode;
    gDataMode.loadFromTextFiles = false;
    EXPECT_EXIT(LoadAndCheckPlaces(), testing::ExitedWithCode(0), "");
    gDataMode = saved;
}

using RootEdit = std::function<void(GameDataSnapshotRoot&)>;

/// Every table that no snapshot may lack, then one of them taken out again.
std::vector<uint8_t> SnapshotWithout(const RootEdit& takeOut) {
    cRelocBlobWriter writer;
    GameDataSnapshotRoot* root = writer.AddCopy(GameDataSnapshotRoot{.numModels = 1});
    root->models = writer.AddArray(std::vector<CBaseModelInfo*>(1), alignof(CBaseModelInfo*));
    root->modelIndices = writer.AddCopy(ModelIndexTable{});
    root->texDictionaries = writer.AddCopy(CTexDictionaryPool::Store{});
    root->collisionAreas = writer.AddCopy(CCollisionAreaStore::Areas{});
    root->objectData = writer.AddCopy(CObjectData::Table{});
    root->timeCycle = writer.AddCopy(CTimeCycle{});
    AddLevelPools(*root, writer);
    // Runs after every table has been added and before the pointers are registered. Only the
    // root's field is cleared, so the table's bytes may still be in the image, but nothing in the
    // root leads to them.
    takeOut(*root);
    for (const void* field :
         {static_cast<const void*>(&root->models), static_cast<const void*>(&root->modelIndices),
          static_cast<const void*>(&root->texDictionaries), static_cast<const void*>(&root->collisionAreas),
          static_cast<const void*>(&root->objectData), static_cast<const void*>(&root->timeCycle)}) {
        writer.AddPointer(field);
    }
    AddLevelPoolPointers(*root, writer);
    return writer.WriteToMemory(kTag, kSnapshotVersion);
}

// Runs in the child and captures the log there, as a capture in the parent would not see the
// child's lines. The word looked for sets this refusal apart from those for size, tag or version.
[[noreturn]] void LoadAndExpectRefusal() {
    const LogCapture log;
    const size_t modelsBefore = CModelInfoStore::GetTable().size();
    const bool refused = LoadGameDataSnapshot() == 0 && CModelInfoStore::GetTable().size() == modelsBefore &&
                         log.lines.size() == 1 && log.lines[0].find("lacks") != std::string::npos;
    std::exit(refused ? 0 : 1);
}

// One row names the table to take out and the edit that does it. A row expects a refusal unless it
// says otherwise.
struct MissingTable {
    const char* what = "";
    RootEdit takeOut;
    bool accepted = false;
};

// A start-up that reads no text file makes none of these, and the level would crash on the first that it looks for.
TEST_F(SnapshotLoad, AnImageWithoutAPoolOrItsTimeCycleIsRefused) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The first row takes nothing out and must be accepted. It shows that the refusals in the
    // other rows come from the one missing table and not from a fault in the image they share.
    const MissingTable cases[] = {
        {"nothing", [](GameDataSnapshotRoot&) {}, true},
        {"time cycle", [](GameDataSnapshotRoot& root) { root.timeCycle = nullptr; }},
        {"building pool", [](GameDataSnapshotRoot& root) { root.buildingPool = nullptr; }},
        {"treadable pool", [](GameDataSnapshotRoot& root) { root.treadablePool = nullptr; }},
        {"dummy pool", [](GameDataSnapshotRoot& root) { root.dummyPool = nullptr; }},
        {"sector link pool", [](GameDataSnapshotRoot& root) { root.sectorLinkPool = nullptr; }},
        {"list node pool", [](GameDataSnapshotRoot& root) { root.listNodePool = nullptr; }},
    };
    const GameDataMode saved = gDataMode;
    gDataMode.loadFromTextFiles = false;
    // A child goes through this loop again up to its own row, but gtest skips the death tests of
    // the rows before it. No table has been adopted by the time the row in question loads.
    for (const MissingTable& missing : cases) {
        SCOPED_TRACE(missing.what);
        const test::TempBundle bundle;
        WriteFile(bundle.Path() / kSnapshotFile, SnapshotWithout(missing.takeOut));
        if (missing.accepted) {
            // Exits with 0 only on success, so that both branches read the same exit code as a
            // pass.
            EXPECT_EXIT(std::exit(LoadGameDataSnapshot() == 1 ? 0 : 1), testing::ExitedWithCode(0), "");
        } else {
            EXPECT_EXIT(LoadAndExpectRefusal(), testing::ExitedWithCode(0), "");
        }
    }
    gDataMode = saved;
}

// One row sets the two mode flags, says whether the file is cut, and gives the words expected in
// the log. With neither flag set it stands for a run on plain data.
struct DeflatedCase {
    const char* what = "";
    bool imageData = false;
    bool uncompressedSnapshot = false;
    bool cut = false;
    const char* line = nullptr; ///< Words of the one line that the load ends with; null when the file is not read.
};

// Only in image-data mode, and unless the plain file is asked for, is the deflated file read; only a whole one gets as
// far as its tables, of which the image that it holds has none.
TEST(Snapshot, TheCompressedFileIsReadOnlyInImageDataModeAndMustInflateWhole) {
    const std::vector<uint8_t> image = ImageOf(kTag, kSnapshotVersion);
    // compressBound gives the largest size that compress can need, so room cannot run out. The
    // size variable goes in as the capacity and comes back as the length used, to which the buffer
    // is then trimmed.
    std::vector<uint8_t> deflated(compressBound(image.size()));
    uLongf deflatedSize = deflated.size();
    ASSERT_EQ(compress(deflated.data(), &deflatedSize, image.data(), image.size()), Z_OK);
    deflated.resize(deflatedSize);
    const DeflatedCase cases[] = {
        {.what = "image data", .imageData = true, .line = "GAME.DTZ: the snapshot lacks"},
        {.what = "image data, cut", .imageData = true, .cut = true, .line = "GAME.DTZ: the snapshot does not inflate"},
        {.what = "plain data"},
        {.what = "image data, plain file asked for", .imageData = true, .uncompressedSnapshot = true},
    };
    for (const DeflatedCase& entry : cases) {
        SCOPED_TRACE(entry.what);
        const test::TempBundle bundle;
        // The cut file keeps the first half of the stream. It begins like a whole one and fails
        // only because its end is missing.
        WriteFile(bundle.Path() / kCompressedSnapshotFile,
                  entry.cut ? std::vector<uint8_t>(deflated.begin(), deflated.begin() + deflated.size() / 2)
                            : deflated);
        const GameDataMode saved = gDataMode;
        // These loads need no child process, since each row expects a refusal, which adopts
        // nothing.
        gDataMode.imageData = entry.imageData;
        gDataMode.uncompressedSnapshot = entry.uncompressedSnapshot;
        const LogCapture log;
        EXPECT_EQ(LoadGameDataSnapshot(), 0);
        // Put back before the checks below, because a failing ASSERT leaves the test at once and
        // would skip a later restore.
        gDataMode = saved;
        if (entry.line == nullptr) {
            // No row writes the plain file, so its absence may well be logged. Only a line that
            // speaks of the snapshot would show that the deflated file was read.
            for (const std::string& line : log.lines) {
                EXPECT_EQ(line.find("snapshot"), std::string::npos) << line;
            }
            continue;
        }
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(entry.line), std::string::npos) << log.lines[0];
    }
}

} // namespace
