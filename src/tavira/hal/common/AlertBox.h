// The account service's modal message box: a dimmed page with a framed panel, queued one alert at a time.
#pragma once

#include "tavira/hal/common/Button.h"
#include "tavira/hal/common/Colour.h"
#include "tavira/hal/common/Label.h"
#include "tavira/hal/common/View.h"

#include <array>
#include <cstdint>
#include <string>

namespace hal {

class Image;
class ImageView;

/// Buttons of an alert.
enum AlertType : int32_t {
    ALERT_TYPE_ACCEPT = 0, ///< One accept button.
    ALERT_TYPE_YES_NO = 1, ///< A Yes and a No button.
    ALERT_TYPE_TAP = 2,    ///< No button; a tap anywhere on the alert closes it.
};

/// What an alert reports when it closes.
enum AlertResult : int32_t {
    ALERT_RESULT_ACCEPT = 0, ///< The accept or Yes button.
    ALERT_RESULT_NO = 1,
    ALERT_RESULT_TAPPED = 2, ///< A tap on a tap-to-close alert.
    ALERT_RESULT_OTHER = 3,  ///< Any other button.
};

class AlertBox : public View,
                 public Button::ButtonTappedDelegate,
                 public View::ViewDelegate,
                 public View::OnTappedDelegate {
public:
    static constexpr uint32_t MAX_ALERT_BOXES = 16;

    class AlertBoxDelegate {
    public:
        virtual ~AlertBoxDelegate() = default;
        /// An AlertResult.
        virtual void alertBoxClosed(int32_t result) = 0;
    };

    /// One alert; copies hold the same pictures.
    struct CreateParams {
        int32_t type = ALERT_TYPE_ACCEPT;
        SmartPointer<Image> frameCentreImage;
        SmartPointer<Image> frameTopLeftImage;
        SmartPointer<Image> frameTopRightImage;
        SmartPointer<Image> frameBottomLeftImage;
        SmartPointer<Image> frameBottomRightImage;
        SmartPointer<Image> frameTopImage;
        SmartPointer<Image> frameBottomImage;
        SmartPointer<Image> frameLeftImage;
        SmartPointer<Image> frameRightImage;
        SmartPointer<Image> buttonAcceptImage; ///< Of the accept or Yes button.
        SmartPointer<Image> buttonCancelImage; ///< Of the No button.
        SmartPointer<Image> iconImage;         ///< Beside the message; optional.
        SmartPointer<Image> badgeImage;        ///< At the panel's top-right corner; optional.
        AlertBoxDelegate* delegate = nullptr;  ///< Not owned.
        Colour titleColour = {255, 0, 0, 0};
        Colour messageColour = {255, 255, 255, 255};
        bool dimBackground = false;
        float buttonWidthPercent = 100.0f; ///< Of the Yes and No buttons, of the alert's width.
        float iconOffset = 0.0f;           ///< Non-zero: the icon sits beside the message.
        std::string message;
        std::string title;          ///< Empty: no title.
        float creationDelay = 0.0f; ///< Seconds; never under 0.1.
        bool iconSizedByHeight = false;
        bool queued = false;
        bool centreMessage = false; ///< Keep the message centred even with an icon.
    };

    /// The game shows every alert through the one instance; tests make boxes of their own.
    AlertBox();

    /// The one alert box, made on first use and kept for the run.
    static const SmartPointer<AlertBox>& instance();

    /// Queues an alert of one accept button over the dimmed page; the texts are looked up now.
    static void showAlert(const std::string& titleKey, const std::string& messageKey, AlertBoxDelegate* delegate,
                          int centreMessage, float creationDelay);

    /// The receiver is going away: neither the alert showing nor the queued ones will tell it of their closing.
    static void forgetDelegate(const AlertBoxDelegate* gone);
    void forgetReceiver(const AlertBoxDelegate* gone);

    /// A duplicate of a queued alert, or one more than the queue holds, is dropped.
    void queueAlert(const CreateParams& params);
    /// Once a tick; seconds.
    void update(float dt);
    /// Closes the shown alert and starts the next one's countdown.
    void dismiss();
    /// The back key: true when it closed an alert.
    bool handleBack();
    bool isShowing() const { return showing; }
    /// A built alert that lost its page (a screen's clean-up took it away) could never be tapped: it is dismissed,
    /// so that it blocks neither the page that comes next nor the alerts behind it.
    void dismissIfTakenAway();

    void buttonTapped(Button* button) override;
    void buttonMoved(Button*) override {}
    void onTapped(const SmartPointer<View>& view) override;
    void viewLoaded() override;

    uint32_t getNumAlertsQueued() const { return numAlertsQueued; }
    const SmartPointer<Label>& getMessageLabel() const { return messageLabel; }
    const SmartPointer<Label>& getTitleLabel() const { return titleLabel; }
    const SmartPointer<Button>& getAcceptButton() const { return acceptButton; }
    const SmartPointer<Button>& getCancelButton() const { return cancelButton; }
    const SmartPointer<ImageView>& getFrameView(int index) const { return frameViews[index]; }

    enum FrameView : int {
        FRAME_CENTRE = 0,
        FRAME_TOP_LEFT = 1,
        FRAME_TOP_RIGHT = 2,
        FRAME_BOTTOM_LEFT = 3,
        FRAME_BOTTOM_RIGHT = 4,
        FRAME_TOP = 5,
        FRAME_BOTTOM = 6,
        FRAME_LEFT = 7,
        FRAME_RIGHT = 8,
        FRAME_VIEW_COUNT = 9,
    };

private:
    // Building and laying out.
    void build(const CreateParams& params);
    void buildAlertView();
    void buildMessageLabel();
    void buildTitleLabel();
    void buildFrameViews();
    void buildIconAndBadge();
    void buildButtons();
    SmartPointer<Button> makeButton(const SmartPointer<Image>& background, const char* textKey, float widthPercent);
    void layoutAlert();
    float verticalOffset() const;
    void layoutButtons(float messageHeight, float offset, float& buttonHeight);
    void layoutFrame(float panelWidth, float panelHeight);
    void layoutIcon(float panelWidth, float offset);
    void placeIconBesideMessage(float width);
    void centreIconAndMessage(float width, float height);
    float fontSize(float designSize) const;

    /// Runs the delegate, the sound and the dismiss request for a result.
    void close(int32_t result);
    bool isQueued(const CreateParams& params) const;
    void removeParts();

    SmartPointer<View> container; ///< The alert itself while one is built.
    std::array<SmartPointer<ImageView>, FRAME_VIEW_COUNT> frameViews;
    SmartPointer<Button> acceptButton;
    SmartPointer<Button> cancelButton;
    SmartPointer<Label> titleLabel;
    SmartPointer<Label> messageLabel;
    SmartPointer<ImageView> iconView;
    SmartPointer<ImageView> badgeView;
    CreateParams createParams;
    AlertBoxDelegate* delegate = nullptr; ///< Not owned.
    bool dismissRequested = false;
    bool showing = false;     ///< An alert is pending or shown.
    bool viewsLoaded = false; ///< The message label has loaded; the next update lays the alert out.
    bool multiLineTitle = false;
    std::array<CreateParams, MAX_ALERT_BOXES> queue; ///< Entry 0 is the one pending or shown.
    uint32_t numAlertsQueued = 0;
    float alertCreationTime = 0.0f; ///< Seconds until entry 0 is built; 0 when no countdown runs.
    Size screenSizeAtBuild;
};

} // namespace hal
