#include "tavira/hal/ios/iosImage.h"

#include "tavira/hal/common/Debug.h"
#include "tavira/hal/ios/iosResourceManager.h"

#include <algorithm>

std::shared_ptr<Desktop::NativeImage> iosImageImpl::getImage() {
    iosResourceManager* manager = ResourceManagerHolder::GetResourceManager();
    iosRawImage* atlas = manager != nullptr ? manager->getRawImage(path.c_str()) : nullptr;
    return atlas != nullptr ? atlas->systemImage() : nullptr;
}

void iosRawImageImpl::addReference(iosImage* image) {
    image_references.push_back(image);
}

void iosRawImageImpl::removeReference(iosImage* image) {
    if (std::erase(image_references, image) == 0) {
        HAL_ASSERT(false && "object not found?!");
    }
}
