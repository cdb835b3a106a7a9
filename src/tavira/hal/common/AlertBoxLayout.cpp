// Building an alert's views, and placing its frame around the texts once their sizes are known.
#include "tavira/hal/common/AlertBox.h"

#include "base/Convert.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/Image.h"
#include "tavira/hal/common/Localisation.h"
#include "tavira/hal/common/Screen.h"
#include "tavira/hal/common/ViewManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hal {
namespace {

constexpr uint32_t kDimmedBlack = 0xBE; ///< Black at alpha 190, as a colour word.
// Without dimming the box still covers its whole parent, only with a clear background.
constexpr uint32_t kClearColour = 0x00;
constexpr float kMargin = 17.5f;     ///< Points between the panel's side and the texts.
constexpr float kIconMargin = 20.5f; ///< Added to the margin for an icon placed beside the message.
constexpr float kMessageFontSize = 20.0f;
constexpr float kTitleFontSize = 30.0f;
constexpr float kButtonFontSize = 28.0f;
constexpr float kAcceptButtonWidthPercent = 43.0f;
constexpr float kYesNoShiftPercent = 20.0f;
// The panel's share of the alert's width: 260 points of 400.
constexpr float kPanelWidthShare = 0.65f;
constexpr float kPanelHeightExtra = 0.03f; ///< Of the alert's height, above the contents.
// The gap between stacked parts, in percent of the alert's height: 6.25 points of 1000.
constexpr float kShiftPadPercent = 0.625f;
constexpr float kIconWidthPercent = 12.5f;
constexpr float kIconHeightPercent = 10.0f;
constexpr float kIconShiftDownPercent = 1.0f;
constexpr float kBadgeHeightPercent = 4.0f;
constexpr float kLargestFloat = std::numeric_limits<float>::max();

/// The message and title shifts, in percent of the alert's height.
constexpr float kOffsetMultiLineTitle = 1.25f;
// Negative shifts raise the message to make room for a button below it; positive ones lower it to
// make room for a title above.
constexpr float kOffsetButtonAndTitle = -1.25f;
constexpr float kOffsetButtonOnly = -3.0f;
constexpr float kOffsetTitleOnly = 2.0f;

// Passed with the rules that relate a view to its parent, which need no sibling to refer to.
const SmartPointer<View> kNoReference;

/// Label alignments.
constexpr int32_t TEXT_ALIGN_CENTRE = 0;
constexpr int32_t TEXT_ALIGN_LEFT = 1;

} // namespace

// Scales a design size by the screen's longest side against the reference canvas height, so both
// orientations give the same size. A longest side of twice the reference turns 20 into 40. It
// reads screenSizeAtBuild, which build must set before any label or button is made.
float AlertBox::fontSize(float designSize) const {
    const float longest = std::max(screenSizeAtBuild.width, screenSizeAtBuild.height);
    return longest / getCanvasMetrics().referenceCanvasSize.height * designSize;
}

// Creates the views for one alert but leaves them invisible, since the frame can only be sized
// once the texts have been measured. The message label comes before the title, which reads its
// height, and the buttons come before the layout that gives them their size.
void AlertBox::build(const CreateParams& params) {
    multiLineTitle = false;
    showing = true;
    screenSizeAtBuild = screenSize;
    // The box is its own container, so parts added to it are its children. A container that is set
    // also marks the alert as built for dismissIfTakenAway, and dismiss resets it.
    container = holdWhileShared(this);
    // A copy is kept because the layout reads these settings on a later tick.
    createParams = params;
    buildAlertView();
    buildMessageLabel();
    buildTitleLabel();
    buildFrameViews();
    buildIconAndBadge();
    buildButtons();
    layout(true);
    setUserInteractionEnabled(true);
    for (const SmartPointer<ImageView>& frame : frameViews) {
        frame->setUserInteractionEnabled(false);
    }
    // The title, icon and badge are optional, so each may be null here.
    for (View* part : {static_cast<View*>(titleLabel.get()), static_cast<View*>(iconView.get()),
                       static_cast<View*>(badgeView.get())}) {
        if (part != nullptr) {
            part->setUserInteractionEnabled(false);
        }
    }
    // In front of the frame.
    container->addSubview(messageLabel);
    if (titleLabel) {
        container->addSubview(titleLabel);
    }
    // Joining the screen gives the box its superview. Without one, the next update would take the
    // alert for one that lost its page and dismiss it.
    if (const SmartPointer<Screen> screen = ViewManager::getCurrentScreen()) {
        screen->addView(holdWhileShared(this));
    }
}

