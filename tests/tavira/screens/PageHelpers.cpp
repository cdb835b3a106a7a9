#include "PageHelpers.h"

#include "tavira/TaviraServices.h"
#include "tavira/hal/common/AlertBox.h"
#include "tavira/hal/common/Button.h"
#include "tavira/hal/common/Geometry.h"
#include "tavira/hal/common/Localisation.h"
#include "tavira/hal/common/ScrollView.h"
#include "tavira/hal/common/Transition.h"
#include "tavira/hal/ios/iosTextInput.h"
#include "tavira/hal/ios/iosViewFactory.h"
#include "tavira/hal/ios/iosViewImpl.h"

#include <functional>

namespace test {

namespace {

/// Slides take half a second, and a button takes no tap within half a second of the last.
constexpr int kSettleTicks = 8;
constexpr int kSlideTickLimit = 50;
/// Half a point of slack for rounding in the layout.
constexpr float kSlack = 0.5f;
/// The window the account screens are brought up for.
constexpr int kPictureWidth = 1280;
constexpr int kPictureHeight = 720;

struct CreationResult final : TvCreateAccountDelegate {
    void createAccountFailed(int32_t) override { done = true; }
    void createAccountSucceeded() override { done = created = true; }
    bool done = false;
    bool created = false;
};

} // namespace

bool CreateAccountOnService(AccountScreens& screens, const std::string& email, const std::string& password,
                            const std::string& nickname) {
    CreationResult result;
    TaviraServices::instance().createAccount(email, password, nickname, "1/2/1990", "GB", 0, &result);
    screens.TickUntil([&] { return result.done; });
    TaviraServices::instance().withdraw(&result);
    return result.created;
}

void Settle(AccountScreens& screens) {
    screens.Tick(kSettleTicks);
    for (int i = 0; i < kSlideTickLimit &&
                    (hal::TransitionManager::instance().runningCount() > 0 || screens.Flow().isTransitionBusy());
         ++i) {
        screens.Tick();
    }
}

void ShowPage(AccountScreens& screens, TaviraScreenId id) {
    Settle(screens);
    screens.Flow().showScreen(id, true, &screens.Flow());
    Settle(screens);
}

void Type(hal::View& field, const std::string& text) {
    iosView* platform = ViewFactoryHolder::GetFactory()->getView(field.getPlatformHandle());
    if (auto* input = dynamic_cast<iosTextInputImpl*>(platform)) {
        input->raw()->InsertText(text);
    }
}

std::pair<std::string, std::string> Alert(AccountScreens& screens) {
    screens.WaitForAlert();
    return {screens.AlertTitle(), screens.AlertMessage()};
}

std::pair<std::string, std::string> Texts(const char* titleKey, const std::string& messageKey) {
    return {AccountScreens::Text(titleKey), AccountScreens::Text(messageKey.c_str())};
}

void CloseAlert(AccountScreens& screens) {
    screens.WaitForAlert();
    if (const hal::SmartPointer<hal::Button>& accept = hal::AlertBox::instance()->getAcceptButton()) {
        screens.Tap(*accept);
    }
    screens.Tick(2);
}

std::vector<std::string> OutsideWindow(hal::View& page) {
    std::vector<std::string> outside;
    const hal::Size window = hal::screenSize;
    const std::function<void(hal::View&, hal::Point)> visit = [&](hal::View& view, hal::Point origin) {
        const hal::Frame frame = view.getFrame();
        const hal::Point corner = origin + frame.position;
        const bool inside = corner.x >= -kSlack && corner.y >= -kSlack &&
                            corner.x + frame.size.width <= window.width + kSlack &&
                            corner.y + frame.size.height <= window.height + kSlack;
        if (!inside && !view.getHidden() && view.getAlpha() > 0.0f) {
            outside.push_back(std::string(view.getClassName()) + " at " + std::to_string(corner.x) + "," +
                              std::to_string(corner.y) + " size " + std::to_string(frame.size.width) + "x" +
                              std::to_string(frame.size.height));
        }
        // A scroll view's content may run past the window: that is what it scrolls.
        if (dynamic_cast<hal::ScrollView*>(&view) != nullptr) {
            return;
        }
        for (int i = 0; i < view.getNumSubviews(); ++i) {
            if (const hal::SmartPointer<hal::View> child = view.getSubview(i)) {
                visit(*child, corner);
            }
        }
    };
    visit(page, {});
    return outside;
}

PictureWindow::PictureWindow() : window(kPictureWidth, kPictureHeight) {
    iosSetHostWindow(&window);
}

PictureWindow::PictureWindow(AccountScreens& screens) : PictureWindow() {
    screens.Restart();
    Settle(screens);
}

PictureWindow::~PictureWindow() {
    iosSetHostWindow(nullptr);
}

bool PictureWindow::Save(const std::string& path) {
    window.Paint();
    return window.SavePng(path);
}

} // namespace test
