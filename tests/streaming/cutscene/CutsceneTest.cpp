/*
 * Plays a small cutscene in a level built for the test, and checks its objects, subtitles and
 * attachments on the way and the world it leaves behind. The script parser is tested alone, from
 * text. Prepare writes the scene and loads the level, so changes to scene must come before it;
 * Start then takes the cutscene from loading to running, and Step advances it frame by frame. The
 * cutscene, time cycle and player are reached through globals, which the fixture's destructor
 * clears.
 */
#include "base/FrameTimer.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "effects/TimeCycle.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "peds/population/PedPopulation.h"
#include "render/scene/SceneFrame.h"
#include "sample/people/Clip.h"
#include "sample/people/Figure.h"
#include "sample/people/Skeleton.h"
#include "sample/writers/CutsceneWriter.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/anim/AnimStoreTables.h"
#include "streaming/cutscene/CutsceneRecord.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "support/LevelFixture.h"
#include "support/LogCapture.h"
#include "traffic/TrafficManager.h"
#include "world/Pools.h"
#include "world/objects/CutsceneObject.h"
#include "world/objects/DummyObject.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace sample::people;
using namespace std::string_view_literals;
using test::IsNear;

TEST(CutsceneScript, ReadsEverySection) {
    // Rows that are incomplete or do not parse are dropped: "2 idle" has no animation, "soon" is
    // no number and "0,1" lacks a bone. "model list" opens no section, or the info after it would
    // be lost. The NUL ends the text, so "after" gives no subtitle; the sv suffix is what carries
    // the bytes behind the NUL to the parser.
    const CutsceneScript script = ParseCutsceneScript(
        "model list\r\ninfo\r\nname x\r\noffset 1.5 -2 3\r\nend\r\n\r\n"
        "model\n1, Ferryman, Walk,Face\n2 idle\n3 crate crate\nend\n"
        "text\n1000,3000,toolongkey\nsoon,1,bad\nend\nuncompress\nwalk, more\nend\nattach\n0,1,24\n0,1\nend\n"
        "remove\n1,2,3,Kiosk\nend\npeffect\nsmoke,1,2,3,pipe,1,2,3,4,5,6.5\nend\nextracol\n0\n4\n9\nend\n"
        "\0text\n1,1,after\n"sv);
    EXPECT_EQ(script.origin, CVector(1.5f, -2, 3));
    ASSERT_EQ(script.models.size(), 3u);
    EXPECT_EQ(script.models[1].modelName + " " + script.models[1].animName, "ferryman face");
    EXPECT_TRUE(!script.models[0].isExtra && script.models[1].isExtra && !script.models[2].isExtra);
    ASSERT_EQ(script.subtitles.size(), 1u);
    EXPECT_EQ(script.subtitles[0].key, "TOOLONG");
    EXPECT_EQ(script.subtitles[0].durationMs, 3000);
    EXPECT_EQ(script.uncompress, std::vector<std::string>{"walk"});
    ASSERT_EQ(script.attachments.size(), 1u);
    EXPECT_EQ(script.attachments[0].boneId, 24);
    EXPECT_EQ(script.removals.at(0).modelName, "Kiosk");
    EXPECT_EQ(script.effects.at(0).numbers[5], 6.5f);
    // The script counts from 1, so 4 becomes 3. Neither the 0 before it nor the 9 after it has a
    // say.
    EXPECT_EQ(script.colourOverride, 3);

    std::string flood = "model\n1 " + std::string(100, 'm');
    for (int i = 0; i < 200; ++i) {
        flood += " a";
    }
    // The row counts even without a line break or an end line, but its 200 animations give no more
    // than 50 models, and the name keeps 31 letters.
    const CutsceneScript cut = ParseCutsceneScript(flood);
    EXPECT_EQ(cut.models.size(), 50u);
    EXPECT_EQ(cut.models[0].modelName.size(), 31u);
}

constexpr CVector kOrigin(100.0f, 200.0f, 10.0f);
constexpr int kRightHandId = 24;

