/*
 * Drives an alert box by hand, one update at a time, and checks its views, its queue count and the
 * answers its delegate hears. In the usual path an alert is queued, one update builds it and
 * attaches it to the current screen, a second lays it out and makes it visible, and the update
 * after an answer removes it. AlertScene holds the screen, the box and the recorder that these
 * steps share. The current screen is global state, so the scene clears it when it ends. Each test
 * creates the platform before the scene, because the scene keeps a reference to it.
 */
#include "tavira/hal/common/AlertBox.h"

#include "support/NativeHalViews.h"
#include "tavira/hal/common/Image.h"
#include "tavira/hal/common/Screen.h"
#include "tavira/hal/common/ViewManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hal {
namespace {

class TestScreen : public Screen {
public:
    TestScreen() : Screen("TaviraPage", "Assets/Pomix/Images/VorlanIntro.png") {}
    void update(float) override {}
    void backPressed() override {}
};

// Keeps the answers in order of arrival, so a test can tell no answer from one, and one from a
// repeated one.
class ResultRecorder : public AlertBox::AlertBoxDelegate {
public:
    void alertBoxClosed(int32_t result) override { results.push_back(result); }
    std::vector<int32_t> results;
};

// What moves an alert on in these tests is the number of updates, not the time they add up to.
constexpr float kTick = 0.1f;

/// A current screen shown in the window, and an alert box of the test's own with 20-point frame pieces and a
/// 100 x 40 button.
struct AlertScene {
    explicit AlertScene(NativeHalPlatform& p) : platform(p) {
        // The picture is only 4 x 4; the sizes the tests rely on come from the 20 x 20 and 100 x
        // 40 entries below.
        platform.resources->picture = std::make_shared<TestImage>(
            SolidPicture(4, 4, {255, 255, 255, 255}), Desktop::ViewRect{0, 0, 4, 4}, Desktop::ViewSize{4, 4});
        // A button counts its last tap as being at 0 and drops taps within half a second of it, so
        // a clock left near 0 would swallow the first tapAccept.
        platform.clock->now = 10000;
    }
    // Runs before the members are destroyed, so the next test does not start with this scene's
    // screen as the current one.
    ~AlertScene() { ViewManager::setCurrentScreen(nullptr); }
    // A copy would run the destructor a second time and clear the current screen while the other
    // scene still needs it.
    AlertScene(const AlertScene&) = delete;
    AlertScene& operator=(const AlertScene&) = delete;

    // Makes the screen the current one, without which a queued alert is not built.
    void showScreen() {
        screen->onScreenLoaded();
        screen->showLoadingGrid(false);
    }
    // The image is given the entry's address, so callers pass members of the scene and not
    // temporaries.
    SmartPointer<Image> image(const ResourceManager::ImageData& entry) { return new Image(&entry, 0, 35, 1); }
    // Returns a complete accept alert by value, so a test can change single fields before queueing
    // it. The type stays at its default and there is no cancel picture; a yes/no alert has to set
    // both.
    AlertBox::CreateParams alert(const std::string& title, const std::string& message) {
        AlertBox::CreateParams params;
        for (SmartPointer<Image>* frame :
             {&params.frameCentreImage, &params.frameTopLeftImage, &params.frameTopRightImage,
              &params.frameBottomLeftImage, &params.frameBottomRightImage, &params.frameTopImage,
              &params.frameBottomImage, &params.frameLeftImage, &params.frameRightImage}) {
            *frame = image(framePiece);
        }
        params.buttonAcceptImage = image(button);
        params.dimBackground = true;
        params.delegate = &recorder;
        params.title = title;
        params.message = message;
        return params;
    }
    // Needs an alert that an update has already built with an accept button. Moving the clock on
    // by a second keeps the next tap out of the button's half-second window.
    void tapAccept() {
        box->getAcceptButton()->controlEventTouchUpInside();
        platform.clock->now += 1000;
    }

