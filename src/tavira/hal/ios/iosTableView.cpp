/*
 * Draws a turning arc and lays out a table as a stack of equally tall headers and rows. ReloadData
 * asks the data source for the views and records the top of each slot in placed; ScrollToRow and
 * the tap handling read that list instead of asking again. It therefore describes the table as of
 * the last reload, and changed data needs a new one.
 */
#include "tavira/hal/ios/iosTableView.h"

#include "desktop/views/ViewGraphics.h"
#include "tavira/hal/common/Debug.h"

#include <cmath>

namespace {

constexpr double kTurnsPerSecond = 1.0;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kArcShare = 0.75; ///< Of a full circle.
constexpr int kArcSteps = 24;
constexpr double kArcWidthShare = 0.12; ///< Of the spinner's smaller side.
constexpr double kTapSlop = 10.0;       ///< Points a finger may move and still tap.
const Desktop::ViewColour kSpinnerColour{1.0, 1.0, 1.0, 1.0};
const Desktop::ViewColour kHeaderColour{1.0, 1.0, 1.0, 1.0};

} // namespace

void iosRawSpinner::StartAnimating() {
    // A second start while turning is ignored; resetting startedAt would make the arc jump back.
    if (!animating) {
        animating = true;
        startedAt = Clock::now();
        SetNeedsDisplay();
    }
}

void iosRawSpinner::StopAnimating() {
    // The angle must be read before the flag is cleared, since Angle answers the old stoppedAngle
    // once animating is false. A later start goes on from here.
    stoppedAngle = Angle();
    animating = false;
}

double iosRawSpinner::Angle() const {
    if (!animating) {
        return stoppedAngle;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - startedAt).count();
    // Computed from elapsed time, so the speed does not depend on how often it is painted. From 0,
    // 1.25 seconds give a quarter turn, about 1.57.
    return std::fmod(stoppedAngle + seconds * kTurnsPerSecond * kTwoPi, kTwoPi);
}

void iosRawSpinner::Draw(Desktop::Graphics& g) const {
    const Desktop::ViewRect b = Bounds();
    // The radius runs to the middle of the ring, shortened so that the outer edge just touches the
    // smaller side. For a side of 40 the thickness is 4.8 and the radius 17.6, so the outer edge
    // lies at 20.
    const double radius = std::min(b.width, b.height) * 0.5 * (1.0 - kArcWidthShare);
    const double thickness = std::min(b.width, b.height) * kArcWidthShare;
    const Desktop::ViewPoint centre{b.x + b.width * 0.5, b.y + b.height * 0.5};
    const double angle = Angle();
    // A ring segment as one closed outline: out along the outer edge, back along the inner one.
    Desktop::NativePath path;
    for (int i = 0; i <= kArcSteps; ++i) {
        const double a = angle + kArcShare * kTwoPi * i / kArcSteps;
        const Desktop::ViewPoint p{centre.x + std::cos(a) * (radius + thickness * 0.5),
                                   centre.y + std::sin(a) * (radius + thickness * 0.5)};
        i == 0 ? path.MoveTo(p) : path.LineTo(p);
    }
    for (int i = kArcSteps; i >= 0; --i) {
        const double a = angle + kArcShare * kTwoPi * i / kArcSteps;
        path.LineTo(
            {centre.x + std::cos(a) * (radius - thickness * 0.5), centre.y + std::sin(a) * (radius - thickness * 0.5)});
    }
    path.Close();
    g.FillPath(path, kSpinnerColour);
    // Only a spinner that is painted, so shown, keeps the window repainting.
    if (animating) {
        NoteChange();
    }
}

void iosSpinner::setAlpha(float) {
    HAL_ASSERT(false && "error : interface function : should be overridden");
}

iosSpinnerImpl::iosSpinnerImpl() : iosViewImpl(std::make_shared<iosRawSpinner>()) {
    raw()->StartAnimating();
}

// Tables.

