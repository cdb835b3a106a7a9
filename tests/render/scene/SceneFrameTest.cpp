/*
 * Checks how matrices, quaternions and frames combine, and how a frame tree keeps its world
 * matrices up to date, using small transforms that can be followed by hand. Moving a frame marks
 * it dirty, and asking a frame for its world matrix brings the tree up to date. The frame tests
 * free their trees themselves, whereas models read from sample files are held by owning pointers.
 * The last tests cover cloned groups and skeletons, which build on the same frames.
 */
#include "render/scene/SceneFrame.h"

#include "render/scene/SceneQuat.h"
#include "support/SceneFixture.h"

#include <gmock/gmock.h>

namespace {

using test::IsNear;
using testing::ElementsAre;

constexpr CVector kZ{0.0f, 0.0f, 1.0f};

// The position is relative to the parent. The frame comes back as a plain pointer, so the caller
// has to destroy it, usually by way of its root.
SceneFrame* AddFrame(SceneFrame* parent, const char* name, const CVector& position = {}) {
    SceneFrame* frame = SceneFrame::Create();
    frame->name = name;
    frame->Transform(SceneMatrix::From(CMatrix::Translation(position)), SceneCombine::Replace);
    if (parent != nullptr) {
        parent->AddChild(frame);
    }
    return frame;
}

// Gives the names in list order, which is the reverse of the order of adding, since AddChild puts
// a new child in front.
std::vector<std::string> ChildNames(SceneFrame* frame) {
    std::vector<std::string> names;
    frame->ForAllChildren([&](SceneFrame* child) { names.push_back(child->name); });
    return names;
}

TEST(SceneMatrix, CombinesBeforeAfterOrInstead) {
    // A quarter turn about z, then a step to (10, 0, 0). Each case looks at where (1, 0, 0) goes.
    const SceneMatrix start = {{0, 1, 0, 7}, {-1, 0, 0}, {0, 0, 1}, {10, 0, 0}};
    // On its own, start takes (1, 0, 0) to (10, 1, 0). PreMultiply turns the point first: (1, 0,
    // 0) becomes (0, 1, 0), which start takes to (9, 0, 0). PostMultiply turns the result instead:
    // (10, 1, 0) becomes (-1, 10, 0). The value 3 is no valid mode and must leave the matrix as it
    // was.
    const struct {
        SceneCombine combine;
        CVector rotated, scaled, translated;
    } cases[] = {
        {SceneCombine::Replace, {0, 1, 0}, {2, 0, 0}, {1, 5, 0}},
        {SceneCombine::PreMultiply, {9, 0, 0}, {10, 2, 0}, {5, 1, 0}},
        {SceneCombine::PostMultiply, {-1, 10, 0}, {20, 3, 0}, {10, 6, 0}},
        {static_cast<SceneCombine>(3), {10, 1, 0}, {10, 1, 0}, {10, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.combine));
        SceneMatrix rotated = start, scaled = start, translated = start;
        // The axis has length 4, so Rotate has to normalise it. It returns false for the mode that
        // does not exist.
        EXPECT_EQ(rotated.Rotate({0, 0, 4}, 90.0f, c.combine), c.combine <= SceneCombine::PostMultiply);
        scaled.Scale({2, 3, 4}, c.combine);
        translated.Translate({0, 5, 0}, c.combine);
        EXPECT_TRUE(IsNear(rotated.TransformPoint({1, 0, 0}), c.rotated));
        EXPECT_TRUE(IsNear(scaled.TransformPoint({1, 0, 0}), c.scaled));
        EXPECT_TRUE(IsNear(translated.TransformPoint({1, 0, 0}), c.translated));
        // The spare fourth component survives each mode, Replace included.
        EXPECT_EQ(rotated.right.w, 7.0f);
    }
    EXPECT_TRUE(IsNear(SceneMatrix::Invert(start).TransformPoint({10, 1, 0}), {1, 0, 0}));

    SceneMatrix aboutNothing = SceneMatrix::Identity();
    // An axis of zero length cannot be normalised. The result expected is that of a quarter turn
    // about y, which takes x to -z.
    aboutNothing.Rotate({}, 90.0f, SceneCombine::Replace);
    EXPECT_TRUE(IsNear(aboutNothing.right, {0, 0, -1}));
}

TEST(SceneMatrix, TransformsPointArraysOfFourAndOfThreeFloats) {
    // A quarter turn about z, then a step to (10, 0, 0).
    const SceneMatrix m = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {10, 0, 0}};
    const CVector in[] = {{1, 0, 0, 5}, {0, 2, 3, 5}};
    CVector out[3] = {{}, {}, {7, 7, 7, 9}};
    // Returns the position after the last point written. The third element is a guard that must
    // stay as it is. The w of 5 in the input has no influence: the position is added once, so (0,
    // 2, 3) becomes (-2, 0, 3) and then (8, 0, 3).
    EXPECT_EQ(m.TransformPoints(out, in), out + 2);
    EXPECT_TRUE(IsNear(out[0], {10, 1, 0}));
    EXPECT_TRUE(IsNear(out[1], {8, 0, 3}));
    EXPECT_EQ(out[1].w, 0.0f) << "only x, y and z are written";
    EXPECT_TRUE(IsNear(out[2], {7, 7, 7}));