void AlertBox::buildAlertView() {
    // The one box is reused for each alert, so rules from the previous one are cleared before the
    // full-size rules are added.
    removeAllRules();
    addRule(RULE_HEIGHT_OF_PARENT, kNoReference, 100.0f);
    addRule(RULE_WIDTH_OF_PARENT, kNoReference, 100.0f);
    setSize(screenSizeAtBuild, false);
    setBackgroundColour(createParams.dimBackground ? kDimmedBlack : kClearColour);
    // The live receiver is set only when the alert is built, so the alerts still waiting keep
    // theirs in the queue.
    delegate = createParams.delegate;
    // The alert stays transparent until layoutAlert has placed everything, which hides the
    // unplaced frame and texts.
    setAlpha(0.0f);
}

void AlertBox::buildMessageLabel() {
    // The left margin is 17.5 points without an icon. An icon widens it to 35, or to 38 when
    // iconOffset is non-zero, unless the message is to stay centred.
    float leftMargin = kMargin;
    if (createParams.iconImage && !createParams.centreMessage) {
        leftMargin += createParams.iconOffset != 0.0f ? kIconMargin : kMargin;
    }
    messageLabel = new Label(createParams.message);
    container->addChild(messageLabel);
    messageLabel->addRule(RULE_ALIGN_PARENT_LEFT, kNoReference, leftMargin);
    messageLabel->addRule(RULE_ALIGN_PARENT_RIGHT, kNoReference, kMargin);
    messageLabel->addRule(RULE_CENTRE_IN_PARENT, kNoReference, 0.0f);
    // The label measures its text at the widest: the rules narrow it below.
    messageLabel->setSize({kLargestFloat, kLargestFloat}, false);
    // The label reports back through viewLoaded, which lets update start the layout.
    messageLabel->setViewDelegate(this);
    messageLabel->layout(true);
    // The exact comparison holds because the margin is either untouched or has had a positive
    // amount added. Text beside an icon starts at the left; otherwise it is centred.
    messageLabel->setTextAlignment(leftMargin == kMargin ? TEXT_ALIGN_CENTRE : TEXT_ALIGN_LEFT);
    messageLabel->setFontStyle(FONT_STYLE_BODY, fontSize(kMessageFontSize));
    messageLabel->setTextSize(fontSize(kMessageFontSize));
    messageLabel->setTextColour(createParams.messageColour);
    messageLabel->setSize({messageLabel->getSize().width, messageLabel->getActualSize().height}, false);
}

void AlertBox::buildTitleLabel() {
    // A null titleLabel is how the layout recognises an alert without a title.
    if (createParams.title.empty()) {
        return;
    }
    titleLabel = new Label(createParams.title);
    container->addChild(titleLabel);
    titleLabel->addRule(RULE_ALIGN_PARENT_LEFT, kNoReference, kMargin);
    titleLabel->addRule(RULE_ALIGN_PARENT_RIGHT, kNoReference, kMargin);
    titleLabel->addRule(RULE_CENTRE_IN_PARENT, kNoReference, 0.0f);
    titleLabel->layout(true);
    titleLabel->setTextAlignment(TEXT_ALIGN_CENTRE);
    titleLabel->setFontStyle(FONT_STYLE_BODY, fontSize(kTitleFontSize));
    titleLabel->setTextSize(fontSize(kTitleFontSize));
    titleLabel->setTextColour(createParams.titleColour);
    titleLabel->setSize({titleLabel->getSize().width, messageLabel->getActualSize().height}, false);
    titleLabel->setAutoResize(true);
    titleLabel->layout(true);
    // Counts whole lines by dividing the height by the font size. At a font size of 30, a height
    // of 36 gives 1 line and 72 gives 2, which marks the title as multi-line and changes the
    // message's shift.
    const float lines = std::trunc(titleLabel->getActualSize().height / fontSize(kTitleFontSize));
    if (lines >= 2.0f) {
        multiLineTitle = true;
    }
}