/// A ferryman walks from (1, 0, 0) at (1, 2, 0.5) a second with a crate in his hand, where a kiosk stood.
class CutsceneThread : public test::LevelFixture {
protected:
    CutsceneThread() {
        // Characters are loaded into these slots in the order of the actors, which is why the
        // tests find the ferryman at 120, or at 121 when another comes first.
        for (int slot = 120; slot <= 122; ++slot) {
            level.definitions.Add(sample::PedDefinition{{slot, "slot" + std::to_string(slot)}, "CIVMALE", "STAT_ANY"});
        }
        level.AddStreamedModel("ferryman", WriteModel(MakeFigure("ferryman")));
        sample::Model crate("crate");
        crate.AddPart("box", sample::Mesh().AddBox({}, {1, 1, 1}));
        level.AddStreamedModel("crate", WriteModel(crate));
        crateModel = level.definitions.Add(sample::HierarchyDefinition{{level.NewMapModel(), "crate"}});
        kioskModel = AddProp("kiosk");

        const auto walk = [](float time) { return kStand.Hips(0, 0, 0).At(1.0f + time, 2.0f * time, time / 2.0f); };
        scene.actors = {{"ferryman", {Clip{4.0f, walk}.Named("Walk")}},
                        {"crate", {{"carry", {{"box", {{0.0f}, {4.0f, {}, {9, 9, 9}}}, true}}}}}};
        scene.camera = {{0.0f, {0, -5, 2}, {}}, {8.0f, {5, -5, 2}, {}}};
        scene.subtitles = {{1000, 3000, "hello"}};
        scene.attachments = {{0, 1, kRightHandId}};
        scene.removals = {{kOrigin, "kiosk"}, {kOrigin, "nothing"}};
        scene.colourOverride = 3;
        gTimeCycle = timeCycle.get();
    }

    ~CutsceneThread() override {
        // Deleting comes first, because it takes back the override in the time cycle and shows the
        // player again, both reached through the pointers cleared below.
        Cutscene_Delete();
        gTimeCycle = nullptr;
        GetCurrentPlayerInfo().ped = nullptr;
    }

    void Prepare() {
        AddCutscene(bundle, scene);
        LoadLevel();
        Cutscene_LoadDirectory();
    }

    // Cutscene_Start may be called while the models are still awaited. The one Cutscene_Process
    // after it finishes the loading and lets the cutscene run.
    void Start() {
        Cutscene_Load("DOCK");
        Cutscene_Start();
        Cutscene_Process();
        gCutscene.clock = 0.0f; // The first step is one of real time.
    }

    static void Step(int frames, float timeStep = 1.0f) {
        for (int frame = 0; frame < frames; ++frame) {
            CFrameTimer::timeStep = CFrameTimer::unclampedStep = timeStep;
            Cutscene_Process();
            test::TestWorld::Step();
        }
    }

    // The index is the actor's place in scene.actors. An actor that could not be made leaves a
    // null entry, so the later ones keep their places.
    static CObject* Object(size_t index) { return Cutscene_GetObjects()[index]; }
    static CVector BoneOf(CObject* object, Joint joint) {
        object->UpdateBoneMatrices();
        return object->GetElementGroup()->GetSkinHierarchy()->GetMatrices()[joint].position;
    }

    sample::Cutscene scene{"dock", kOrigin};
    std::unique_ptr<CTimeCycle> timeCycle = std::make_unique<CTimeCycle>();
    int crateModel = -1;
    int kioskModel = -1;
    LogCapture log;
};

