#include "tavira/hal/common/Spinner.h"

#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/ViewManager.h"
#include "tavira/hal/ios/iosViewFactory.h"

namespace hal {

// The platform object carries a newer id than the one the view is registered under: no platform event needs to
// find a spinner.
Spinner::Spinner() : View(false) {
    debugPrint("Create spinner");
    const int32_t id = ViewManager::nextViewId();
    const auto& factory = ViewFactoryHolder::GetFactory();
    setPlatformHandle(factory ? factory->createSpinner(id) : 0);
}

Spinner::~Spinner() = default;

const char* Spinner::getClassName() {
    return "Spinner";
}

} // namespace hal