    const std::array<float, 3> packed[] = {{1, 0, 0}, {0, 2, 3}};
    std::array<float, 3> placed[2] = {};
    // The points are packed 12 bytes apart, so a step of four floats would spoil the second one.
    m.TransformPointsToVec3(placed, packed);
    EXPECT_THAT(placed[0], ElementsAre(10, 1, 0));
    EXPECT_THAT(placed[1], ElementsAre(8, 0, 3));
}

TEST(SceneQuat, TurnsInTheSameOrderAsMatrices) {
    for (const SceneCombine combine : {SceneCombine::Replace, SceneCombine::PreMultiply, SceneCombine::PostMultiply}) {
        CQuat q;
        SceneMatrix expected = SceneMatrix::Identity();
        // Turns about x and z do not commute, so mixing up PreMultiply and PostMultiply would
        // show.
        for (const CVector& axis : {CVector(1, 0, 0), kZ}) {
            SceneQuat::Rotate(q, axis, 70.0f, combine);
            expected.Rotate(axis, 70.0f, combine);
        }
        SceneMatrix actual = SceneMatrix::Identity();
        SceneQuat::ToMatrix(q, actual);
        // Two axes are enough, since the third of a rotation follows from them.
        EXPECT_TRUE(IsNear(actual.right, expected.right));
        EXPECT_TRUE(IsNear(actual.up, expected.up));
    }
}

TEST(SceneFrame, RecomputesOnlyTheSubtreeThatMoved) {
    SceneFrame* root = AddFrame(nullptr, "root", {100, 0, 0});
    SceneFrame* still = AddFrame(root, "still", {0, 0, 5});
    SceneFrame* arm = AddFrame(root, "arm", {0, 1, 0});
    SceneFrame* hand = AddFrame(arm, "hand", {2, 0, 0});
    EXPECT_TRUE(IsNear(hand->GetWorldMatrix().position, {102, 1, 0}));

    still->worldMatrix.position = {-1, -1, -1}; // Survives for as long as nothing recomputes it.
    // Turned before the arm's own step, the hand's offset (2, 0, 0) becomes (0, 2, 0); with the
    // arm at (100, 1, 0) that makes (100, 3, 0).
    arm->Rotate(kZ, 90.0f, SceneCombine::PreMultiply);
    EXPECT_TRUE(IsNear(still->GetWorldMatrix().position, {-1, -1, -1}));
    // Asking the sibling has already updated the hand, so its worldMatrix is read directly here,
    // without the getter.
    EXPECT_FALSE(hand->HasDirtyHierarchy());
    EXPECT_TRUE(IsNear(hand->worldMatrix.position, {100, 3, 0}));

    root->MarkDirty();
    EXPECT_TRUE(IsNear(still->GetWorldMatrix().position, {100, 0, 5}));
    SceneFrame::DestroyTree(root);
}

TEST(SceneFrame, AMovedSubtreeFollowsItsNewRoot) {
    SceneFrame* first = AddFrame(nullptr, "first", {10, 0, 0});
    SceneFrame* second = AddFrame(nullptr, "second", {20, 0, 0});
    AddFrame(second, "older");
    SceneFrame* arm = AddFrame(first, "arm", {0, 1, 0});
    SceneFrame* hand = AddFrame(arm, "hand", {0, 0, 1});

    // AddChild also takes the arm out of its old parent. Otherwise destroying the first tree would
    // free the arm and the hand, which are used below.
    second->AddChild(arm);
    SceneFrame::DestroyTree(first);
    EXPECT_THAT(ChildNames(second), ElementsAre("arm", "older"));
    EXPECT_TRUE(IsNear(hand->GetWorldMatrix().position, {20, 1, 1}));
    // Applied after the root's own step, the scale also doubles that: (20, 1, 1) becomes (40, 2,
    // 2).
    second->Scale({2, 2, 2}, SceneCombine::PostMultiply);
    EXPECT_TRUE(IsNear(hand->GetWorldMatrix().position, {40, 2, 2}));

    const SceneOwner<SceneElement> element(SceneElement::Create());
    element->SetFrame(second);
    element->UnlinkFromFrame();
    EXPECT_EQ(second->GetFirstObject(), nullptr);
    EXPECT_EQ(element->frame, second) << "unlinking keeps the frame";
    element->SetFrame(arm);
    // Destroys this one frame: an element attached to it loses its frame, and the hand becomes a
    // root whose world position is its own (0, 0, 1). That is why the hand needs a Destroy of its
    // own at the end.
    SceneFrame::Destroy(arm);
    EXPECT_EQ(element->frame, nullptr);
    EXPECT_THAT(ChildNames(second), ElementsAre("older"));
    EXPECT_TRUE(IsNear(hand->GetWorldMatrix().position, {0, 0, 1}));
    SceneFrame::DestroyTree(second);
    SceneFrame::Destroy(hand);
}

