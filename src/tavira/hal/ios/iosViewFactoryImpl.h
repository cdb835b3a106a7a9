// The view factory over the game's own native views.
#pragma once

#include "tavira/hal/ios/iosViewFactory.h"

#include <map>
#include <memory>

class iosDrawingView;
class iosHttpImpl;

/// Keeps every platform object under the handle it gave out. Handles start at 1 and are never reused.
class iosViewFactoryImpl : public iosViewFactory {
public:
    iosViewFactoryImpl();
    ~iosViewFactoryImpl() override;

    iosView* getView(uint32_t handle) override;
    iosHttp* getHttp(uint32_t handle) override;
    /// Null, too, when the handle is not a drawing view's.
    iosShape* getShape(uint32_t handle, int index) override;
    iosPolyLine* getPolyLine(uint32_t handle, int index) override;
    iosPolygon* getPolygon(uint32_t handle, int index) override;
    /// A request object, filed under the next handle like a view.
    uint32_t createHttp(int id) override;
    uint32_t createView(int viewId) override;
    uint32_t createLabel(int viewId) override;
    uint32_t createButton(int viewId) override;
    uint32_t createImageView(int viewId) override;
    uint32_t createDrawingView(int viewId) override;
    // The controls of the account screens.
    uint32_t createScreen(int viewId, const char* name, const char* splashName) override;
    uint32_t createScrollView(int viewId) override;
    uint32_t createToggleButton(int viewId) override;
    uint32_t createTextInput(int viewId) override;
    uint32_t createPasswordInput(int viewId) override;
    uint32_t createTableView(int viewId) override;
    uint32_t createDropDownList(int viewId) override;
    uint32_t createColourPicker(int viewId) override;
    uint32_t createSpinner(int viewId) override;
    /// Starts loading the address at once.
    uint32_t createWebView(int viewId, const char* address) override;
    /// The window's size in points, whatever the flag.
    hal::Size getScreenSize(bool flag) override;
    hal::Size getDisplayedSize(bool flag) override;
    hal::Size getCanvasSize(bool flag) override;
    /// Cleans the object up and lets it go; an unknown handle does nothing.
    void removeView(uint32_t handle) override;
    /// Lets the object go without cleaning it up.
    void removeHttp(uint32_t handle) override;

    /// The host keeps this at the window's size, in points.
    void setScreenSize(const hal::Size& size) { screenSize = size; }

protected:
    /// The common end of every creation: names the object's view, files it and answers its new handle.
    uint32_t addObject(std::unique_ptr<iosView> object, int viewId, const char* typeName);
    /// A place to log each creation; it logs nothing.
    void createViewLog(const char* typeName, const iosView& object);
    void createViewLog(const char* typeName, const iosHttp& object);

private:
    iosDrawingView* drawingView(uint32_t handle);

    std::map<uint32_t, std::unique_ptr<iosView>> views;
    std::map<uint32_t, std::unique_ptr<iosHttpImpl>> requests;
    uint32_t count = 0; ///< The last handle given out.
    hal::Size screenSize;
};