void AlertBox::buildFrameViews() {
    // The order must match the FrameView values, because the loop uses the same index for the
    // picture and its view.
    const std::array<const SmartPointer<Image>*, FRAME_VIEW_COUNT> images = {
        &createParams.frameCentreImage,     &createParams.frameTopLeftImage,     &createParams.frameTopRightImage,
        &createParams.frameBottomLeftImage, &createParams.frameBottomRightImage, &createParams.frameTopImage,
        &createParams.frameBottomImage,     &createParams.frameLeftImage,        &createParams.frameRightImage,
    };
    for (int i = 0; i < FRAME_VIEW_COUNT; ++i) {
        frameViews[i] = new ImageView;
        frameViews[i]->setImage(*images[i]);
        // Each piece starts at the alert's centre; layoutFrame later adds the shifts that move it
        // outwards.
        frameViews[i]->addRule(RULE_CENTRE_IN_PARENT, kNoReference, 0.0f);
        frameViews[i]->setClipsSubviews(true);
        container->addChild(frameViews[i]);
    }
}

void AlertBox::buildIconAndBadge() {
    if (createParams.iconImage) {
        iconView = new ImageView;
        iconView->setImage(createParams.iconImage);
        iconView->addRule(RULE_CENTRE_IN_PARENT, kNoReference, 0.0f);
        // A provisional shift, which layoutIcon removes and replaces with one that follows the
        // message.
        iconView->addRule(RULE_SHIFT_DOWN_PERCENT, kNoReference, kIconShiftDownPercent);
        // Only one side is given as a percentage; the other follows from the picture's
        // proportions.
        if (createParams.iconSizedByHeight) {
            iconView->addRule(RULE_HEIGHT_OF_PARENT_KEEP_ASPECT, kNoReference, kIconHeightPercent);
        } else {
            iconView->addRule(RULE_WIDTH_OF_PARENT_KEEP_ASPECT, kNoReference, kIconWidthPercent);
        }
        container->addChild(iconView);
    }
    if (createParams.badgeImage) {
        badgeView = new ImageView;
        badgeView->setImage(createParams.badgeImage);
        badgeView->addRule(RULE_CENTRE_IN_PARENT, kNoReference, 0.0f);
        badgeView->addRule(RULE_HEIGHT_OF_PARENT_KEEP_ASPECT, kNoReference, kBadgeHeightPercent);
        container->addChild(badgeView);
    }
}

SmartPointer<Button> AlertBox::makeButton(const SmartPointer<Image>& background, const char* textKey,
                                          float widthPercent) {
    SmartPointer<Button> button = new Button;
    button->setBackgroundImages(background, nullptr);
    // Only the width is set, so the height follows from the picture. layoutButtons reads that
    // height to place the button and size the panel.
    button->addRule(RULE_WIDTH_OF_PARENT_KEEP_ASPECT, kNoReference, widthPercent);
    button->addRule(RULE_CENTRE_IN_PARENT, kNoReference, 0.0f);
    // Taps arrive in buttonTapped, which tells the buttons apart by comparing pointers with
    // acceptButton and cancelButton.
    button->tapDelegate = this;
    button->setText(Localisation::getStringForKey(textKey));
    button->setTextSize(fontSize(kButtonFontSize));
    button->setTextColour(namedColour::white);
    container->addChild(button);
    return button;
}

