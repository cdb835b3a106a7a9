/*
 * Drives the resource streamer over small levels built for each test, from request through reading
 * and conversion to removal. A test defines its models and files first, then calls LoadLevel, and
 * only then uses resource numbers. Requests are served either by frames, through StreamUntilDone,
 * or in bulk, through LoadAllRequested, and the tests then look at the streamer's lists, slot
 * states and render objects. Flags and reference counts decide together what may stay in memory,
 * and many tests vary one while the other is held.
 */
#include "streaming/ResourceStreamer.h"

#include "base/RelocBlobWriter.h"
#include "base/ScopedValue.h"
#include "base/StringUtil.h"
#include "render/scene/SceneTexture.h"
#include "streaming/CdStream.h"
#include "streaming/ImageDirectory.h"
#include "streaming/TexDictionaryPool.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/cutscene/Cutscene.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "support/LevelFixture.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

namespace {

using Streamer = CResourceStreamer;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr ResourceFlags kWanted = {ResourceFlag::Wanted};
constexpr ResourceFlags kKept = {ResourceFlag::KeptByGame};

// Dictionaries share one numbering with models and other resources, so a pool slot is offset by
// the first dictionary's number. The name must already have a slot.
int DictionaryResource(std::string_view name) {
    return kFirstTexDictResource + CTexDictionaryPool::FindSlot(name);
}

// Follows the links in the slots from head to tail, so the result also shows the order of the
// list.
std::vector<int> Members(const CResourceList& list) {
    std::vector<int> members;
    for (int resource = list.head; resource != kNoResource; resource = Streamer::GetSlot(resource).next) {
        members.push_back(resource);
    }
    return members;
}

// The model number must be defined, since its info is used without a check.
bool HasRenderObject(int model) {
    return CModelInfoStore::Get(model)->GetRenderObject() != nullptr;
}

class ResourceStreamerThreadTest : public test::LevelFixture {
protected:
    /// Runs frames until nothing is requested or being read, and lists the resources as their reads begin.
    static std::vector<int> StreamUntilDone() {
        std::vector<int> order;
        // All hundred frames run even if the queue empties sooner; the check after the loop
        // catches one that never does.
        for (int frame = 0; frame < 100; ++frame) {
            StreamFrames();
            for (int resource = 0; resource < kNumResources; ++resource) {
                // A read may last several frames, so a resource equal to the last one listed is
                // not listed again. A read is seen only if it is still under way when StreamFrames
                // returns.
                if (Streamer::GetState(resource) == LoadState::Reading && (order.empty() || order.back() != resource)) {
                    order.push_back(resource);
                }
            }
        }
        EXPECT_EQ(Streamer::GetNumRequested(), 0);
        return order;
    }

    /// Defines that many vehicles from the first number on.
    void AddVehicles(int count) {
        // Definitions and files go in before LoadLevel; the file has the vehicle's name, by which
        // the two are matched.
        for (int i = 0; i < count; ++i) {
            const std::string name = FormatString("wagon%d", i);
            level.definitions.Add(sample::VehicleDefinition{.id = {FixedModel::FirstVehicle + i, name},
                                                            .kind = "train",
                                                            .handling = "CAR00",
                                                            .gameName = "WAGON",
                                                            .vehicleClass = "ignore"});
            level.AddStreamedModel(name, BoxModelFile("chassis"));
        }
    }

