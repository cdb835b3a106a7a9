// The platform object of every portable view: it wraps one native view and paints atlas pictures into it.
#pragma once

#include "desktop/views/NativeView.h"
#include "tavira/hal/ios/iosView.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

class iosImage;

namespace Desktop {
class ViewWindow;
}

/// The window that the account screens live in: the one set last, or else one made at the recorded screen size;
/// null while neither exists.
Desktop::ViewWindow* iosHostWindow();
void iosSetHostWindow(Desktop::ViewWindow* window);

/// The class's name as written in the source, not as the compiler encodes it.
std::string iosReadableClassName(const std::type_info& type);

/// The first editable text field under `root` that holds the keyboard, each view's subviews searched before its
/// next sibling; null when there is none.
Desktop::NativeView* iosFindEditingTextField(const Desktop::NativeView* root);

/// What the toolkit's text fields do when a tap lands outside them while they are being edited.
class iosEditingField {
public:
    virtual ~iosEditingField() = default;
    virtual void tappedOutside() = 0;
};

/// A touch ended on `touched`: when a text field is being edited and the touch is not on it, the field is told and
/// the answer is true, and the touch must count as cancelled.
bool iosEndEditingOnTouch(const Desktop::ViewTouchEvent& event, const Desktop::NativeView* searchRoot);

class iosViewImpl : public iosView {
public:
    /// A plain view: wraps an `iosRawView` that reports touches and loading to the portable view.
    iosViewImpl();
    ~iosViewImpl() override;

    /// The native view that stands for this one in its parent, and that holds its children.
    virtual Desktop::NativeView* getInnerView() const { return view.get(); }

    int getIndependantHandle() const override { return independent_handle; }
    void setIndependent_handle(int viewId) override { independent_handle = viewId; }

    void setBounds(const hal::Frame& bounds) override;
    virtual void setFrame(const hal::Frame& frame);
    void setCentre(const hal::Point& centre) override;
    void setTransform(const hal::Transform& transform) override;
    void setAlpha(float alpha) override;
    float getAlpha() override;
    void setHidden(bool hidden) override;
    bool getHidden() override;
    void setUserInteractionEnabled(bool enabled) override;
    bool isUserInteractionEnabled() override;
    void setClipsSubViews(bool clips) override;
    void setInnerBackgroundColour(float red, float green, float blue, float alpha) override;
    void addInnerSubview(iosView& child) override;
    void sendInnerSubviewToBack(iosView& child) override;
    void removeAllSubviews() override;
    void removeFromSuperview() override;
    void cleanup() override;

    /// The controller whose root view holds this view, or null.
    Desktop::ViewController* getViewController();
    /// The native view's class; valid until the next call.
    const char* getClassName();
    /// Adds the view to the navigation controller's view, beside the shown controller's; nothing in the toolkit asks
    /// for it.
    void navigateTo();
    void setTransformOrigin(float x, float y);

    // The painting of an atlas picture, stretched or tiled, behind the view's content.
    void setImage(std::shared_ptr<iosImage> picture) { image = std::move(picture); }
    const std::shared_ptr<iosImage>& getImage() const { return image; }
    void setTiledImage(bool tiled) { tiledImage = tiled; }
    bool getTiledImage() const { return tiledImage; }
    void setTiledScale(float scale) { tiledScale = scale; }
    float getTiledScale() const { return tiledScale; }
    void updateTextureLayer();
    size_t getTileCount() const { return tiledLayers.size(); }
    bool hasStretchedLayers() const { return pixelLayer != nullptr; }

    void debugPrintHeirarchy();
    static void debugPrintSubViews(const Desktop::NativeView* v);
    static void debugViewInfo(const Desktop::NativeView* v);

    // How the native views of every kind report touches: by the portable view's id, in the sender's coordinates.
    static void touchDown(int viewId, const Desktop::NativeView* sender, const Desktop::TouchSet* touches);
    static void touchMoved(int viewId, const Desktop::NativeView* sender, const Desktop::TouchSet* touches);
    static void touchUp(int viewId, const Desktop::NativeView* sender, const Desktop::TouchSet* touches);
    static void touchCancel(int viewId, const Desktop::NativeView* sender, const Desktop::TouchSet* touches);

protected:
    /// For the kinds that wrap a native view of their own.
    explicit iosViewImpl(std::shared_ptr<Desktop::NativeView> wrapped);

    std::shared_ptr<Desktop::NativeView> view; ///< Null after `cleanup`.

private:
    void updateTextureLayer_Tiled();
    void updateTextureLayer_NonTiled();
    void cleanTiledLayers();
    void cleanNonTiledLayers();

    int independent_handle = 0; ///< The portable view's id.
    std::shared_ptr<iosImage> image;
    bool tiledImage = false;
    float tiledScale = 0.0f; ///< Of each tile.
    std::vector<std::shared_ptr<Desktop::NativeLayer>> tiledLayers;
    std::shared_ptr<Desktop::NativeLayer> pixelLayer;       ///< The cut-out, in atlas pixels.
    std::shared_ptr<Desktop::NativeLayer> pixelToViewLayer; ///< Scales the full picture onto the view.
    std::string className;                                  ///< What getClassName last answered.
};

/// The native view of a plain view.
class iosRawView : public Desktop::NativeView {
public:
    iosViewImpl* parent = nullptr; ///< Cleared when the wrapper goes.

    void TouchesBegan(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) override;
    void TouchesMoved(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) override;
    void TouchesEnded(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) override;
    void TouchesCancelled(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) override;

protected:
    void WillMoveToSuperview(Desktop::NativeView* newSuperview) override;
};
