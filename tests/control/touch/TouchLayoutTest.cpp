/*
 * Edits the layout of the touch controls as a player would, by dragging and double tapping in the
 * editor, and also mirrors, resets, saves and loads it directly. The editor works on the controls'
 * own rectangles, so a drag shows in them at once, and the snapshot taken before it opens is what
 * Cancel returns to. A stored layout is one marker byte followed by 180 floats, and it is taken
 * over whole or not at all.
 */
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "frontend/menus/FrontEnd.h"
#include "support/ControlsFixture.h"

#include <cmath>

namespace {

using namespace TouchControl;

class TouchLayoutEditor : public test::ControlsFixture {
protected:
    void OpenEditor() {
        gFrontEnd.menuActive = true;
        Step();
        // Must come before any edit, as it records the rectangles that Cancel puts back.
        controls.SnapshotLayout();
        controls.DrawEditor(eTouchGroup::OnFoot, 1.0f);
    }

    // Each stage gets a frame of its own, so the editor sees the finger land, move and lift one
    // after the other.
    void Drag(CVector2D from, CVector2D to) {
        Down(from);
        Step();
        Move(to);
        Step();
        Up(to);
        Step();
    }

    const TouchRect& RectOf(Id id) const { return controls.Control(id).rect; }
};

TEST_F(TouchLayoutEditor, MirroringKeepsLeftOnTheLeftAndUndoesItself) {
    EXPECT_NEAR(RectOf(SummaryArea).x, 1074.34f, 0.01f);
    EXPECT_NEAR(RectOf(TimerArea).x, 841.31f, 0.01f);

    controls.MirrorLayout();
    // A rectangle is reflected in the 1280 wide screen: the sprint button reaches from 1156 to
    // 1236.36, and 1280 - 1236.36 = 43.64.
    EXPECT_NEAR(RectOf(Sprint).x, 43.64f, 0.01f);
    EXPECT_EQ(RectOf(MapClose).x, 1196.0f);
    EXPECT_LT(RectOf(SteerLeft).x, RectOf(SteerRight).x);
    EXPECT_LT(RectOf(LookLeft).x, RectOf(LookRight).x);
    EXPECT_GT(RectOf(FlyLeft).x, RectOf(FlyRight).x) << "the flying pair is only reflected";
    controls.MirrorLayout();
    EXPECT_NEAR(RectOf(FlyLeft).x, 13.0f, 0.01f);

    // A page reset in the mirrored layout puts back only the driving page's pairs in their mirrored order.
    gOptions.mirroredLayout = true;
    // The left flying button starts at 13 and is 130 wide, so its reflection begins at 1280 - 13 -
    // 130 = 1137, to the right of its partner. The steering pair is swapped as well and keeps its
    // order.
    controls.ResetGroupLayout(eTouchGroup::Flying);
    EXPECT_EQ(RectOf(FlyLeft).x, 1137.0f);
    EXPECT_EQ(RectOf(FlyRight).x, 997.0f);
    controls.ResetGroupLayout(eTouchGroup::Driving);
    EXPECT_EQ(RectOf(SteerLeft).x, 987.0f);
    EXPECT_EQ(RectOf(SteerRight).x, 1137.0f);
}

TEST_F(TouchLayoutEditor, AControlSlidesAlongItsNeighboursAndCancelPutsItBack) {
    OpenEditor();
    const TouchRect before = RectOf(LockOn);
    Drag(CentreOf(LockOn), CentreOf(LockOn) + CVector2D(100, -20));
    // 1156 - 80.4 is 1075.6, and the control stops at the whole unit below. Only the sideways part
    // of the drag is held up.
    EXPECT_EQ(RectOf(LockOn).x, 1075.0f) << "it is drawn 80.4 wide, and the run button begins at 1156";
    EXPECT_EQ(RectOf(LockOn).y, 538.0f);

    Tap({400, 680});
    EXPECT_EQ(RectOf(LockOn), before);
    EXPECT_EQ(controls.editGroup, eTouchGroup::None);
}

TEST_F(TouchLayoutEditor, ADoubleTapResizesAndTheResultIsStored) {
    OpenEditor();
    Drag(CentreOf(EnterVehicle), {650, 350});
    // The first tap changes nothing, the second enlarges, and the third starts a new pair instead
    // of resizing again.
    for (const float size : {100.0f, 130.0f, 130.0f}) {
        Tap({650, 350});
        EXPECT_EQ(RectOf(EnterVehicle).w, size);
    }
    // The control grows about its centre: 100 wide around 650 began at 600, and 130 wide begins at
    // 585.
    const TouchRect edited{585, 285, 130, 130};
    EXPECT_EQ(RectOf(EnterVehicle), edited);

    ByteWriter out;
    controls.SaveLayout(out);
    // One byte for the marker and 180 × 4 for the floats.
    ASSERT_EQ(out.Size(), 721u);
    EXPECT_EQ(std::vector(out.Bytes().begin(), out.Bytes().begin() + 5),
              (std::vector<uint8_t>{0xD4, 0x00, 0x40, 0x12, 0x44}));
    // Undoes the edit first, so that only the stored block can bring it back.
    controls.ResetGroupLayout(eTouchGroup::OnFoot);
    ByteReader in(out.Bytes());
    controls.LoadLayout(in);
    EXPECT_EQ(RectOf(EnterVehicle), edited);
}

TEST_F(TouchLayoutEditor, OnlyASecondTapWithinTheDoubleTapTimeResizes) {
    OpenEditor();
    Drag(CentreOf(EnterVehicle), {650, 350});
    Tap({650, 350});
    Step(18); // With the second tap's own two frames, 0.67 s after the first.
    Tap({650, 350});
    EXPECT_EQ(RectOf(EnterVehicle).w, 100.0f);
    // The tap that came too late counts as the first of the next pair. These 12 frames and the
    // tap's own two make 14, or 0.47 s.
    Step(12); // 0.47 s.
    Tap({650, 350});
    EXPECT_EQ(RectOf(EnterVehicle).w, 130.0f);
}

TEST_F(TouchLayoutEditor, TheArcSliderMovesBelowTheBottomBarButNeverResizes) {
    OpenEditor();
    // The editor is open on the page for walking, so the slider has to belong to it to be dragged.
    controls.Control(ArcSlider).group = eTouchGroup::OnFoot;
    Step(60); // So that the slot's first release is no second tap.
    // Below the bottom bar's buttons, whose Reset would put it back.
    Drag({700, 716}, {600, 716});
    // The drag takes x from 640 to 540. The lower edge is at 770, beyond the screen's 720, and is
    // allowed there.
    const TouchRect moved{540, 670, 200, 100};
    EXPECT_EQ(RectOf(ArcSlider), moved) << "only the top limit holds for its height";
    Tap({600, 716});
    Tap({600, 716});
    EXPECT_EQ(RectOf(ArcSlider), moved);
}

TEST_F(TouchLayoutEditor, ADamagedBlockChangesNothing) {
    struct Case {
        uint8_t marker;
        int floats;
        float last;
    };
    // A wrong marker, a float too few, then a last value of zero, NaN or infinity. In the last
    // three all values before it are fine, so the whole block has to be checked before any
    // rectangle is changed.
    for (const Case c : {Case{0, 180, 50}, {212, 179, 50}, {212, 180, 0}, {212, 180, NAN}, {212, 180, INFINITY}}) {
        ByteWriter out;
        out.WriteU8(c.marker);
        for (int i = 1; i <= c.floats; ++i) {
            out.WriteF32(i == c.floats ? c.last : 50.0f);
        }
        ByteReader in(out.Bytes());
        controls.LoadLayout(in);
        // Had the block been applied while it was read, x would now be 50.
        EXPECT_EQ(RectOf(EnterVehicle).x, 1156.0f);
    }
}

} // namespace
