// What the tests of the later account pages do with the account screens: bring a page up, type, read and close the
// alert, look for elements outside the window, and take a picture.
#pragma once

#include "AccountScreens.h"
#include "desktop/views/ViewWindow.h"
#include "tavira/Tavira.h"

#include <string>
#include <utility>
#include <vector>

namespace hal {
class View;
}

namespace test {

/// Ticks until no slide runs and a tap would be taken again.
void Settle(AccountScreens& screens);
/// Shows the page as the flow's own switch does, and lets the slide finish.
void ShowPage(AccountScreens& screens, TaviraScreenId id);

template <typename Page>
Page& PageOf(AccountScreens& screens, TaviraScreenId id) {
    return *dynamic_cast<Page*>(screens.Flow().getScreen(id));
}

/// Typed into the field's platform field, as a player types.
void Type(hal::View& field, const std::string& text);

/// The title and message of the alert that comes, or two empty texts.
std::pair<std::string, std::string> Alert(AccountScreens& screens);
/// The texts of two keys, as an alert shows them.
std::pair<std::string, std::string> Texts(const char* titleKey, const std::string& messageKey);
/// Taps the shown alert's button.
void CloseAlert(AccountScreens& screens);

/// An account made on the service straight through the facade, as if signed up earlier; false when it failed.
bool CreateAccountOnService(AccountScreens& screens, const std::string& email, const std::string& password,
                            const std::string& nickname);

/// The visible views of the page that reach outside the window, described; a scroll view's content is not looked at.
std::vector<std::string> OutsideWindow(hal::View& page);

/// A window that the account screens are shown in, so that they can be pictured; made before the screens.
class PictureWindow {
public:
    PictureWindow();
    /// For screens already up: they are brought up again in the window.
    explicit PictureWindow(AccountScreens& screens);
    ~PictureWindow();
    PictureWindow(const PictureWindow&) = delete;
    PictureWindow& operator=(const PictureWindow&) = delete;

    bool Save(const std::string& path);

private:
    Desktop::ViewWindow window;
};

} // namespace test
