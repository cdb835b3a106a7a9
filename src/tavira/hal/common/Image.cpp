/*
 * Picks one mip level of a catalogue entry, copies its geometry and announces the cropped atlas
 * region to the platform, then hands the platform's picture to image views. The resource and image
 * index tie these steps together: registering, fetching and unloading a picture all use the same
 * pair. A view and its platform object share an id, by which the loaded callback finds its way
 * back to the view.
 */
#include "tavira/hal/common/Image.h"

#include "tavira/hal/common/ViewManager.h"
#include "tavira/hal/ios/iosImageView.h"
#include "tavira/hal/ios/iosResourceManager.h"
#include "tavira/hal/ios/iosViewFactory.h"

#include <algorithm>

namespace hal {
namespace {

constexpr int32_t kNoIndex = -1;

iosImageView* platformImageView(uint32_t handle) {
    return dynamic_cast<iosImageView*>(iosPlatformView(handle));
}

} // namespace

Image::Image(const ResourceManager::ImageData* source, int32_t wanted, int32_t resource, int32_t picture, int32_t)
    : entry(source), resourceIndex(resource), imageIndex(picture) {
    // With no level to read, the geometry keeps its defaults and nothing is announced to the
    // platform.
    if (entry == nullptr || entry->mipLevels.empty()) {
        return;
    }
    const int32_t last = static_cast<int32_t>(entry->mipLevels.size()) - 1;
    // With three levels, a wanted level of 5 becomes 2 and -1 becomes 0.
    level = std::clamp(wanted, 0, last);
    const ResourceManager::MipLevel& l = entry->mipLevels[size_t(level)];
    const float b = static_cast<float>(l.border);
    offset = {b + l.offset.x, b + l.offset.y};
    size = l.logicalSize;
    packedSize = l.frameSize;
    path = l.atlas;
    // The platform gets the packed picture without its border.
    if (iosResourceManager* manager = ResourceManagerHolder::GetResourceManager()) {
        // A border of 2 turns a packed frame at x 10, 100 wide, into one at x 12, 96 wide. The
        // offset grows by the same 2, so the visible pixels stay in place.
        manager->addRawImage(
            l.atlas.c_str(), path.c_str(), resourceIndex, imageIndex,
            {l.framePosition.x + b, l.framePosition.y + b, l.frameSize.width - 2.0f * b, l.frameSize.height - 2.0f * b},
            {offset.x, offset.y}, {size.width, size.height}, 0, entry->generated);
    }
}

Image::~Image() {
    releasePlatformImage();
}

std::shared_ptr<iosImage> Image::getPlatformImage() const {
    if (resourceIndex == kNoIndex || imageIndex == kNoIndex) {
        return nullptr;
    }
    iosResourceManager* manager = ResourceManagerHolder::GetResourceManager();
    return manager != nullptr ? manager->getImage(resourceIndex, imageIndex) : nullptr;
}

void Image::releasePlatformImage() {
    // Size, offset and path are copies, so they still answer once the entry is dropped.
    entry = nullptr;
    released = true;
    if (iosResourceManager* manager = ResourceManagerHolder::GetResourceManager()) {
        manager->unloadImage(resourceIndex, imageIndex);
    }
}

ImageView::ImageView() : View(false) {
    const int32_t id = ViewManager::nextViewId();
    const auto& factory = ViewFactoryHolder::GetFactory();
    setPlatformHandle(factory ? factory->createImageView(id) : 0);
    ViewManager::registerView(this, id);
}

ImageView::~ImageView() = default;

void ImageView::setAlpha(float alpha) {
    if (iosView* platform = iosPlatformView(getPlatformHandle())) {
        platform->setAlpha(alpha);
    }
}

const char* ImageView::getClassName() {
    return "ImageView";
}

void ImageView::setImage(const SmartPointer<Image>& shown) {
    iosImageView* platform = platformImageView(getPlatformHandle());
    if (shown) {
        image = shown;
        if (platform != nullptr) {
            platform->setImage(image->getPlatformImage());
        }
        setSize(image->getSize(), false);
        return;
    }
    image.reset();
    if (platform != nullptr) {
        platform->setImage(nullptr);
    }
}

} // namespace hal

void iosImageViewCallback::onLoaded(int32_t viewId) {
    // Holding the view through the call keeps it alive even if the listener lets go of it.
    const hal::SmartPointer<hal::View> held = hal::holdWhileShared(hal::ViewManager::findView(viewId));
    auto* imageView = dynamic_cast<hal::ImageView*>(held.get());
    if (imageView != nullptr && imageView->loadedListener != nullptr) {
        imageView->loadedListener->imageViewLoaded();
    }
}