    NativeHalPlatform& platform;
    // Declared before the screen and the box and so destroyed after them, which keeps the entries
    // alive for images the box still holds.
    const ResourceManager::ImageData framePiece{.mipLevels = {{"atlas", {0, 0}, {20, 20}, {0, 0}, {20, 20}, 0}}};
    const ResourceManager::ImageData button{.mipLevels = {{"atlas", {0, 0}, {100, 40}, {0, 0}, {100, 40}, 0}}};
    SmartPointer<TestScreen> screen{new TestScreen()};
    SmartPointer<AlertBox> box{new AlertBox()};
    ResultRecorder recorder;
};

TEST(AlertBoxTest, AnAlertShowsAPanelOf65PercentOfTheWidthOverBlackAtAlpha190AndItsButtonReportsAccept) {
    NativeHalPlatform platform;
    AlertScene scene(platform);
    scene.showScreen();
    scene.box->queueAlert(scene.alert("Title", "A message"));
    // The box counts as showing from the moment of queueing, before an update has built any view.
    EXPECT_TRUE(scene.box->isShowing());

    scene.box->update(kTick);
    ASSERT_TRUE(scene.box->getMessageLabel());
    EXPECT_EQ(scene.box->getSuperview(), scene.screen.get());
    EXPECT_EQ(scene.box->getAlpha(), 0.0f) << "invisible until its label has loaded and it is laid out";

    scene.box->update(kTick);
    EXPECT_EQ(scene.box->getAlpha(), 1.0f);
    const Desktop::ViewColour dim = platform.native(scene.box->getPlatformHandle())->BackgroundColour();
    EXPECT_EQ(dim.red + dim.green + dim.blue, 0.0);
    // The native colour holds alpha as a fraction: 190 of 255 is about 0.745.
    EXPECT_NEAR(dim.alpha, 190.0 / 255.0, 1e-6);
    // The panel is 65% of the 1024-point screen; the centre piece leaves room for the 20-point left edge.
    EXPECT_FLOAT_EQ(scene.box->getFrameView(AlertBox::FRAME_CENTRE)->getSize().width, 1024.0f * 0.65f - 20.0f);
    // The edge centres lie 665.6 points apart. Taking off half of each 20-point edge leaves the
    // 645.6 points that the centre piece fills.
    const float left = scene.box->getFrameView(AlertBox::FRAME_LEFT)->getCentre().x;
    const float right = scene.box->getFrameView(AlertBox::FRAME_RIGHT)->getCentre().x;
    EXPECT_FLOAT_EQ(right - left, 1024.0f * 0.65f);

    // The delegate hears the answer within the tap itself; the views stay until the next update.
    scene.tapAccept();
    EXPECT_EQ(scene.recorder.results, std::vector<int32_t>{ALERT_RESULT_ACCEPT});
    EXPECT_TRUE(scene.box->isShowing()) << "dismissed on the next update";
    scene.box->update(kTick);
    EXPECT_FALSE(scene.box->isShowing());
    EXPECT_EQ(scene.box->getSuperview(), nullptr);
    EXPECT_EQ(scene.screen->getNumSubviews(), 0);
    EXPECT_EQ(scene.box->getNumAlertsQueued(), 0u);
}

TEST(AlertBoxTest, DuplicatesAreDroppedAndTheNextAlertIsBuiltInTheUpdateThatDismissesTheFirst) {
    NativeHalPlatform platform;
    AlertScene scene(platform);
    scene.showScreen();
    scene.box->queueAlert(scene.alert("T", "first"));
    // Each call of alert makes new Image objects, so this request matches the first in its texts
    // but not in its image pointers, and it still counts as a duplicate.
    scene.box->queueAlert(scene.alert("T", "first"));
    scene.box->queueAlert(scene.alert("T", "second"));
    EXPECT_EQ(scene.box->getNumAlertsQueued(), 2u);

    scene.box->update(kTick);
    scene.box->update(kTick);
    EXPECT_EQ(scene.box->getMessageLabel()->getKeptText(), "first");
    scene.tapAccept();
    // This one update removes the answered alert and builds the next. The count includes the alert
    // on show, so it falls from 2 to 1.
    scene.box->update(kTick);
    ASSERT_TRUE(scene.box->getMessageLabel());
    EXPECT_EQ(scene.box->getMessageLabel()->getKeptText(), "second");
    EXPECT_EQ(scene.box->getNumAlertsQueued(), 1u);
    EXPECT_TRUE(scene.box->isShowing());
}

TEST(AlertBoxTest, AForgottenReceiverHearsNeitherTheShownAlertNorAQueuedOne) {
    NativeHalPlatform platform;
    AlertScene scene(platform);
    scene.showScreen();
    scene.box->queueAlert(scene.alert("T", "shown"));
    scene.box->queueAlert(scene.alert("T", "queued"));
    scene.box->update(kTick);
    scene.box->update(kTick);
    // Both alerts name the same recorder, so one call has to reach the shown alert and the waiting
    // one.
    scene.box->forgetReceiver(&scene.recorder);
    for (int alert = 0; alert < 2; ++alert) {
        // Holds in the second round too: forgetting the receiver silences the queued alert but
        // does not remove it.
        ASSERT_TRUE(scene.box->getAcceptButton());
        scene.tapAccept();
        scene.box->update(kTick);
        scene.box->update(kTick);
    }
    EXPECT_TRUE(scene.recorder.results.empty());
    EXPECT_FALSE(scene.box->isShowing());
}

TEST(AlertBoxTest, TheSixteenthAlertFillsTheQueueWithOneReportAndTheRestAreDroppedWithoutStopping) {
    NativeHalPlatform platform;
    AlertScene scene(platform);
    testing::internal::CaptureStderr();
    // The messages differ, so none of these is dropped as a duplicate. Without an update nothing
    // leaves the queue, and no screen is needed.
    for (int i = 0; i < 15; ++i) {
        scene.box->queueAlert(scene.alert("T", std::to_string(i)));
    }
    const std::string beforeFull = testing::internal::GetCapturedStderr();
    EXPECT_EQ(beforeFull.find("Assert"), std::string::npos) << beforeFull;

    testing::internal::CaptureStderr();
    // Number 15 takes the last place and writes the report; 16 to 19 find the queue full and are
    // dropped without another line.
    for (int i = 15; i < 20; ++i) {
        scene.box->queueAlert(scene.alert("T", std::to_string(i)));
    }
    const std::string log = testing::internal::GetCapturedStderr();
    const std::string report = "Assert numAlertsQueued < MAX_ALERT_BOXES failed";
    const size_t first = log.find(report);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(report, first + 1), std::string::npos) << "reported once, by the sixteenth\n" << log;
    EXPECT_EQ(scene.box->getNumAlertsQueued(), AlertBox::MAX_ALERT_BOXES);
    EXPECT_EQ(platform.debug->aborts, 0);
}