void iosRawTableView::ReloadData() {
    // A copy, because each removal changes the list being walked. Every subview goes, including
    // any that was not added as a row.
    const std::vector<std::shared_ptr<Desktop::NativeView>> old = Subviews();
    for (const auto& child : old) {
        child->RemoveFromSuperview();
    }
    placed.clear();
    if (dataSource == nullptr) {
        return;
    }
    const double width = Bounds().width;
    double top = 0.0;
    const int sections = dataSource->numberOfSections(*this);
    for (int section = 0; section < sections; ++section) {
        if (const std::string header = dataSource->headerText(*this, section); !header.empty()) {
            std::shared_ptr<Desktop::NativeView> row = dataSource->headerView(*this, section, header);
            if (!row) {
                auto label = std::make_shared<Desktop::NativeLabel>();
                label->SetText(header);
                label->SetTextColour(kHeaderColour);
                row = label;
            }
            row->SetFrame({0.0, top, width, kRowHeight});
            AddSubview(row);
            placed.push_back({section, -1, top});
            // Only a header that exists takes up a slot. Two sections with a header and two rows
            // each put the second header at 132 and its first row at 176, with a content height of
            // 264.
            top += kRowHeight;
        }
        const int rows = dataSource->numberOfRows(*this, section);
        for (int row = 0; row < rows; ++row) {
            if (auto cell = dataSource->cellForRow(*this, section, row)) {
                cell->SetFrame({0.0, top, width, kRowHeight});
                AddSubview(cell);
            }
            // Recorded even when the source gave no cell: the slot stays blank but keeps its
            // height and can still be tapped.
            placed.push_back({section, row, top});
            top += kRowHeight;
        }
    }
    contentSize = {width, top};
}

void iosRawTableView::ScrollToRow(int section, int row) {
    for (const Placed& p : placed) {
        if (p.section == section && p.row == row) {
            // The offset is not clamped, so even the last row goes to the top. Row -1 finds a
            // section's header, and a row that was not placed leaves the offset unchanged.
            SetContentOffset({0.0, p.top});
            return;
        }
    }
}

void iosRawTableView::TouchesBegan(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) {
    if (!touches.empty()) {
        // Kept apart from the base class's dragFrom, which moves along with the finger; the tap
        // test needs the point where the touch began.
        downAt = touches.front()->windowLocation;
    }
    iosRawScrollView::TouchesBegan(touches, event);
}

void iosRawTableView::TouchesEnded(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) {
    // Runs first so that the drag is finished even when there is no delegate or the touch turns
    // out not to be a tap.
    iosRawScrollView::TouchesEnded(touches, event);
    if (touches.empty() || delegate == nullptr) {
        return;
    }
    const Desktop::NativeTouch& touch = *touches.front();
    // Straight-line distance between start and end: 6 across and 8 down is exactly 10 and still a
    // tap.
    if (std::hypot(touch.windowLocation.x - downAt.x, touch.windowLocation.y - downAt.y) > kTapSlop) {
        return;
    }
    const double y = touch.LocationIn(this).y;
    for (const Placed& p : placed) {
        // Headers have row -1 and are passed over. The lower edge belongs to the next slot, so a y
        // of 88 selects the row that starts there and not the one that starts at 44.
        if (p.row >= 0 && y >= p.top && y < p.top + kRowHeight) {
            // The delegate must not reload the table in willSelectRow, because p still refers into
            // placed. In didSelectRow it may: the numbers are passed by value and the loop is left
            // straight after.
            if (delegate->willSelectRow(*this, p.section, p.row)) {
                delegate->didSelectRow(*this, p.section, p.row);
            }
            return;
        }
    }
}

void iosTableView::setCellCount(int) {
    HAL_ASSERT(false && "error : should be overridden");
}

// Sets no parent on the native view, so the inherited scroll handlers skip their callbacks to a
// wrapper.
iosTableViewImpl::iosTableViewImpl() : iosViewImpl(std::make_shared<iosRawTableView>()) {}
