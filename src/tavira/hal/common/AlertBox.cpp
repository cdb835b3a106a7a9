/*
 * Holds alerts in a fixed queue and shows them one at a time, with entry 0 being the one pending
 * or on screen. queueAlert starts a countdown when the box is idle; update runs it down and builds
 * entry 0, then lays the alert out once its labels have measured heights. A tap, a button or the
 * back key ends in close, which tells the delegate and only requests the dismissal. The next
 * update carries it out through dismiss, which shifts the queue and starts the countdown for the
 * alert behind.
 */
#include "tavira/hal/common/AlertBox.h"

#include "tavira/hal/common/Audio.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/Image.h"
#include "tavira/hal/common/Localisation.h"
#include "tavira/hal/common/ResourceManager.h"
#include "tavira/hal/common/Screen.h"
#include "tavira/hal/common/ViewManager.h"

#include <algorithm>
#include <cstring>

namespace hal {
namespace {

constexpr float kMinimumCreationDelay = 0.1f; ///< Seconds.
constexpr int32_t kAlertResource = 35;        ///< The account screens' picture catalogue.

/// Pictures of the alert's frame and button in the catalogue.
enum AlertImage : int32_t {
    ALERT_IMAGE_ACCEPT_BUTTON = 34,
    ALERT_IMAGE_BOTTOM_LEFT = 35,
    ALERT_IMAGE_BOTTOM_RIGHT = 36,
    ALERT_IMAGE_TOP_LEFT = 37,
    ALERT_IMAGE_TOP_RIGHT = 38,
    ALERT_IMAGE_BOTTOM = 39,
    ALERT_IMAGE_LEFT = 40,
    ALERT_IMAGE_RIGHT = 41,
    ALERT_IMAGE_TOP = 42,
    ALERT_IMAGE_CENTRE = 43,
};

SmartPointer<Image> alertImage(int32_t index) {
    return ResourceManager::instance().getImage(kAlertResource, index, 0, 0);
}

/// Texts compare as the platform's zero-terminated strings do.
bool sameText(const std::string& a, const std::string& b) {
    return std::strcmp(a.c_str(), b.c_str()) == 0;
}

float creationDelayOf(const AlertBox::CreateParams& params) {
    // The floor keeps the countdown above zero. A delay of 0 becomes 0.1, because update takes an
    // alertCreationTime of 0 to mean that no countdown runs and would never build the alert.
    return std::max(params.creationDelay, kMinimumCreationDelay);
}

} // namespace

AlertBox::AlertBox() = default;

const SmartPointer<AlertBox>& AlertBox::instance() {
    // Never destroyed: views that outlive the run's end would otherwise unregister from a gone registry.
    static SmartPointer<AlertBox>* const alertBox = new SmartPointer<AlertBox>(new AlertBox);
    return *alertBox;
}

void AlertBox::showAlert(const std::string& titleKey, const std::string& messageKey, AlertBoxDelegate* delegate,
                         int centreMessage, float creationDelay) {
    CreateParams params;
    params.type = ALERT_TYPE_ACCEPT;
    params.frameCentreImage = alertImage(ALERT_IMAGE_CENTRE);
    params.frameTopLeftImage = alertImage(ALERT_IMAGE_TOP_LEFT);
    params.frameTopRightImage = alertImage(ALERT_IMAGE_TOP_RIGHT);
    params.frameBottomLeftImage = alertImage(ALERT_IMAGE_BOTTOM_LEFT);
    params.frameBottomRightImage = alertImage(ALERT_IMAGE_BOTTOM_RIGHT);
    params.frameTopImage = alertImage(ALERT_IMAGE_TOP);
    params.frameBottomImage = alertImage(ALERT_IMAGE_BOTTOM);
    params.frameLeftImage = alertImage(ALERT_IMAGE_LEFT);
    params.frameRightImage = alertImage(ALERT_IMAGE_RIGHT);
    params.buttonAcceptImage = alertImage(ALERT_IMAGE_ACCEPT_BUTTON);
    params.delegate = delegate;
    params.dimBackground = true;
    params.message = Localisation::getString(messageKey);
    params.title = Localisation::getString(titleKey);
    params.creationDelay = creationDelay;
    params.centreMessage = centreMessage != 0;
    instance()->queueAlert(params);
}

bool AlertBox::isQueued(const CreateParams& params) const {
    // Entry 0 stays in the queue while it is on screen, so a repeat of the visible alert is
    // dropped too. After its dismissal the same texts can be queued again.
    return std::any_of(queue.begin(), queue.begin() + numAlertsQueued, [&](const CreateParams& queued) {
        return sameText(queued.message, params.message) && sameText(queued.title, params.title);
    });
}

void AlertBox::queueAlert(const CreateParams& params) {
    if (isQueued(params)) {
        return;
    }
    if (numAlertsQueued >= MAX_ALERT_BOXES) {
        return;
    }
    queue[numAlertsQueued] = params;
    queue[numAlertsQueued].queued = true;
    ++numAlertsQueued;
    // The sixteenth fills the queue: it is reported, without the stop, since the alerts already queued still show.
    HAL_REPORT(numAlertsQueued < MAX_ALERT_BOXES);
    // While another alert is pending or shown its state is left alone; dismiss starts the
    // countdown for this one when its turn comes.
    if (!showing) {
        alertCreationTime = creationDelayOf(params);
        showing = true;
    }
    setUserInteractionEnabled(true);
}

void AlertBox::update(float dt) {
    dismissIfTakenAway();
    if (viewsLoaded && messageLabel) {
        const float messageHeight = messageLabel->getActualSize().height;
        const float titleHeight = titleLabel ? titleLabel->getActualSize().height : 0.0f;
        // A height of zero means the text has not been measured yet. viewsLoaded then stays set
        // and the next tick tries again.
        if (messageHeight != 0.0f && (!titleLabel || titleHeight != 0.0f)) {
            layoutAlert();
            viewsLoaded = false;
        }
    }
    // Acting on the request here, and not in close, keeps the button alive while its own tap
    // callback is still running.
    if (dismissRequested) {
        dismiss();
        dismissRequested = false;
    }
    if (alertCreationTime > 0.0f) {
        // With a delay of 0.1 and ticks of 0.016 the alert is built on the seventh tick.
        alertCreationTime -= dt;
        if (numAlertsQueued == 0) {
            debugPrint("alertCreationTime was not zero but there are no alerts Queued!");
        }
        if (alertCreationTime <= 0.0f && numAlertsQueued > 0) {
            if (ViewManager::getCurrentScreen()) {
                build(queue[0]);
            } else {
                // Nowhere to show it yet: it waits at the head of the queue for a screen.
                alertCreationTime = kMinimumCreationDelay;
            }
        }
    }
}

void AlertBox::removeParts() {
    for (SmartPointer<ImageView>& frame : frameViews) {
        if (frame) {
            // The member is emptied before the view leaves its parent, so nothing called during
            // the removal finds a part that is half gone.
            std::exchange(frame, nullptr)->removeFromSuperview();
        }
    }
    const auto drop = [](auto& part) {
        if (part) {
            std::exchange(part, nullptr)->removeFromSuperview();
        }
    };
    drop(titleLabel);
    drop(messageLabel);
    drop(acceptButton);
    drop(cancelButton);
    drop(iconView);
    drop(badgeView);
}

void AlertBox::forgetDelegate(const AlertBoxDelegate* gone) {
    instance()->forgetReceiver(gone);
}

void AlertBox::forgetReceiver(const AlertBoxDelegate* gone) {
    // The receiver can be held in three places: the live pointer that close uses, the saved
    // parameters of the built alert, and the queue entries.
    if (delegate == gone) {
        delegate = nullptr;
    }
    if (createParams.delegate == gone) {
        createParams.delegate = nullptr;
    }
    for (CreateParams& queued : queue) {
        if (queued.delegate == gone) {
            queued.delegate = nullptr;
        }
    }
}

void AlertBox::dismiss() {
    // Taking the parts away may drop the last other holder of the alert.
    const SmartPointer<View> self = holdWhileShared(this);
    removeParts();
    delegate = nullptr;
    container.reset();
    removeFromSuperview();
    showing = false;
    viewsLoaded = false;
    setOnTappedDelegate(nullptr);
    if (numAlertsQueued > 0) {
        // With A, B and C queued, B and C move to entries 0 and 1 and the count drops to 2. Entry
        // 2 is then reset so that it lets go of its pictures and delegate.
        std::move(queue.begin() + 1, queue.begin() + numAlertsQueued, queue.begin());
        --numAlertsQueued;
        queue[numAlertsQueued] = CreateParams();
    }
    // The next alert's countdown starts; building it marks the box as showing again.
    alertCreationTime = numAlertsQueued == 0 ? 0.0f : creationDelayOf(queue[0]);
}

void AlertBox::dismissIfTakenAway() {
    if (container && getSuperview() == nullptr) {
        // A request still pending for the lost alert is cleared first; otherwise update would
        // dismiss a second time and drop the next alert unseen.
        dismissRequested = false;
        dismiss();
    }
}

bool AlertBox::handleBack() {
    if (!showing) {
        return false;
    }
    // As a tap on the accept button, or on the No button of a question, whether or not the alert was built with it.
    if (createParams.type == ALERT_TYPE_ACCEPT) {
        close(ALERT_RESULT_ACCEPT);
    } else if (createParams.type == ALERT_TYPE_YES_NO) {
        close(ALERT_RESULT_NO);
    } else {
        onTapped(holdWhileShared(this));
    }
    return true;
}

void AlertBox::buttonTapped(Button* button) {
    int32_t result = ALERT_RESULT_OTHER;
    // A button that was not built is null here, so without the null test a null argument would
    // count as the accept button.
    if (button != nullptr && button == acceptButton.get()) {
        result = ALERT_RESULT_ACCEPT;
    } else if (button != nullptr && button == cancelButton.get()) {
        result = ALERT_RESULT_NO;
    }
    close(result);
}

void AlertBox::onTapped(const SmartPointer<View>&) {
    close(ALERT_RESULT_TAPPED);
}

void AlertBox::close(int32_t result) {
    // The closing alert is still entry 0 during this call, so an alert the delegate queues from
    // here lines up behind it.
    if (delegate != nullptr) {
        delegate->alertBoxClosed(result);
    }
    Audio::playSound("FRONT_END", "NAV_UP", 1.0f);
    dismissRequested = true;
}

void AlertBox::viewLoaded() {
    viewsLoaded = true;
}

} // namespace hal