TEST(AlertBoxTest, ADismissWithAnotherAlertQueuedLeavesTheBoxNotShowingUntilTheNextAlertIsBuilt) {
    NativeHalPlatform platform;
    AlertScene scene(platform);
    scene.showScreen();
    scene.box->queueAlert(scene.alert("T", "first"));
    scene.box->queueAlert(scene.alert("T", "second"));
    scene.box->update(kTick);
    ASSERT_TRUE(scene.box->isShowing());

    // As the flow's back handler does, outside an update.
    scene.box->dismiss();
    // Outside an update, dismiss removes the first alert but does not build the second. A box that
    // is not showing may therefore still have alerts queued.
    EXPECT_FALSE(scene.box->isShowing());
    EXPECT_FALSE(scene.box->handleBack()) << "nothing is shown for the back key to close";
    EXPECT_EQ(scene.box->getNumAlertsQueued(), 1u);

    scene.box->update(kTick);
    EXPECT_TRUE(scene.box->isShowing());
    ASSERT_TRUE(scene.box->getMessageLabel());
    EXPECT_EQ(scene.box->getMessageLabel()->getKeptText(), "second");
}

TEST(AlertBoxTest, WithoutACurrentScreenAnAlertWaitsForOne) {
    NativeHalPlatform platform;
    AlertScene scene(platform);
    ViewManager::setCurrentScreen(nullptr);
    scene.box->queueAlert(scene.alert("T", "waiting"));
    // Five updates are more than the two that build and lay out an alert, so only the absence of a
    // screen holds it back.
    for (int i = 0; i < 5; ++i) {
        scene.box->update(kTick);
    }
    EXPECT_FALSE(scene.box->getMessageLabel());
    EXPECT_TRUE(scene.box->isShowing());

    scene.showScreen();
    scene.box->update(kTick);
    ASSERT_TRUE(scene.box->getMessageLabel());
    EXPECT_EQ(scene.box->getSuperview(), scene.screen.get());
}

TEST(AlertBoxTest, AnAlertThatAScreensCleanupTookAwayIsDismissedAndTheNextShowsOnTheNewScreen) {
    NativeHalPlatform platform;
    AlertScene scene(platform);
    scene.showScreen();
    scene.box->queueAlert(scene.alert("T", "lost"));
    scene.box->queueAlert(scene.alert("T", "next"));
    scene.box->update(kTick);
    scene.box->update(kTick);

    // Loading the screen again clears the alert off the page. The box acts on this in its next
    // update, where it drops "lost" and builds "next" in the same call.
    scene.screen->onScreenLoaded();
    EXPECT_EQ(scene.box->getSuperview(), nullptr);
    scene.box->update(kTick);
    EXPECT_EQ(scene.box->getNumAlertsQueued(), 1u);
    ASSERT_TRUE(scene.box->getMessageLabel());
    EXPECT_EQ(scene.box->getMessageLabel()->getKeptText(), "next");
    EXPECT_EQ(scene.box->getSuperview(), scene.screen.get());
}