void AlertBox::buildButtons() {
    switch (createParams.type) {
    case ALERT_TYPE_ACCEPT:
        // Without a picture the alert has no button, and the back key can still close it.
        if (createParams.buttonAcceptImage) {
            acceptButton = makeButton(createParams.buttonAcceptImage, "AlertAcceptKey", kAcceptButtonWidthPercent);
        }
        break;
    case ALERT_TYPE_YES_NO:
        // The pictures come from the bundle's catalogue: one it lacks is reported without the stop, and its button
        // is left out.
        if (HAL_REPORT(createParams.buttonAcceptImage)) {
            acceptButton = makeButton(createParams.buttonAcceptImage, "YesKey", createParams.buttonWidthPercent);
        }
        if (HAL_REPORT(createParams.buttonCancelImage)) {
            cancelButton = makeButton(createParams.buttonCancelImage, "NoKey", createParams.buttonWidthPercent);
        }
        break;
    case ALERT_TYPE_TAP:
        // The box itself receives the tap. dismiss clears this receiver again, so the next alert
        // does not inherit it.
        setOnTappedDelegate(this);
        break;
    default:
        break;
    }
}

// Laying out, once the labels have loaded.

float AlertBox::verticalOffset() const {
    if (multiLineTitle) {
        return kOffsetMultiLineTitle;
    }
    if (acceptButton) {
        return titleLabel ? kOffsetButtonAndTitle : kOffsetButtonOnly;
    }
    return titleLabel ? kOffsetTitleOnly : 0.0f;
}

// Places the buttons under the message and hands back the button height, which stays 0 when there
// is no accept button so that the panel reserves no room for one.
void AlertBox::layoutButtons(float messageHeight, float offset, float& buttonHeight) {
    buttonHeight = 0.0f;
    if (!acceptButton || !createParams.buttonAcceptImage) {
        return;
    }
    const float alertHeight = getSize().height;
    buttonHeight = acceptButton->getSize().height;
    // Half the two heights puts the button's top edge at the message's bottom edge; the offset
    // follows the message and the pad opens a gap. With a button of 60, a message of 40, a height
    // of 1000 and an offset of -1.25 this gives 5 - 1.25 + 0.625 = 4.375 percent, or 43.75 points
    // below the centre.
    const float shiftDown = ((buttonHeight + messageHeight) / 2.0f) / alertHeight * 100.0f + offset + kShiftPadPercent;
    acceptButton->addRule(RULE_SHIFT_DOWN_PERCENT, kNoReference, shiftDown);
    if (createParams.type == ALERT_TYPE_YES_NO) {
        // Yes goes 20 percent to the left and No 20 percent to the right, both at the same height.
        acceptButton->addRule(RULE_SHIFT_LEFT_PERCENT, kNoReference, kYesNoShiftPercent);
        if (cancelButton) {
            cancelButton->addRule(RULE_SHIFT_DOWN_PERCENT, kNoReference, shiftDown);
            cancelButton->addRule(RULE_SHIFT_RIGHT_PERCENT, kNoReference, kYesNoShiftPercent);
        }
    }
}

// Turns the measured text heights into shifts and panel sizes. It runs from update after the
// message, and the title if there is one, have reported non-zero heights; earlier, the panel would
// be too small for its texts.
void AlertBox::layoutAlert() {
    const float messageHeight = messageLabel->getActualSize().height;
    const float titleHeight = titleLabel ? titleLabel->getActualSize().height : 0.0f;
    const float offset = verticalOffset();
    const float alertHeight = getSize().height;
    messageLabel->setSize({messageLabel->getSize().width, messageHeight}, false);
    float buttonHeight = 0.0f;
    layoutButtons(messageHeight, offset, buttonHeight);
    if (titleLabel) {
        titleLabel->setSize({titleLabel->getSize().width, titleHeight}, false);
        // The offset is subtracted because this shift points up while the offset points down. A
        // title of 36 over a message of 40, at an offset of -1.25 and a height of 1000, moves up
        // by 3.8 + 0.625 + 1.25 = 5.675 percent, again leaving a gap of 6.25 points.
        const float shiftUp = ((titleHeight + messageHeight) / 2.0f) / alertHeight * 100.0f + kShiftPadPercent - offset;
        titleLabel->addRule(RULE_SHIFT_UP_PERCENT, kNoReference, shiftUp);
    }
    const float panelWidth = getSize().width * kPanelWidthShare;
    const float iconHeight = iconView ? iconView->getSize().height : 0.0f;
    // The icon sits beside the message, so only the taller of the two counts. A title of 36, a
    // button of 60 and a message of 40 make 136, and 3 percent of a height of 1000 brings the
    // panel to about 166.
    const float contents = titleHeight + buttonHeight + std::max(messageHeight, iconHeight);
    // Even, so that the frame's halves meet on whole points.
    auto panelHeight =
        static_cast<float>(SaturatingCast<int32_t>(alertHeight * (contents / alertHeight + kPanelHeightExtra)));
    if (std::fmod(panelHeight, 2.0f) != 0.0f) {
        panelHeight += 1.0f;
    }
    messageLabel->addRule(RULE_SHIFT_DOWN_PERCENT, kNoReference, offset);
    layoutFrame(panelWidth, panelHeight);
    layoutIcon(panelWidth, offset);
    if (badgeView) {
        badgeView->addRule(RULE_SHIFT_RIGHT, kNoReference, panelWidth / 2.0f);
        badgeView->addRule(RULE_SHIFT_UP, kNoReference, panelHeight / 2.0f);
    }
    // Applies the rules added above in one pass; only then is the alert made visible.
    layout(true);
    setAlpha(1.0f);
}

