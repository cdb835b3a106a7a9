/*
 * Keeps a tree of views under one root and turns it into a single Cairo picture. Controllers put
 * their views under the root, touches are routed to views by hit testing, and animations shift
 * only where a view is painted. `Paint` first advances the animations, then compares the views'
 * change count with that of the last painting, and redraws the whole tree if they differ. The
 * pixel readers return whatever the last painting left.
 */
#include "desktop/views/ViewWindow.h"

#include "desktop/views/ViewGraphics.h"

#include "base/MediaClock.h"
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Desktop {
namespace {

class RootView final : public NativeView {};

} // namespace

// Sizes below 1 are raised to 1, so the surface is never empty.
ViewWindow::ViewWindow(int w, int h) : width(std::max(w, 1)), height(std::max(h, 1)) {
    root = std::make_shared<RootView>();
    root->SetFrame({0.0, 0.0, double(width), double(height)});
    root->MoveToWindow(this);
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

ViewWindow::~ViewWindow() {
    controllers.clear();
    // The root leaves while the window's members still exist, because departing views may call
    // back into `Forget`.
    root->MoveToWindow(nullptr);
    root.reset();
    cairo_surface_destroy(surface);
}

void ViewWindow::PushController(const std::shared_ptr<ViewController>& controller) {
    if (!controller) {
        return;
    }
    // Only the top controller's view hangs under the root; those below stay on the stack with
    // their views detached.
    if (ViewController* top = TopController(); top != nullptr && top->View()) {
        top->View()->RemoveFromSuperview();
    }
    controllers.push_back(controller);
    if (const auto& view = controller->View()) {
        view->SetFrame({0.0, 0.0, double(width), double(height)});
        root->AddSubview(view);
    }
}

void ViewWindow::PopController() {
    if (controllers.empty()) {
        return;
    }
    // Holds the controller so that it outlives its removal from the stack until its view is
    // detached.
    const std::shared_ptr<ViewController> leaving = controllers.back();
    controllers.pop_back();
    if (leaving->View()) {
        leaving->View()->RemoveFromSuperview();
    }
    if (ViewController* top = TopController(); top != nullptr && top->View()) {
        root->AddSubview(top->View());
    }
}

ViewController* ViewWindow::TopController() const {
    return controllers.empty() ? nullptr : controllers.back().get();
}

bool ViewWindow::SetFirstResponder(NativeView* responder) {
    if (firstResponder == responder) {
        return true;
    }
    if (NativeView* previous = firstResponder) {
        // Cleared before the call, so the resigning view no longer finds itself recorded as first
        // responder.
        firstResponder = nullptr;
        previous->DidResignFirstResponder();
    }
    firstResponder = responder;
    if (responder != nullptr) {
        responder->DidBecomeFirstResponder();
    }
    return true;
}

// Only compares addresses and sends no resign call, since the view may already be in destruction.
// Without this the raw pointer would dangle.
void ViewWindow::Forget(const NativeView* view) {
    if (firstResponder == view) {
        firstResponder = nullptr;
    }
}

void ViewWindow::Touch(int id, ViewTouchPhase phase, ViewPoint location) {
    auto found = std::find_if(touches.begin(), touches.end(), [id](const NativeTouch& t) { return t.id == id; });
    if (phase == ViewTouchPhase::Down) {
        if (found != touches.end()) {
            return; // a finger cannot go down twice
        }
        NativeView* hit = root->HitTest(location);
        // A finger that hits nothing is still recorded, with an empty view, so its later moves are
        // quietly dropped. The weak pointer does the same for a view that dies in mid-touch.
        touches.push_back({id, location, hit != nullptr ? hit->weak_from_this() : std::weak_ptr<NativeView>{}});
        found = touches.end() - 1;
    } else if (found == touches.end()) {
        return;
    }
    found->windowLocation = location;
    const NativeTouch touch = *found;
    ViewTouchEvent event;
    for (const NativeTouch& t : touches) {
        event.allTouches.push_back(&t);
    }
    // The set and the event point into `touches` itself, so handlers must not keep these pointers;
    // a lifted finger's entry is erased right afterwards.
    const TouchSet set = {&*found};
    if (const std::shared_ptr<NativeView> view = touch.view.lock()) {
        switch (phase) {
        case ViewTouchPhase::Down:
            view->TouchesBegan(set, event);
            break;
        case ViewTouchPhase::Moved:
            view->TouchesMoved(set, event);
            break;
        case ViewTouchPhase::Up:
            view->TouchesEnded(set, event);
            break;
        case ViewTouchPhase::Cancelled:
            view->TouchesCancelled(set, event);
            break;
        }
    }
    if (phase == ViewTouchPhase::Up || phase == ViewTouchPhase::Cancelled) {
        // A handler may have touched the list; look the finger up again.
        std::erase_if(touches, [id](const NativeTouch& t) { return t.id == id; });
    }
}

void ViewWindow::AddMoveInFromRight(const std::shared_ptr<NativeView>& view, double seconds) {
    if (!view) {
        return;
    }
    // A new move replaces one still running for the same view.
    std::erase_if(animations, [&](const Animation& a) { return a.view.lock() == view; });
    // Written as a negation so that a NaN length also puts the view straight in place.
    if (!(seconds > 0.0)) {
        view->SetPresentationOffset({});
        return;
    }
    animations.push_back({view, GameClock_GetSeconds(), seconds});
    // Moves the view to its starting offset now, so it is not painted at rest first.
    AdvanceAnimations();
}

void ViewWindow::AdvanceAnimations() {
    const double now = GameClock_GetSeconds();
    std::erase_if(animations, [&](const Animation& animation) {
        const std::shared_ptr<NativeView> view = animation.view.lock();
        if (!view) {
            return true;
        }
        const double progress = (now - animation.start) / animation.seconds;
        const bool done = progress >= 1.0;
        // In a window 800 wide, a 2 second move that is 0.5 seconds old has progress 0.25 and
        // offset 600. A clock reading before the start counts as 0, so the offset never exceeds
        // the width.
        view->SetPresentationOffset({done ? 0.0 : double(width) * (1.0 - std::max(progress, 0.0)), 0.0});
        return done;
    });
}

bool ViewWindow::Paint() {
    AdvanceAnimations();
    if (paintedChanges == NativeView::Changes()) {
        return false;
    }
    // Noted before the tree paints, so a change counted during painting leads to another painting
    // next time.
    paintedChanges = NativeView::Changes();
    cairo_t* cr = cairo_create(surface);
    // Empties the picture to full transparency; otherwise translucent views would build up over
    // the previous painting.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    Graphics g(cr);
    root->Paint(g);
    cairo_destroy(cr);
    // Cairo must finish pending drawing before the pixels are read directly.
    cairo_surface_flush(surface);
    return true;
}

const uint8_t* ViewWindow::Pixels() const {
    return cairo_image_surface_get_data(surface);
}

int ViewWindow::Stride() const {
    return cairo_image_surface_get_stride(surface);
}

uint32_t ViewWindow::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return 0;
    }
    uint32_t word = 0;
    // Copying a whole word yields 0xAARRGGBB in either byte order. With a stride of 40, pixel 3, 2
    // lies at byte 2 * 40 + 3 * 4 = 92.
    std::memcpy(&word, Pixels() + ptrdiff_t(y) * Stride() + ptrdiff_t(x) * 4, sizeof word);
    return word;
}

bool ViewWindow::SavePng(const std::string& path) const {
    if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "%s: cannot write the views' picture\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace Desktop