TEST(AlertBoxTest, SettingTheScreenAgainTakesTheShownAlertAwayAndItsNextUpdateDismissesIt) {
    NativeHalPlatform platform;
    AlertScene scene(platform);
    scene.showScreen();
    scene.box->queueAlert(scene.alert("T", "shown"));
    // One update is enough here, since it already attaches the alert, although the box is still
    // invisible.
    scene.box->update(kTick);
    ASSERT_EQ(scene.box->getSuperview(), scene.screen.get());
    ASSERT_TRUE(scene.box->isShowing());

    scene.screen->onScreenLoaded();
    EXPECT_EQ(scene.box->getSuperview(), nullptr);
    scene.box->update(kTick);
    EXPECT_FALSE(scene.box->isShowing());
    EXPECT_EQ(scene.box->getNumAlertsQueued(), 0u);
    EXPECT_FALSE(scene.box->getMessageLabel());

    // An alert that is only waiting to be built is kept for the new page.
    scene.box->queueAlert(scene.alert("T", "waiting"));
    scene.screen->onScreenLoaded();
    // This alert has no superview either, but it was never attached, so the box does not treat it
    // as taken away.
    EXPECT_TRUE(scene.box->isShowing());
    scene.box->update(kTick);
    EXPECT_EQ(scene.box->getSuperview(), scene.screen.get());
    scene.box->dismiss();
}

TEST(AlertBoxTest, TheBackKeyClosesOnlyAShownAlert) {
    NativeHalPlatform platform;
    AlertScene scene(platform);
    scene.showScreen();
    // False tells the caller that the box did not use the key.
    EXPECT_FALSE(scene.box->handleBack());
    EXPECT_TRUE(scene.recorder.results.empty());

    AlertBox::CreateParams yesNo = scene.alert("T", "Sure?");
    yesNo.type = ALERT_TYPE_YES_NO;
    // The cancel button needs a picture to be built; sharing the accept picture is enough for
    // that.
    yesNo.buttonCancelImage = yesNo.buttonAcceptImage;
    scene.box->queueAlert(yesNo);
    scene.box->update(kTick);
    ASSERT_TRUE(scene.box->getCancelButton());
    EXPECT_TRUE(scene.box->handleBack());
    EXPECT_EQ(scene.recorder.results, std::vector<int32_t>{ALERT_RESULT_NO});
    // Like a tap, the back key only gives the answer; the update after it removes the alert.
    scene.box->update(kTick);
    EXPECT_FALSE(scene.box->isShowing());

    // An accept alert answers as its accept button even when it was built without one.
    AlertBox::CreateParams bare = scene.alert("T", "No picture");
    bare.buttonAcceptImage = nullptr;
    scene.box->queueAlert(bare);
    scene.box->update(kTick);
    ASSERT_FALSE(scene.box->getAcceptButton());
    EXPECT_TRUE(scene.box->handleBack());
    EXPECT_EQ(scene.recorder.results, (std::vector<int32_t>{ALERT_RESULT_NO, ALERT_RESULT_ACCEPT}));
}

TEST(AlertBoxTest, AQuestionWhosePicturesTheCatalogueLacksShowsWithoutItsButtonsAndTheBackKeyClosesIt) {
    NativeHalPlatform platform;
    AlertScene scene(platform);
    scene.showScreen();
    // There are no frame pieces and no title either, yet the second update still brings the box to
    // full alpha.
    AlertBox::CreateParams bare;
    bare.type = ALERT_TYPE_YES_NO;
    bare.delegate = &scene.recorder;
    bare.message = "Sure?";
    testing::internal::CaptureStderr();
    scene.box->queueAlert(bare);
    scene.box->update(kTick);
    scene.box->update(kTick);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(platform.debug->aborts + platform.debug->breaks, 0) << log;
    EXPECT_NE(log.find("Assert createParams.buttonAcceptImage failed"), std::string::npos) << log;
    EXPECT_NE(log.find("Assert createParams.buttonCancelImage failed"), std::string::npos) << log;
    EXPECT_FALSE(scene.box->getAcceptButton());
    EXPECT_FALSE(scene.box->getCancelButton());
    EXPECT_EQ(scene.box->getAlpha(), 1.0f);
    // With neither button built, the back key is what can still answer the question.
    EXPECT_TRUE(scene.box->handleBack());
    EXPECT_EQ(scene.recorder.results, std::vector<int32_t>{ALERT_RESULT_NO});
}

TEST(AlertBoxTest, AlertsByKeyGoToTheOneInstance) {
    NativeHalPlatform platform;
    AlertScene scene(platform);
    AlertBox::showAlert("NoSuchTitleKey", "NoSuchMessageKey", nullptr, 0, 0.0f);
    // The same keys give the same alert, so the second request is dropped and the count stays at
    // 1.
    AlertBox::showAlert("NoSuchTitleKey", "NoSuchMessageKey", nullptr, 0, 0.0f);
    const SmartPointer<AlertBox>& box = AlertBox::instance();
    EXPECT_EQ(box->getNumAlertsQueued(), 1u);
    EXPECT_TRUE(box->isShowing());
    // The instance outlives this test, so its queue is emptied here for whatever uses it next.
    box->dismiss();
    EXPECT_EQ(box->getNumAlertsQueued(), 0u);
    EXPECT_FALSE(box->isShowing());
}

} // namespace
} // namespace hal