    static void LoadVehicles(int count, bool referenced) {
        for (int model = FixedModel::FirstVehicle; model < FixedModel::FirstVehicle + count; ++model) {
            // The request is a kept one because a merely wanted vehicle is turned away once twelve
            // are in use, and one test loads twenty. Loading them one by one keeps them in the
            // order of their numbers.
            Streamer::RequestResource(model, kKept);
            ASSERT_TRUE(Streamer::LoadAllRequested(false));
            // Without the flag only a reference protects the vehicle, so `referenced` decides
            // whether a later one may displace it.
            Streamer::ClearKeepFlag1(model);
            if (referenced) {
                CModelInfoStore::Get(model)->AddRef();
            }
        }
    }
};

TEST_F(ResourceStreamerThreadTest, ModelWaitsForItsDictionaryAndTakesItAlongWhenItGoes) {
    const int kiosk = AddProp("kiosk", "street");
    AddDictionary("street");
    LoadLevel();
    const int street = DictionaryResource("street");

    Streamer::RequestResource(kiosk, kWanted);
    // One request for the model queues its dictionary too. The model stands first in the list, yet
    // the dictionary is read first, because the model cannot be converted without it.
    EXPECT_THAT(Members(Streamer::GetTable().requested), ElementsAre(kiosk, street));
    EXPECT_THAT(StreamUntilDone(), ElementsAre(street, kiosk));
    EXPECT_TRUE(HasRenderObject(kiosk));
    // Streamed in by frames, the model starts fully transparent; the bulk load in
    // OnlyWhatNothingKeepsOrUsesIsRemoved leaves alpha at 255.
    EXPECT_EQ(CModelInfoStore::GetSimple(kiosk)->alpha, 0);

    // Removing the kiosk gives up the last reference to its dictionary, which therefore goes in
    // the same call.
    Streamer::RemoveUnusedResources();
    EXPECT_FALSE(HasRenderObject(kiosk));
    EXPECT_FALSE(Streamer::IsLoaded(street));
    EXPECT_THAT(Members(Streamer::GetTable().removable), ElementsAre());
}

TEST_F(ResourceStreamerThreadTest, ADictionaryGoesWithItsLastReference) {
    AddDictionary("street");
    LoadLevel();
    const int slot = CTexDictionaryPool::FindSlot("street");
    Streamer::RequestResource(DictionaryResource("street"), kKept);
    ASSERT_TRUE(Streamer::LoadAllRequested(false));
    CTexDictionaryPool::AddRef(slot);
    CTexDictionaryPool::AddRef(slot);

    CTexDictionaryPool::Release(slot);
    EXPECT_NE(CTexDictionaryPool::GetDictionary(slot), nullptr);

    // The count falls to zero here and the dictionary goes at once, although its KeptByGame flag
    // was never cleared: the flag does not outweigh the last release.
    CTexDictionaryPool::Release(slot);
    EXPECT_EQ(CTexDictionaryPool::GetDictionary(slot), nullptr);
    EXPECT_FALSE(Streamer::IsLoaded(DictionaryResource("street")));
}

TEST_F(ResourceStreamerThreadTest, ADictionaryImageNeedsASlotInUse) {
    LoadLevel();
    // Builds the image of an empty dictionary in memory, so the slot is the one thing that differs
    // between the two calls.
    const auto install = [](int slot) {
        const SceneOwner<SceneTexDict> dictionary(SceneTexDict::Create());
        cRelocBlobWriter writer;
        writer.AddArray(dictionary->ToImageRecord(), alignof(void*));
        std::vector<uint8_t> image = writer.WriteToMemory(RelocBlobTag("tex"), 0);
        return Streamer::InstallTexDictionaryBlob(image, slot, false);
    };

    EXPECT_FALSE(install(CTexDictionaryPool::kNoSlot));
    EXPECT_TRUE(install(CTexDictionaryPool::AddSlot("tiles")));
}

TEST_F(ResourceStreamerThreadTest, ReadsOnFromTheHeadAndPrioritiesFirst) {
    std::vector<int> models;
    // Each prop's file takes one sector, so the props lie at 40, 40 + 1 + 59 = 100, 100 + 1 + 798
    // = 899 and, after an empty gap, 900. The one at 899 is never requested.
    for (const int gap : {40, 59, 798, 0}) {
        bundle.AddImageEntry(FormatString("gap%d.bin", gap), sample::Bytes(gap * kImageSectorSize));
        models.push_back(AddProp(FormatString("prop%zu", models.size())));
    }
    LoadLevel();
    const int at40 = models[0];
    const int at100 = models[1];
    const int at900 = models[3];
    ASSERT_EQ(Streamer::GetSlot(at100).position, 100u);
    ASSERT_EQ(Streamer::GetSlot(at900).position, 900u);
    std::vector<uint8_t> sector(kImageSectorSize);
    // Reading sector 499 leaves the head at 500. The next file from there on is at 900, after
    // which the search wraps round to 40 and then 100.
    CdStream_Read(2, sector.data(), 499, 1);
    CdStream_Sync(2);

    for (const int model : {at100, at40, at900}) {
        Streamer::RequestResource(model, kWanted);
    }
    EXPECT_THAT(StreamUntilDone(), ElementsAre(at900, at40, at100));

    // The models must be gone before they can be read a second time.
    Streamer::RemoveIdleModels();
    for (const int model : {at100, at40, at900}) {
        Streamer::RequestResource(model, kWanted);
    }
    // A second request adds its flag to the pending one. From the head at 101 the order would be
    // 900, 40, 100; priority puts 100 first, and the other two follow from there.
    Streamer::RequestResource(at100, {ResourceFlag::Priority});
    EXPECT_THAT(StreamUntilDone(), ElementsAre(at100, at900, at40));
    EXPECT_EQ(Streamer::GetTable().numPriorities, 0);
}

TEST_F(ResourceStreamerThreadTest, RequestsLiveAsLongAsTheirFlagsSay) {
    const int first = AddProp("first");
    const int second = AddProp("second");
    const int third = AddProp("third");
    LoadLevel();

    // Without flags a request lasts only for the moment: the first is already being read after the
    // frames, while the second has been dropped.
    Streamer::RequestResource(first, {});
    Streamer::RequestResource(second, {});
    Streamer::RequestResource(third, {ResourceFlag::KeptByMission, ResourceFlag::KeptByScript});
    StreamFrames();
    EXPECT_EQ(Streamer::GetState(first), LoadState::Reading);
    EXPECT_EQ(Streamer::GetState(second), LoadState::NotLoaded);
    // Two flags hold this request, and each call clears one of them, so it is withdrawn only after
    // the second call. The file being read does not count as requested.
    Streamer::ClearKeepFlag2(third);
    EXPECT_EQ(Streamer::GetState(third), LoadState::Requested);
    Streamer::ClearKeepFlag80(third);
    EXPECT_EQ(Streamer::GetNumRequested(), 0);

    // The read is still under way and cannot be called back, so the frames that follow let it
    // finish.
    Streamer::RemoveResource(first);
    StreamFrames();
    EXPECT_FALSE(HasRenderObject(first)) << "The data of a cancelled read is thrown away";

    // The first and last numbers lie just outside the table, and the others have no definition in
    // this level. Requests for them must be ignored, not followed into a missing model.
    for (const int undefined : {-1, 7, 157, 4899, kNumResources}) {
        Streamer::RequestResource(undefined, kKept);
        Streamer::ClearKeepFlag1(undefined);
        EXPECT_EQ(Streamer::GetState(undefined), LoadState::NotLoaded) << undefined;
    }
}

TEST_F(ResourceStreamerThreadTest, OnlyWhatNothingKeepsOrUsesIsRemoved) {
    const int idle = AddProp("idle");
    const int used = AddProp("used");
    const int scripted = AddProp("scripted");
    // This model comes from a model file loaded with the level and not from the archive, so
    // nothing could stream it back in.
    const int resident = level.definitions.Add(sample::ObjectDefinition{{level.NewMapModel(), "wheel"}});
    level.AddModelFile("wheels", BoxModelFile("wheel"));
    LoadLevel();
    for (const int model : {idle, used, scripted}) {
        Streamer::RequestResource(model, {});
    }
    ASSERT_TRUE(Streamer::LoadAllRequested(false));
    EXPECT_EQ(CModelInfoStore::GetSimple(idle)->alpha, 255);
    CModelInfoStore::Get(used)->AddRef();

    // Asking again for a loaded model applies the new flags: the mission's flag takes `scripted`
    // off the removable list, while `idle` stays on it.
    Streamer::RequestResource(idle, {});
    Streamer::RequestResource(scripted, {ResourceFlag::KeptByMission});
    // A referenced model is still listed as removable; its references are checked when removal is
    // tried, which is why `used` survives.
    EXPECT_THAT(Members(Streamer::GetTable().removable), ElementsAre(idle, used));
    Streamer::RemoveUnusedResources();
    EXPECT_FALSE(HasRenderObject(idle));
    EXPECT_TRUE(HasRenderObject(scripted));

    // This also takes away what the mission's flag held, but not what is referenced.
    Streamer::ReleaseAllUnflagged();
    Streamer::RemoveResource(resident);
    EXPECT_FALSE(HasRenderObject(scripted));
    EXPECT_TRUE(HasRenderObject(used));
    EXPECT_TRUE(HasRenderObject(resident));
}

TEST_F(ResourceStreamerThreadTest, AnimationFilesWaitForTheDefaultPedAndForTheEndOfACutscene) {
    // The default pedestrian is defined but gets no file, and it is not loaded until
    // RequestStartModels asks for it.
    level.definitions.Add(sample::ObjectDefinition{{FixedModel::DefaultCivilian, "anybody"}});
    level.definitions.Add(sample::WeaponDefinition{{FixedModel::Pistol, "pistol"}, "handgun"});
    level.AddStreamedModel("pistol", BoxModelFile("pistol"));
    level.AddStreamedAnimations("handgun", sample::Bytes(16));
    LoadLevel();
    const int handgun = kFirstAnimResource + CAnimStore::GetFileIndex("handgun");

    Streamer::RequestResource(FixedModel::Pistol, kKept);
    // The bulk load succeeds with both requests still pending: the pistol waits for its
    // animations, and they wait for the pedestrian. Having nothing ready to read is not a failure.
    EXPECT_TRUE(Streamer::LoadAllRequested(false));
    EXPECT_THAT(Members(Streamer::GetTable().requested), ElementsAre(FixedModel::Pistol, handgun));
    {
        // The pedestrian arrives within this block, so from then on the cutscene alone holds the
        // animation file back.
        const ScopedValue cutscene(CutsceneActive, true);
        Streamer::RequestStartModels();
        Streamer::LoadAllRequested(false);
        EXPECT_TRUE(Streamer::IsLoaded(FixedModel::DefaultCivilian)) << "It has no file, so there is nothing to read";
        EXPECT_EQ(Streamer::GetNextRequested(0, false), kNoResource);
    }
    EXPECT_EQ(Streamer::GetNextRequested(0, false), handgun);
}

TEST_F(ResourceStreamerThreadTest, ThirteenthVehicleDisplacesAnUnreferencedOne) {
    AddVehicles(13);
    LoadLevel();
    LoadVehicles(12, true);
    const int spare = FixedModel::FirstVehicle + 5;
    const int newcomer = FixedModel::FirstVehicle + 12;
    // The sixth of the twelve vehicles is now the only one without a reference, and so the only
    // one that can make room.
    CModelInfoStore::Get(spare)->RemoveRef();

    Streamer::RequestResource(newcomer, kWanted);
    StreamUntilDone();
    EXPECT_TRUE(HasRenderObject(newcomer));
    EXPECT_FALSE(HasRenderObject(spare));
    EXPECT_EQ(Streamer::GetNumVehicleModels(), 12);

    // The newcomer was never referenced, so now it is the one to go, and the count stays at
    // twelve.
    Streamer::RequestResource(spare, kWanted);
    Streamer::LoadAllRequested(false);
    EXPECT_TRUE(HasRenderObject(spare));
    EXPECT_FALSE(HasRenderObject(newcomer));
    EXPECT_EQ(Streamer::GetNumVehicleModels(), 12);
}

TEST_F(ResourceStreamerThreadTest, WithAllVehiclesInUseOnlyAKeptOneGetsIn) {
    AddVehicles(13);
    LoadLevel();
    LoadVehicles(12, true);
    const int newcomer = FixedModel::FirstVehicle + 12;

    Streamer::RequestResource(newcomer, kWanted);
    // The file is read once before the vehicle is turned away, and the request is dropped instead
    // of being repeated.
    EXPECT_THAT(StreamUntilDone(), ElementsAre(newcomer));
    EXPECT_EQ(Streamer::GetState(newcomer), LoadState::NotLoaded);

    // A kept request goes beyond the usual twelve when none of them can be removed.
    Streamer::RequestResource(newcomer, kKept);
    StreamUntilDone();
    EXPECT_TRUE(HasRenderObject(newcomer));
    EXPECT_EQ(Streamer::GetNumVehicleModels(), 13);
}

TEST_F(ResourceStreamerThreadTest, FullVehicleRingRefusesAModelUntilThereIsRoom) {
    AddVehicles(21);
    LoadLevel();
    // Twenty referenced vehicles fill the ring, so even a kept request finds no place for the
    // next.
    LoadVehicles(20, true);
    const int newcomer = FixedModel::FirstVehicle + 20;
    const LogCapture log;

    Streamer::RequestResource(newcomer, kKept);
    // Four attempts are one more than a file that fails to convert is given, which shows that a
    // full ring is not counted as a failure of the file.
    for (int attempt = 0; attempt < 4; ++attempt) {
        EXPECT_FALSE(Streamer::LoadAllRequested(false));
        EXPECT_FALSE(HasRenderObject(newcomer));
        EXPECT_EQ(Streamer::GetState(newcomer), LoadState::Requested) << "each bulk load stops at it and asks again";
    }
    EXPECT_TRUE(log.lines.empty());

    // One vehicle without a reference is enough: it makes way, and the pending request succeeds.
    CModelInfoStore::Get(FixedModel::FirstVehicle)->RemoveRef();
    EXPECT_TRUE(Streamer::LoadAllRequested(false));
    EXPECT_TRUE(HasRenderObject(newcomer));
}

TEST_F(ResourceStreamerThreadTest, SpecialCharacterTakesAnUnplacedFileByName) {
    // The special character number 1 in the requests below is the second one, as they count from
    // 0.
    constexpr int kSlot = FixedModel::FirstSpecialCharacter + 1;
    level.definitions.Add(sample::HierarchyDefinition{{kSlot, "special02"}});
    level.definitions.Add(sample::HierarchyDefinition{{FixedModel::Player, "plr3"}});
    // No definition uses these names, so the files belong to no model until a special character
    // asks for them.
    for (const char* name : {"mayor", "csplr3"}) {
        level.AddStreamedModel(name, BoxModelFile(name));
    }
    AddDictionary("mayor");
    LoadLevel();
    CBaseModelInfo& info = *CModelInfoStore::Get(kSlot);

    // The file is found whatever the case of the name, while the model keeps the spelling of the
    // request. The dictionary of the same name comes with it.
    Streamer::RequestSpecialCharacter(1, "MAYOR", {ResourceFlag::KeptByMission});
    Streamer::LoadAllRequested(false);
    ASSERT_TRUE(Streamer::IsSpecialCharacterLoaded(1));
    EXPECT_STREQ(CTexDictionaryPool::GetName(info.texDictionary), "mayor");

    const LogCapture log;
    // A name without a file is logged and changes nothing, so the character loaded before stays
    // usable.
    Streamer::RequestSpecialCharacter(1, "nobody", kKept);
    EXPECT_STREQ(info.GetName(), "MAYOR");
    EXPECT_TRUE(HasRenderObject(kSlot));
    EXPECT_THAT(log.lines, ElementsAre(HasSubstr("nobody")));

    // A user that cannot be removed holds neither the change up, nor the old dictionary afterwards.
    info.AddRef();
    // No file is called csquon_a; the character ends up with csplr3, which is the player's name
    // plr3 after "cs". That file has no dictionary of its own, hence "generic".
    Streamer::RequestSpecialCharacter(1, "csquon_a", kKept);
    Streamer::LoadAllRequested(false);
    EXPECT_STREQ(info.GetName(), "csplr3");
    EXPECT_STREQ(CTexDictionaryPool::GetName(info.texDictionary), "generic");
    EXPECT_TRUE(HasRenderObject(kSlot));
    EXPECT_EQ(CTexDictionaryPool::GetRefCount(CTexDictionaryPool::FindSlot("mayor")), 0);
}

// The parameter chooses how requests are served: true for bulk loads, false for frames.
class DamagedArchiveThreadTest : public ResourceStreamerThreadTest, public testing::WithParamInterface<bool> {};

TEST_P(DamagedArchiveThreadTest, WhatIsSoundLoadsAndTheRestIsGivenUp) {
    const int beyondTheEnd = AddProp("lost");
    // The model's own file is sound, but it depends on a dictionary that cannot be converted, so
    // it must be given up as well.
    const int badDictionary = AddProp("plain", "torn");
    level.AddStreamedDictionary("torn", sample::Bytes(100, 0xFF));
    const int badModel = level.definitions.Add(sample::HierarchyDefinition{{level.NewMapModel(), "garbled"}});
    level.AddStreamedModel("garbled", sample::Bytes(100, 0xFF));
    const int sound = AddProp("sound");
    LoadLevel();
    // As if the archive had been cut off before the file. A file cut off within its last sectors still loads,
    // since a read that delivers any data succeeds.
    Streamer::GetTable().slots[beyondTheEnd].position += 100000;
    const LogCapture log;

    const auto requestAll = [&] {
        for (const int model : {beyondTheEnd, badDictionary, badModel, sound}) {
            Streamer::RequestResource(model, kKept);
        }
    };
    requestAll();
    if (const bool atOnce = GetParam()) {
        // Each bulk load stops at the first file that does not convert, and leaves what is still requested.
        EXPECT_FALSE(Streamer::LoadAllRequested(atOnce));
        EXPECT_GT(Streamer::GetNumRequested(), 0);
        // A file that fails to convert is given up on its third attempt.
        for (int call = 0; call < 10 && Streamer::GetNumRequested() > 0; ++call) {
            // Two files that do not convert, at three attempts each, account for six stops, which
            // the first call and these ten can hold.
            Streamer::LoadAllRequested(atOnce);
        }
    } else {
        StreamUntilDone();
    }
    EXPECT_TRUE(HasRenderObject(sound));
    for (const int model : {beyondTheEnd, badDictionary, badModel}) {
        EXPECT_EQ(Streamer::GetState(model), LoadState::NotLoaded) << model;
    }
    // The log names the torn dictionary itself and not the model that was waiting for it.
    for (const char* name : {"'lost' is not loaded", "'torn' is not loaded", "'garbled' is not loaded"}) {
        EXPECT_THAT(log.lines, testing::Contains(HasSubstr(name)));
    }
    // The file that the lost sectors should have come from is named.
    EXPECT_THAT(log.lines,
                testing::Contains(HasSubstr("'lost' is not loaded: its sectors cannot be read from Models/zrk3.img")));
    // The sound model is already loaded and the others are marked as given up, so asking again
    // queues nothing.
    requestAll();
    EXPECT_EQ(Streamer::GetNumRequested(), 0);
}

// Both ways of loading must end with the same states and the same log lines.
INSTANTIATE_TEST_SUITE_P(AtOnceOrByFrames, DamagedArchiveThreadTest, testing::Bool());

} // namespace
