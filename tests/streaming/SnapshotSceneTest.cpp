// Element groups survive a relocatable image: the frames, elements, geometry, materials and skeleton come back as
// live objects, and the textures are found again by name in the current dictionary.

#include "base/RelocBlobWriter.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneGeometry.h"
#include "render/scene/SceneMaterial.h"
#include "render/scene/SceneTexture.h"
#include "streaming/SceneImage.h"
#include "support/GameFixture.h"
#include "support/ModelFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Writes a scene element group into a relocatable image, destroys the original and checks that
// what comes out of the image links up as before. The fixture keeps one texture dictionary current
// throughout a test, because restored materials find their textures there by name. Both tests keep
// the same order: note the frame names, write the image, destroy the group, fix the image up under
// the same tag, and restore the textures before checking the result.
constexpr uint32_t kTag = RelocBlobTag("mdl");

// The dictionary has a member initialiser, so it exists before the constructor body makes it
// current. The destructor clears the current dictionary first, so that the current pointer never
// names a destroyed one.
class SnapshotScene : public test::ModelFixture {
protected:
    SnapshotScene() { SceneTexDict::SetCurrent(dictionary); }
    ~SnapshotScene() override {
        SceneTexDict::SetCurrent(nullptr);
        SceneTexDict::Destroy(dictionary);
    }

    SceneTexture* AddTexture(const char* name) {
        SceneTexture* texture = SceneTexture::Create(name);
        dictionary->AddTexture(texture);
        return texture;
    }

    SceneTexDict* dictionary = SceneTexDict::Create();
};

// Depth first, with the frame's own name ahead of its children: van, body, wheel_lf for the first
// test's tree. Comparing two such lists also compares the order in which the children are visited.
std::vector<std::string> FrameNames(SceneFrame* frame) {
    std::vector<std::string> names{frame->name};
    frame->ForAllChildren([&names](SceneFrame* child) {
        for (const std::string& name : FrameNames(child)) {
            names.push_back(name);
        }
    });
    return names;
}