TEST(SceneElementGroup, ACloneHasItsOwnFramesAndReversedOrders) {
    sample::Model model("cart");
    for (const char* name : {"a", "b", "c"}) {
        model.AddPart(name, sample::Mesh().AddBox({}, {1, 1, 1}), 0, CMatrix::Translation({0, 0, 2}));
    }
    test::GroupPtr source = test::ReadModel(model);
    // The first child is "c", the last one added. Its id lets the loop below check that partId is
    // copied to the matching frame.
    source->frame->child->partId = 9;
    const test::GroupPtr copy(source->Clone());
    EXPECT_THAT(ChildNames(source->frame), ElementsAre("c", "b", "a"));
    EXPECT_EQ(source->frame->child->root, source->frame);
    // The source goes before the copy is used, so a frame still shared between them would be a
    // dangling one.
    source.reset();

    copy->frame->Transform(SceneMatrix::From(CMatrix::Translation({5, 0, 0})), SceneCombine::Replace);
    std::vector<std::string> names;
    copy->ForAllElements([&](SceneElement* element) {
        names.push_back(element->frame->name);
        EXPECT_EQ(element->frame->partId, names.back() == "c" ? 9 : 0);
        EXPECT_TRUE(IsNear(element->frame->GetWorldMatrix().position, {5, 0, 2}));
    });
    EXPECT_THAT(names, ElementsAre("a", "b", "c"));
    EXPECT_THAT(ChildNames(copy->frame), ElementsAre("a", "b", "c"));
}

TEST(SceneSkinHierarchy, FollowsTheBranchesOfASkeleton) {
    // Has all four kinds of node, and ends with a leaf that pops an empty stack.
    const sample::Skeleton skeleton = {
        {"hips", 10, sample::kNoParent, CMatrix::Translation({0, 0, 1})},
        {"spine", 11, 0, CMatrix::Translation({0, 0, 2}) * CMatrix::RotationZ(1.5707964f)},
        {"head", 12, 1, CMatrix::Translation({0, 0, 3})},
        {"arm", 13, 1, CMatrix::Translation({4, 0, 0})},
        {"leg", 14, 0, CMatrix::Translation({5, 0, 0})},
    };
    const test::GroupPtr group =
        test::ReadModel(sample::Model::Skinned("figure", skeleton, sample::Mesh().AddBox({}, {1, 1, 1})));
    SceneSkinHierarchy& hierarchy = *group->GetSkinHierarchy();
    EXPECT_EQ(hierarchy.GetNodeIndex(13), 3);
    // An unknown id gives 0, which is also the index of the root bone, so the result alone cannot
    // tell the two apart.
    EXPECT_EQ(hierarchy.GetNodeIndex(99), 0);

    const SceneOwner<SceneFrame> driven(SceneFrame::Create());
    hierarchy.nodes[3].frame = driven.get();
    group->frame->Transform(SceneMatrix::From(CMatrix::Translation({100, 0, 0})), SceneCombine::Replace);
    // Runs down from the group's frame: the spine stands at z = 1 + 2 = 3 and is turned by a
    // quarter, so the arm's step (4, 0, 0) points along y and ends at (100, 4, 3). The leg
    // branches off the hips and is not turned.
    hierarchy.UpdateMatrices();
    std::array<CVector, 5> offsets;
    group->GetBoneOffsets(offsets);

    const CVector expected[] = {{100, 0, 1}, {100, 0, 3}, {100, 0, 6}, {100, 4, 3}, {105, 0, 1}};
    for (size_t i = 0; i < skeleton.size(); ++i) {
        EXPECT_TRUE(IsNear(hierarchy.GetMatrices()[i].position, expected[i])) << i;
        // Offsets are relative to the parent bone and not turned, so the arm keeps (4, 0, 0); the
        // root's is zero.
        EXPECT_TRUE(IsNear(offsets[i], i == 0 ? CVector() : skeleton[i].placement.position)) << i;
    }
    EXPECT_TRUE(IsNear(driven->GetWorldMatrix().position, expected[3]));
    // Updating the skeleton uses the group's new position but does not clear the mark that moving
    // the group has left.
    EXPECT_TRUE(group->frame->HasDirtyHierarchy());
}

} // namespace