// Arranges the nine pieces around the alert's centre. The corners and the top and bottom edges lie
// outside panelHeight, so the finished frame is taller than the panel by the height of two
// corners.
void AlertBox::layoutFrame(float panelWidth, float panelHeight) {
    const auto imageSize = [](const SmartPointer<Image>& image) { return image ? image->getSize() : Size(); };
    const float halfCorner = frameViews[FRAME_TOP_LEFT]->getSize().height / 2.0f;
    const float edgeX = panelWidth / 2.0f;
    // With corners 20 high and a panel of 166 the shift is 10 + 83 = 93, so a top corner spans 83
    // to 103 above the centre and rests on the panel's upper edge.
    const float edgeY = halfCorner + panelHeight / 2.0f;
    // The side pictures are centred on the panel's edges, so half of each reaches inwards. A panel
    // of 260 with a left picture 20 wide leaves a centre of 240, which ends exactly where the
    // sides begin. The left picture's width stands for both sides.
    const Size centre(panelWidth - imageSize(createParams.frameLeftImage).width, panelHeight);
    frameViews[FRAME_CENTRE]->setSize(centre, false);
    struct Shift {
        int view;
        int kind;
        float value;
    };
    // The shifts count from the centre, so the top and bottom pieces need only a vertical one and
    // the side pieces only a horizontal one.
    const Shift shifts[] = {
        {FRAME_TOP_LEFT, RULE_SHIFT_LEFT, edgeX},
        {FRAME_TOP_LEFT, RULE_SHIFT_UP, edgeY},
        {FRAME_TOP_RIGHT, RULE_SHIFT_RIGHT, edgeX},
        {FRAME_TOP_RIGHT, RULE_SHIFT_UP, edgeY},
        {FRAME_BOTTOM_LEFT, RULE_SHIFT_LEFT, edgeX},
        {FRAME_BOTTOM_LEFT, RULE_SHIFT_DOWN, edgeY},
        {FRAME_BOTTOM_RIGHT, RULE_SHIFT_RIGHT, edgeX},
        {FRAME_BOTTOM_RIGHT, RULE_SHIFT_DOWN, edgeY},
        {FRAME_TOP, RULE_SHIFT_UP, edgeY},
        {FRAME_BOTTOM, RULE_SHIFT_DOWN, edgeY},
        {FRAME_LEFT, RULE_SHIFT_LEFT, edgeX},
        {FRAME_RIGHT, RULE_SHIFT_RIGHT, edgeX},
    };
    for (int corner : {FRAME_TOP_LEFT, FRAME_TOP_RIGHT, FRAME_BOTTOM_LEFT, FRAME_BOTTOM_RIGHT}) {
        frameViews[corner]->setSize(frameViews[corner]->getSize(), false);
    }
    // The top and bottom stretch to the centre's width and keep their picture's height; the sides
    // stretch to the panel's height and keep their picture's width.
    frameViews[FRAME_TOP]->setSize({centre.width, imageSize(createParams.frameTopImage).height}, false);
    frameViews[FRAME_BOTTOM]->setSize({centre.width, imageSize(createParams.frameBottomImage).height}, false);
    frameViews[FRAME_LEFT]->setSize({imageSize(createParams.frameLeftImage).width, panelHeight}, false);
    frameViews[FRAME_RIGHT]->setSize({imageSize(createParams.frameRightImage).width, panelHeight}, false);
    for (const Shift& shift : shifts) {
        frameViews[shift.view]->addRule(shift.kind, kNoReference, shift.value);
    }
}

