#include "tavira/hal/common/DropDownList.h"

#include "tavira/hal/common/Image.h"
#include "tavira/hal/common/ViewManager.h"
#include "tavira/hal/ios/iosDropDownList.h"
#include "tavira/hal/ios/iosView.h"
#include "tavira/hal/ios/iosViewFactory.h"

namespace hal {
namespace {

iosDropDownList* platformList(uint32_t handle) {
    return dynamic_cast<iosDropDownList*>(iosPlatformView(handle));
}

} // namespace

DropDownList::DropDownList() : View(false) {
    const int32_t id = ViewManager::nextViewId();
    const auto& factory = ViewFactoryHolder::GetFactory();
    setPlatformHandle(factory ? factory->createDropDownList(id) : 0);
    if (iosView* platform = iosPlatformView(getPlatformHandle())) {
        platform->setIndependent_handle(id);
    }
    ViewManager::registerView(this, id);
}

DropDownList::~DropDownList() = default;

void DropDownList::addListItem(const std::string& text, const std::string& data) {
    if (iosDropDownList* list = platformList(getPlatformHandle())) {
        list->addListItem(text.c_str(), data.c_str());
    }
}

void DropDownList::buildList() {
    if (iosDropDownList* list = platformList(getPlatformHandle())) {
        list->buildList();
    }
}

void DropDownList::setBackgroundImage(const SmartPointer<Image>& image) {
    if (iosDropDownList* list = platformList(getPlatformHandle())) {
        list->setBackgroundImage(image ? image->getPlatformImage() : nullptr);
    }
}

void DropDownList::setTextSize(float size) {
    if (iosDropDownList* list = platformList(getPlatformHandle())) {
        list->setTextSize(size);
    }
}

std::string DropDownList::getSelectedItemData() {
    iosDropDownList* list = platformList(getPlatformHandle());
    const char* data = list != nullptr ? list->getSelectedItemData() : nullptr;
    return data != nullptr ? std::string(data) : std::string();
}

} // namespace hal