TEST_F(CutsceneThread, PlaysAndPutsTheWorldBack) {
    Prepare();
    test::TestWorld::SetCollision(kioskModel, sample::CollisionShape().AddBox({-1, -1, 0}, {1, 1, 2}));
    // The removal at kOrigin hides kiosks by distance: 1 unit away is within reach, 2 units is
    // not. One kiosk is destroyed midway and one was hidden beforehand, so Cutscene_Delete must
    // not touch the first nor show the second.
    const auto addKiosk = [&](float x) { return world.Place(new CBuilding, kioskModel, kOrigin + CVector(x, 0, 0)); };
    CBuilding* near = addKiosk(1.0f);
    CBuilding* far = addKiosk(2.0f);
    CBuilding* doomed = addKiosk(0.0f);
    CBuilding* unseen = addKiosk(0.5f);
    unseen->flags.Clear(EntityFlag::Visible);
    auto* player = GetCurrentPlayerInfo().ped = new CPlayerPed;
    const int numObjects = CPools::ObjectPool->CountUsed();
    CPedPopulation::densityMultiplier = 0.5f;
    CTrafficManager::densityMultiplier = 0.75f;

    Start();
    ASSERT_TRUE(CutsceneActive && CutsceneRunning);
    ASSERT_EQ(Cutscene_GetObjects().size(), 2u);
    EXPECT_EQ(Object(0)->modelIndex, 120);
    EXPECT_NEAR(Object(0)->GetBoundRadius(), 1.1f, 0.2f);
    EXPECT_TRUE(IsNear(Object(0)->GetPosition(), kOrigin + CVector(1, 0, 1)));
    EXPECT_FALSE(near->flags.Test(EntityFlag::Visible) || player->flags.Test(EntityFlag::Visible));
    EXPECT_TRUE(far->flags.Test(EntityFlag::Visible));
    EXPECT_FALSE(CPad::Player().ControlsEnabled());
    EXPECT_EQ(CPedPopulation::densityMultiplier + CTrafficManager::densityMultiplier, 0.0f);
    EXPECT_EQ(timeCycle->overrideRow, 3);

    // A step of 1.0 is 20 ms, so the clock stands at 0.98 s after 49 steps and at 1.02 s after 51,
    // on either side of the subtitle's 1000 ms.
    Step(49);
    EXPECT_EQ(gCutscene.nextSubtitle, 0u);
    Step(2);
    EXPECT_EQ(gCutscene.nextSubtitle, 1u);
    // The walk is at one second here: (1, 0, 1) plus (1, 2, 0.5). At 1.02 s y would be 2.04,
    // outside the tolerance of 0.01, so the animation is a step behind the clock.
    EXPECT_TRUE(IsNear(Object(0)->GetPosition(), kOrigin + CVector(2, 2, 1.5f), 0.01f));
    Object(1)->BeforeDraw();
    EXPECT_TRUE(IsNear(Object(1)->GetPosition(), BoneOf(Object(0), kRightHand)));
    EXPECT_FALSE(Cutscene_HasFinished());

    CWorldGrid::DestroyEntity(doomed);
    Cutscene_Delete();
    EXPECT_FALSE(CutsceneActive || CutsceneRunning);
    EXPECT_TRUE(near->flags.Test(EntityFlag::Visible) && player->flags.Test(EntityFlag::Visible));
    EXPECT_FALSE(unseen->flags.Test(EntityFlag::Visible));
    EXPECT_TRUE(CPad::Player().ControlsEnabled());
    EXPECT_EQ(CPedPopulation::densityMultiplier, 0.5f);
    EXPECT_EQ(CTrafficManager::densityMultiplier, 0.75f);
    EXPECT_EQ(timeCycle->overrideActive, 0);
    EXPECT_EQ(CAnimStore::GetNumFiles() + CAnimStore::GetTables().numAnimations, 0);
    EXPECT_EQ(CPools::ObjectPool->CountUsed(), numObjects);
    EXPECT_FALSE(CResourceStreamer::IsKept(120) || CResourceStreamer::IsKept(crateModel));
    EXPECT_EQ(CFrameTimer::suspendCount, 0);

    Start();
    EXPECT_NE(Object(0), nullptr) << "it can be played again";
}

TEST_F(CutsceneThread, ASkipEndsItASecondLater) {
    // The countdown keeps whole milliseconds, cut after each step: 33.2 ms steps take 34 a frame off 1,000, and the
    // 30th leaves -19.
    struct Case {
        float timeStep;
        int framesBeforeTheEnd;
    };
    // With 20 ms steps, 50 of them bring 1,000 down to exactly 0, which does not end it yet; the
    // 51st goes below zero.
    constexpr Case kCases[] = {{1.0f, 50}, {1.66f, 29}};
    Prepare();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.timeStep);
        Start();
        gCamera.ActiveView().mode = eCamMode::SplinePath;
        CPad::Player().NewState.ButtonA = CPadState::kButtonDown;
        Step(c.framesBeforeTheEnd, c.timeStep);
        EXPECT_FALSE(CutsceneSkipped);
        Step(1, c.timeStep);
        EXPECT_TRUE(CutsceneSkipped);
        Cutscene_Delete();
    }
}

TEST_F(CutsceneThread, GoesOnWithoutWhatIsMissing) {
    scene.actors.insert(scene.actors.begin(), {"ghost", {{"haunt", {}}}});
    // The ghost is now 0, the ferryman 1 and the crate 2. The first row joins two objects that
    // exist; the others name a missing parent or child, indices out of range, or the crate as a
    // parent.
    scene.attachments = {{1, 2, kRightHandId}, {0, 1, kRightHandId}, {1, 0, kRightHandId}, {-1, 99, 1}, {2, 1, 1}};
    Prepare();
    Start();
    Step(5);
    ASSERT_TRUE(CutsceneRunning);
    EXPECT_EQ(Object(0), nullptr);
    EXPECT_EQ(Object(1)->modelIndex, 121) << "the character the archive lacks still takes its slot";
    EXPECT_FALSE(static_cast<CCutsceneObject*>(Object(1))->IsFollowing());
    EXPECT_TRUE(static_cast<CCutsceneObject*>(Object(2))->IsFollowing());

    Cutscene_Load("absent");
    EXPECT_EQ(CutsceneState, CutsceneLoadState::Ready);
    EXPECT_TRUE(Cutscene_HasFinished());

    // This uses up the object pool: operator new returns null once no slot is left, which ends the
    // loop. The cutscene must then run without its objects.
    while (new CCutsceneObject != nullptr) {
    }
    Start();
    Step(5);
    EXPECT_TRUE(CutsceneRunning);
    EXPECT_EQ(Object(1), nullptr);
}