// Places the icon by rules first. Two kinds of alert then replace those rules with fixed
// positions; the others keep them.
void AlertBox::layoutIcon(float panelWidth, float offset) {
    if (!iconView) {
        return;
    }
    const float width = getSize().width;
    float edge = 0.0f;
    if (createParams.iconOffset != 0.0f) {
        edge = 7.0f;
    } else if (createParams.iconSizedByHeight) {
        edge = 12.0f;
    }
    // The icon's centre is set in from the panel's left edge by 6 percent of the alert's width
    // plus the extra. With a panel of 260, a width of 400 and an extra of 7 that is 130 - 52 = 78
    // points left of the centre.
    iconView->addRule(RULE_SHIFT_LEFT, kNoReference, panelWidth / 2.0f - (6.0f + edge) / 100.0f * width);
    iconView->removeRule(RULE_SHIFT_DOWN_PERCENT);
    // An icon with no extra inset sits 2.5 percent of the height above the message's own shift.
    iconView->addRule(RULE_SHIFT_DOWN_PERCENT, kNoReference, edge == 0.0f ? offset - 2.5f : offset);
    // The accept button is needed here because its centre limits how far right the icon may go.
    if (createParams.iconOffset != 0.0f && acceptButton) {
        placeIconBesideMessage(width);
    } else if (createParams.iconOffset == 0.0f && createParams.type == ALERT_TYPE_TAP) {
        centreIconAndMessage(width, getSize().height);
    }
}

void AlertBox::placeIconBesideMessage(float width) {
    const Size icon = iconView->getSize();
    // Takes the position further left: clear of the text by 2 percent of the width, or centred on
    // the accept button. With a width of 400, text at 120, an icon 40 wide and a button centred at
    // 130, the choices are 72 and 110, and 72 is used.
    const float x = std::min(messageLabel->getPosition().x - 0.02f * width - icon.width,
                             acceptButton->getCentre().x - icon.width / 2.0f);
    const float y = messageLabel->getCentre().y - icon.height / 2.0f;
    // The rules must go before the fixed position is set, or the layout at the end of layoutAlert
    // would move the icon again.
    iconView->removeAllRules();
    iconView->setPosition({x, y}, false);
}

void AlertBox::centreIconAndMessage(float width, float height) {
    // The message is placed first because the icon, and through it the title, take their positions
    // from it.
    if (createParams.centreMessage) {
        messageLabel->removeAllRules();
        messageLabel->setAutoResize(true);
        messageLabel->setCentre(getCentre(), false);
    }
    const Size icon = iconView->getSize();
    // iconImage is set whenever iconView exists, since the view is only built for a picture.
    const Point imageOffset = createParams.iconImage->getOffset();
    iconView->removeAllRules();
    // The picture's own vertical offset is taken off so that its visible part lines up with the
    // message. A centre of 500, an icon 40 high and an offset of 5 give 475.
    const Point iconAt(messageLabel->getPosition().x - 0.02f * width - icon.width,
                       messageLabel->getCentre().y - icon.height / 2.0f - imageOffset.y);
    iconView->setPosition(iconAt, false);
    if (titleLabel) {
        const float titleX = titleLabel->getPosition().x;
        titleLabel->removeAllRules();
        // The title goes above the higher of the message's top and a line one fifth down the icon.
        // With the message at 480 and an icon 40 high at 470, that is 478; a title of 36 on a
        // height of 1000 then starts at 435.75.
        const float top = std::min(messageLabel->getPosition().y, iconAt.y + 0.2f * icon.height);
        titleLabel->setPosition({titleX, top - titleLabel->getSize().height - 0.00625f * height}, false);
    }
}

} // namespace hal
