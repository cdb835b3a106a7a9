/*
 * Builds the platform objects, numbers them and owns them until they are removed. View creations
 * end in addObject, which files the object in one map, while createHttp files requests in another.
 * Both draw on the same counter, so a handle belongs to a view or to a request, not to both.
 * Lookups lend raw pointers, and the shape lookups go through getView and a cast to the drawing
 * view.
 */
#include "tavira/hal/ios/iosViewFactoryImpl.h"

#include "tavira/hal/common/Debug.h"
#include "tavira/hal/ios/iosButton.h"
#include "tavira/hal/ios/iosDrawingView.h"
#include "tavira/hal/ios/iosHttp.h"
#include "tavira/hal/ios/iosImageView.h"
#include "tavira/hal/ios/iosLabel.h"
#include "tavira/hal/ios/iosView.h"
#include "tavira/hal/ios/iosViewImpl.h"

iosView* iosViewFactoryImpl::getView(uint32_t handle) {
    // Uses find because the map's operator[] would file an empty entry for an unknown handle.
    const auto found = views.find(handle);
    return found == views.end() ? nullptr : found->second.get();
}

iosDrawingView* iosViewFactoryImpl::drawingView(uint32_t handle) {
    // A cast of null gives null, so an unknown handle and a view of another kind end alike.
    return dynamic_cast<iosDrawingView*>(getView(handle));
}

iosShape* iosViewFactoryImpl::getShape(uint32_t handle, int index) {
    iosDrawingView* drawing = drawingView(handle);
    return drawing != nullptr ? drawing->getShape(index) : nullptr;
}

iosPolyLine* iosViewFactoryImpl::getPolyLine(uint32_t handle, int index) {
    iosDrawingView* drawing = drawingView(handle);
    return drawing != nullptr ? drawing->getPolyLine(index) : nullptr;
}

iosPolygon* iosViewFactoryImpl::getPolygon(uint32_t handle, int index) {
    iosDrawingView* drawing = drawingView(handle);
    return drawing != nullptr ? drawing->getPolygon(index) : nullptr;
}

hal::Size iosViewFactoryImpl::getScreenSize(bool) {
    return screenSize;
}

hal::Size iosViewFactoryImpl::getDisplayedSize(bool flag) {
    // The assertion reports the call; the answer is still the screen size.
    HAL_ASSERT(false && "shouldn't be needed!");
    return getScreenSize(flag);
}

hal::Size iosViewFactoryImpl::getCanvasSize(bool flag) {
    HAL_ASSERT(false && "shouldn't be needed!");
    return getScreenSize(flag);
}

void iosViewFactoryImpl::removeView(uint32_t handle) {
    const auto found = views.find(handle);
    if (found == views.end()) {
        return;
    }
    // The entry goes before the object does, so that nothing its clean-up reaches finds it half gone.
    std::unique_ptr<iosView> object = std::move(found->second);
    // The local pointer is the owner from here on: the object lives through cleanup() and is
    // destroyed when the method returns.
    views.erase(found);
    // addObject files a null object too, so an entry can be empty.
    if (object) {
        object->cleanup();
    }
}

void iosViewFactoryImpl::removeHttp(uint32_t handle) {
    // For a request's handle this finds nothing, as the counter is shared. A view's handle given
    // here drops that view without cleanup().
    views.erase(handle);
    // The object may be the caller: it is destroyed last, after leaving the table.
    const auto found = requests.find(handle);
    if (found != requests.end()) {
        const std::unique_ptr<iosHttpImpl> leaving = std::move(found->second);
        requests.erase(found);
    }
}

iosViewFactoryImpl::iosViewFactoryImpl() = default;

// Defined here because the header merely declares iosHttpImpl, and a unique_ptr needs the full
// type to delete it. Objects still filed go without cleanup(), requests before views, as members
// are destroyed in reverse order.
iosViewFactoryImpl::~iosViewFactoryImpl() = default;

iosHttp* iosViewFactoryImpl::getHttp(uint32_t handle) {
    const auto found = requests.find(handle);
    return found != requests.end() ? found->second.get() : nullptr;
}

uint32_t iosViewFactoryImpl::createHttp(int id) {
    auto request = std::make_unique<iosHttpImpl>();
    createViewLog("httpImpl", *request);
    request->setIndependent_handle(id);
    // The counter moves once, here, and the next two lines reuse it: from 4, the request is told
    // 5, filed under 5 and answered as 5.
    request->setPlatform_handle(static_cast<int32_t>(++count));
    requests[count] = std::move(request);
    return count;
}

uint32_t iosViewFactoryImpl::createView(int viewId) {
    return addObject(std::make_unique<iosViewImpl>(), viewId, "view");
}

uint32_t iosViewFactoryImpl::createLabel(int viewId) {
    return addObject(std::make_unique<iosLabelImpl>(), viewId, "Label");
}

uint32_t iosViewFactoryImpl::createButton(int viewId) {
    return addObject(std::make_unique<iosButtonImpl>(), viewId, "button");
}

uint32_t iosViewFactoryImpl::createImageView(int viewId) {
    return addObject(std::make_unique<iosImageViewImpl>(), viewId, "imageView");
}

uint32_t iosViewFactoryImpl::createDrawingView(int viewId) {
    return addObject(std::make_unique<iosDrawingViewImpl>(), viewId, "drawingView");
}

uint32_t iosViewFactoryImpl::addObject(std::unique_ptr<iosView> object, int viewId, const char* typeName) {
    if (object) {
        createViewLog(typeName, *object);
        object->setIndependent_handle(viewId);
    }
    // Incrementing first makes the first handle 1. A null object uses up a handle as well, and
    // getView then answers null for it.
    views[++count] = std::move(object);
    return count;
}

void iosViewFactoryImpl::createViewLog(const char*, const iosView&) {}

void iosViewFactoryImpl::createViewLog(const char*, const iosHttp&) {}