TEST_F(CutsceneThread, AnArchiveThatCannotBeOpenedForTheAnimationsGivesNoObjects) {
    Prepare();
    Cutscene_Load("dock");
    ASSERT_EQ(CutsceneState, CutsceneLoadState::WaitingForModels);
    // The archive goes between two stages. Cutscene_Load has done its part by now, but the
    // animations are read from the archive in Cutscene_Process.
    ASSERT_TRUE(std::filesystem::remove(folder.Path("game.wad")));
    folder.Remount();
    Cutscene_Process();
    EXPECT_EQ(CutsceneState, CutsceneLoadState::Ready);
    EXPECT_TRUE(Cutscene_GetObjects().empty());
    EXPECT_TRUE(Cutscene_HasFinished());
}

TEST_F(CutsceneThread, AnAttachmentEndsWithItsParent) {
    scene.attachments.clear();
    Prepare();
    Start();
    CObject* crate = Object(1);
    Cutscene_AttachToFrame(crate, Object(0), "head");
    Step(10);
    crate->BeforeDraw();
    const CVector head = BoneOf(Object(0), kHead);
    EXPECT_TRUE(IsNear(crate->GetPosition(), head));

    CWorldGrid::DestroyEntity(Object(0));
    crate->BeforeDraw();
    Step(1);
    // With its parent gone, the crate moves on from where it was by its own animation: 9 units in
    // 4 seconds, or 200 steps of 20 ms, make 9/200 for one step.
    EXPECT_TRUE(IsNear(crate->GetPosition(), head + CVector(9, 9, 9) / 200.0f, 0.001f));
}

TEST_F(CutsceneThread, ARestartEndsOnlyACutsceneThatHasLoaded) {
    Prepare();
    Cutscene_Load("dock");
    Cutscene_Start();
    ASSERT_EQ(CutsceneState, CutsceneLoadState::WaitingForModels);
    CWorldGrid::RemoveAllForRestart();
    EXPECT_TRUE(CutsceneActive);
    EXPECT_EQ(CutsceneState, CutsceneLoadState::WaitingForModels);

    Cutscene_Process();
    ASSERT_EQ(CutsceneState, CutsceneLoadState::Ready);
    CWorldGrid::RemoveAllForRestart();
    EXPECT_FALSE(CutsceneActive);
    EXPECT_EQ(CutsceneState, CutsceneLoadState::None);
}

TEST_F(CutsceneThread, OnlyARecordThatItAddedIsDropped) {
    Prepare();
    CAnimStore::AddFile("dock");
    CAnimStore::AddFile("later");
    // The cutscene uses the record that "dock" has already and adds none. If Cutscene_Delete
    // dropped the last record regardless, "later" would be lost.
    Start();
    Cutscene_Delete();
    EXPECT_EQ(CAnimStore::GetNumFiles(), 2);
}

TEST_F(CutsceneThread, ADummyTakesOverAnObjectsInstance) {
    Prepare();
    CResourceStreamer::RequestResource(crateModel, {ResourceFlag::KeptByGame});
    CResourceStreamer::LoadAllRequested(false);
    const std::unique_ptr<CObject> object(new CObject(crateModel, true));
    object->SetPosition(kOrigin);
    object->UpdateRenderFrame();
    object->level = 2;
    const SceneObject* instance = object->renderObject;

    const std::unique_ptr<CDummyObject> dummy(new CDummyObject(*object));
    EXPECT_EQ(dummy->renderObject, instance);
    EXPECT_EQ(object->renderObject, nullptr);
    // Its frame follows the dummy, which its maker then puts where it belongs.
    EXPECT_EQ(dummy->renderObject->GetFrame()->localMatrix.position, dummy->GetPosition());
    EXPECT_EQ(dummy->level, 2);
    // The reference to the model moves along with the instance, so the count stays at one instead
    // of rising to two.
    EXPECT_EQ(CModelInfoStore::Get(crateModel)->refCount, 1);
}

} // namespace
