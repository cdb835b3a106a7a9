/*
 * Finds the picture behind an image record and keeps the list of records that use an atlas
 * picture. A record holds the atlas key rather than the picture, so getImage asks the resource
 * manager on each call and answers null when the manager, the atlas or its picture is absent. The
 * iosImage bodies are fallbacks that assert.
 */
#include "tavira/hal/ios/iosImage.h"

#include "tavira/hal/common/Debug.h"
#include "tavira/hal/ios/iosResourceManager.h"

#include <algorithm>

namespace {

void notOverridden() {
    HAL_ASSERT(false && "error : function should be overridden");
}

} // namespace

std::shared_ptr<Desktop::NativeImage> iosImage::getImage() {
    notOverridden();
    return nullptr;
}

std::shared_ptr<Desktop::NativeImage> iosImage::Debug_getCutOutImage() {
    notOverridden();
    return nullptr;
}

Desktop::ViewSize iosImage::getSize() {
    notOverridden();
    return {};
}

Desktop::ViewSize iosImage::getPackedSize() {
    notOverridden();
    return {};
}

const std::string& iosImage::getPackedImage() {
    notOverridden();
    // Static because a reference to it is returned and must outlive the call.
    static const std::string none;
    return none;
}

Desktop::ViewRect iosImage::getRect() {
    notOverridden();
    return {};
}

Desktop::ViewPoint iosImage::getOffset() {
    notOverridden();
    return {};
}

std::shared_ptr<Desktop::NativeImage> iosImageImpl::getImage() {
    iosResourceManager* manager = ResourceManagerHolder::GetResourceManager();
    iosRawImage* atlas = manager != nullptr ? manager->getRawImage(path.c_str()) : nullptr;
    return atlas != nullptr ? atlas->systemImage() : nullptr;
}

// An image may be entered more than once, and each entry counts in getReferenceCount.
void iosRawImageImpl::addReference(iosImage* image) {
    image_references.push_back(image);
}

void iosRawImageImpl::removeReference(iosImage* image) {
    if (std::erase(image_references, image) == 0) {
        HAL_ASSERT(false && "object not found?!");
    }
}
