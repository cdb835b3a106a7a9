#pragma once

#include "desktop/views/NativeView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace Desktop {

enum class ViewTouchPhase : uint8_t { Down = 0, Moved = 1, Up = 2, Cancelled = 3 };

/// The native views' window: one root view of the window's size, a stack of controllers whose top one is shown,
/// the keyboard's first responder, touch delivery, and one premultiplied ARGB picture of the whole tree that is
/// painted again only when something has changed. Points are pixels here.
class ViewWindow {
public:
    ViewWindow(int width, int height);
    ~ViewWindow();
    ViewWindow(const ViewWindow&) = delete;
    ViewWindow& operator=(const ViewWindow&) = delete;

    const std::shared_ptr<NativeView>& Root() const { return root; }
    int Width() const { return width; }
    int Height() const { return height; }

    // The controller stack.
    void PushController(const std::shared_ptr<ViewController>& controller);
    void PopController();
    ViewController* TopController() const;
    size_t ControllerCount() const { return controllers.size(); }

    NativeView* FirstResponder() const { return firstResponder; }

    /// The view's picture moves in from the window's right edge to its place over `seconds` of the media clock,
    /// at an even speed. Only the painting moves.
    void AddMoveInFromRight(const std::shared_ptr<NativeView>& view, double seconds);
    bool IsAnimating() const { return !animations.empty(); }

    /// A finger, in window coordinates. Moves and lifts go to the view that the finger first hit.
    void Touch(int id, ViewTouchPhase phase, ViewPoint location);

    /// Paints when the tree has changed since the last paint; answers whether it did.
    bool Paint();
    /// The picture: rows of premultiplied 0xAARRGGBB words, top row first.
    const uint8_t* Pixels() const;
    int Stride() const;
    uint32_t PixelAt(int x, int y) const;
    bool SavePng(const std::string& path) const;

private:
    friend class NativeView;
    bool SetFirstResponder(NativeView* responder);
    /// A view that leaves the window or dies.
    void Forget(const NativeView* view);
    /// Places every moving view for this moment; the finished ones come to rest.
    void AdvanceAnimations();

    struct Animation {
        std::weak_ptr<NativeView> view;
        double start = 0.0;   ///< Seconds of the media clock.
        double seconds = 0.0; ///< Length; above 0.
    };

    int width = 0;
    int height = 0;
    std::shared_ptr<NativeView> root;
    std::vector<std::shared_ptr<ViewController>> controllers;
    NativeView* firstResponder = nullptr;
    std::vector<NativeTouch> touches;
    cairo_surface_t* surface = nullptr;
    uint64_t paintedChanges = 0; ///< `NativeView::Changes()` at the last paint; 0 before it.
    std::vector<Animation> animations;
};

} // namespace Desktop