// What a restore builds lives as long as the image, which the game keeps for the whole run, so the restore runs in a
// process of its own that ends without freeing it.
TEST_F(SnapshotScene, AGroupComesBackWithItsTreeGeometryAndTexturesByName) {
    EXPECT_TRUE(test::RunInChildProcess([&] {
        SceneElementGroup* group = test::NewGroup();
        group->frame->name = "van";
        SceneElement* body = test::AddMesh(group, group->frame, "body", {10, 20, 30});
        SceneElement* wheel = test::AddMesh(group, body->frame, "wheel_lf");
        wheel->frame->partId = 5;
        wheel->frame->localMatrix.position = {1.5f, 2.0f, -0.25f};
        wheel->SetGeometry(body->geometry); // Two elements, one geometry.
        SceneMaterial* paint = body->geometry->materials[0];
        paint->texture = SceneTexture::Create("old_paint"); // Not in the dictionary: only the name travels.
        // A second texture under the same name, this time in the dictionary. The restored material
        // must end up with this one.
        AddTexture("old_paint");
        const SceneSkinNode nodes[] = {{.id = 0, .frame = body->frame}, {.id = 7, .nodeFlags = SceneSkinNode::kPop}};
        group->frame->SetSkinHierarchy(SceneSkinHierarchy::Create(nodes, 0));
        // Sets the link on the hierarchy's own node, whatever Create took from the array.
        group->frame->GetSkinHierarchy()->nodes[0].frame = body->frame;

        cRelocBlobWriter writer;
        RelocWrite_ElementGroup(group, writer);
        std::vector<uint8_t> image = writer.WriteToMemory(kTag);
        ASSERT_FALSE(image.empty());
        // Writing marks the live geometry too: body still belongs to the original group here.
        EXPECT_NE(body->geometry->flags & SceneGeometry::kFlagInImage, 0);
        const std::vector<std::string> namesBefore = FrameNames(group->frame);
        // The write above needed the texture for its name, so it goes only now. Clearing the
        // pointer keeps the group's destruction from meeting a destroyed texture.
        SceneTexture::Destroy(paint->texture);
        paint->texture = nullptr;
        SceneElementGroup::Destroy(group);

        auto* loaded = static_cast<SceneElementGroup*>(RelocBlob_Fixup(image, {kTag}));
        ASSERT_NE(loaded, nullptr);
        SnapshotRestoreTextures(loaded);
        SnapshotRestoreTextures(loaded); // A second visit changes nothing.

        EXPECT_EQ(FrameNames(loaded->frame), namesBefore);
        // Calls through the pointer instead of comparing it, so a stale function address would
        // show.
        EXPECT_TRUE(loaded->visibilityCallback(loaded));
        int numElements = 0;
        loaded->ForAllElements([&numElements](SceneElement*) { ++numElements; });
        ASSERT_EQ(numElements, 2);
        SceneElement* first = loaded->GetFirstElement();
        SceneElement* second = first->nextInGroup;
        EXPECT_EQ(first->geometry, second->geometry);
        // One geometry held by two elements counts 2; a copy for each element would break both
        // this and the line above.
        EXPECT_EQ(first->geometry->refCount, 2);
        EXPECT_NE(first->geometry->flags & SceneGeometry::kFlagInImage, 0);
        ASSERT_EQ(first->geometry->materials.size(), 1u);
        const SceneMaterial* material = first->geometry->materials[0];
        // The middle value of the {10, 20, 30} given to AddMesh.
        EXPECT_EQ(material->GetColour().green, 20);
        ASSERT_NE(material->texture, nullptr);
        EXPECT_EQ(material->texture, dictionary->FindTexture("old_paint"));
        EXPECT_NE(first->meshSet, nullptr);
        for (SceneElement* element : {first, second}) {
            EXPECT_EQ(element->group, loaded);
            EXPECT_EQ(element->frame->root, loaded->frame);
        }
        // The order of the elements in the group is not relied on, so the wheel is picked by its
        // frame's name.
        const SceneFrame* wheelFrame = first->frame->name == "wheel_lf" ? first->frame : second->frame;
        EXPECT_EQ(wheelFrame->partId, 5);
        EXPECT_EQ(wheelFrame->localMatrix.position.z, -0.25f);
        const SceneSkinHierarchy* skeleton = loaded->frame->GetSkinHierarchy();
        ASSERT_NE(skeleton, nullptr);
        ASSERT_EQ(skeleton->nodes.size(), 2u);
        EXPECT_EQ(skeleton->nodes[1].id, 7);
        // Node 0 must lead to the restored frame; node 1 was made without a frame, so only its id
        // is checked.
        EXPECT_EQ(skeleton->nodes[0].frame->name, "body");
    }));
}

// A group of frames alone, such as a hierarchy that only places things, must get its tree back all the same.
TEST_F(SnapshotScene, AGroupWithoutElementsGetsItsFramesBack) {
    EXPECT_TRUE(test::RunInChildProcess([] {
        SceneElementGroup* group = test::NewGroup();
        group->frame->name = "gate";
        // Two siblings, so that the links between children are tested as well as the one from the
        // parent.
        for (const char* name : {"hinge", "latch"}) {
            SceneFrame* child = SceneFrame::Create();
            child->name = name;
            group->frame->AddChild(child);
        }
        const std::vector<std::string> namesBefore = FrameNames(group->frame);
        cRelocBlobWriter writer;
        RelocWrite_ElementGroup(group, writer);
        std::vector<uint8_t> image = writer.WriteToMemory(kTag);
        SceneElementGroup::Destroy(group);

        auto* loaded = static_cast<SceneElementGroup*>(RelocBlob_Fixup(image, {kTag}));
        ASSERT_NE(loaded, nullptr);
        SnapshotRestoreTextures(loaded);
        SnapshotRestoreTextures(loaded);
        ASSERT_NE(loaded->frame, nullptr);
        EXPECT_EQ(FrameNames(loaded->frame), namesBefore);
        // With no element in the group, the frames can be reached only through the group's own
        // frame.
        EXPECT_EQ(loaded->GetFirstElement(), nullptr);
        EXPECT_TRUE(loaded->visibilityCallback(loaded));
    }));
}

} // namespace
