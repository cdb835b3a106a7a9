// The platform's creator and keeper of the objects behind portable views.
#pragma once

#include "tavira/hal/common/Geometry.h"

#include <cstdint>
#include <memory>

class iosHttp;
class iosPolyLine;
class iosPolygon;
class iosShape;
class iosView;

/// Creation methods take the portable view's id and answer a new handle; lookups take a handle. Every method here
/// reports that it should have been overridden and answers nothing, so a fake needs only what its test uses.
class iosViewFactory {
public:
    virtual ~iosViewFactory() = default;

    /// Null for an unknown handle.
    virtual iosView* getView(uint32_t handle);
    /// The request object made by createHttp; null for an unknown handle.
    virtual iosHttp* getHttp(uint32_t handle);
    /// A shape of the drawing view under the handle, by its index; null when either is unknown.
    virtual iosShape* getShape(uint32_t handle, int index);
    virtual iosPolyLine* getPolyLine(uint32_t handle, int index);
    virtual iosPolygon* getPolygon(uint32_t handle, int index);
    virtual hal::Size getScreenSize(bool flag);
    virtual hal::Size getDisplayedSize(bool flag);
    virtual hal::Size getCanvasSize(bool flag);

    virtual uint32_t createScreen(int viewId, const char* name, const char* secondName);
    virtual uint32_t createView(int viewId);
    virtual uint32_t createLabel(int viewId);
    virtual uint32_t createButton(int viewId);
    virtual uint32_t createImageView(int viewId);
    virtual uint32_t createScrollView(int viewId);
    virtual uint32_t createToggleButton(int viewId);
    virtual uint32_t createTextInput(int viewId);
    virtual uint32_t createPasswordInput(int viewId);
    virtual uint32_t createTableView(int viewId);
    virtual uint32_t createDropDownList(int viewId);
    virtual uint32_t createHttp(int id);
    virtual uint32_t createDrawingView(int viewId);
    virtual uint32_t createColourPicker(int viewId);
    virtual uint32_t createWebView(int viewId, const char* address);
    virtual uint32_t createSpinner(int viewId);

    virtual void removeView(uint32_t handle);
    virtual void removeHttp(uint32_t handle);
};

/// The current factory; every platform call of a portable view asks it afresh.
class ViewFactoryHolder {
public:
    static void SetFactory(std::shared_ptr<iosViewFactory> factory) { held() = std::move(factory); }
    static const std::shared_ptr<iosViewFactory>& GetFactory() { return held(); }

private:
    // Never destroyed: what other statics let go of at exit may still ask for it.
    static std::shared_ptr<iosViewFactory>& held() {
        static auto* const factory = new std::shared_ptr<iosViewFactory>;
        return *factory;
    }
};

/// The platform object behind a handle, or null with no factory or no such object.
iosView* iosPlatformView(uint32_t handle);
