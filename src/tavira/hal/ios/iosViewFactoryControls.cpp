// The factory's creation of the account screens' controls.
#include "tavira/hal/ios/iosColourPicker.h"
#include "tavira/hal/ios/iosDropDownListImpl.h"
#include "tavira/hal/ios/iosScreen.h"
#include "tavira/hal/ios/iosScrollView.h"
#include "tavira/hal/ios/iosTableView.h"
#include "tavira/hal/ios/iosTextInput.h"
#include "tavira/hal/ios/iosToggleButton.h"
#include "tavira/hal/ios/iosViewFactoryImpl.h"
#include "tavira/hal/ios/iosWebView.h"

// Both names may be null and reach the screen as empty strings. They are set while the local
// pointer still owns the screen: after the move into addObject it is null.
uint32_t iosViewFactoryImpl::createScreen(int viewId, const char* name, const char* splashName) {
    auto screen = std::make_unique<iosScreenImpl>();
    screen->initWithNames(name != nullptr ? name : "", splashName != nullptr ? splashName : "");
    return addObject(std::move(screen), viewId, "screen");
}

uint32_t iosViewFactoryImpl::createScrollView(int viewId) {
    return addObject(std::make_unique<iosScrollViewImpl>(), viewId, "scrollView");
}

// Files under the same type name as createButton. The name goes no further than createViewLog, so
// the two stay distinct objects.
uint32_t iosViewFactoryImpl::createToggleButton(int viewId) {
    return addObject(std::make_unique<iosToggleButtonImpl>(), viewId, "button");
}

uint32_t iosViewFactoryImpl::createTextInput(int viewId) {
    return addObject(std::make_unique<iosTextInputImpl>(false), viewId, "textInput");
}

uint32_t iosViewFactoryImpl::createPasswordInput(int viewId) {
    return addObject(std::make_unique<iosPasswordInputImpl>(), viewId, "passwordInput");
}

uint32_t iosViewFactoryImpl::createTableView(int viewId) {
    return addObject(std::make_unique<iosTableViewImpl>(), viewId, "tableView");
}

uint32_t iosViewFactoryImpl::createDropDownList(int viewId) {
    return addObject(std::make_unique<iosDropDownListImpl>(), viewId, "dropDownList");
}

uint32_t iosViewFactoryImpl::createColourPicker(int viewId) {
    return addObject(std::make_unique<iosColourPickerImpl>(), viewId, "colourPicker");
}

uint32_t iosViewFactoryImpl::createSpinner(int viewId) {
    return addObject(std::make_unique<iosSpinnerImpl>(), viewId, "spinner");
}

uint32_t iosViewFactoryImpl::createWebView(int viewId, const char* address) {
    auto page = std::make_unique<iosWebViewImpl>();
    // Moving the unique_ptr hands over ownership without moving the page itself, so this reference
    // still holds once the table owns the page, while `page` is null by then.
    iosWebViewImpl& made = *page;
    const uint32_t handle = addObject(std::move(page), viewId, "webView");
    // Loading begins after the page is filed and carries its view id, so that anything it reports
    // can already be traced to the portable view.
    made.setAddress(address);
    return handle;
}
