/*
 * Steps view and screen transitions through the shared TransitionManager and checks positions,
 * notifications and clean-up. A transition enters the manager when it is constructed, so the tests
 * create one with new and then only call update. The manager advances what is running, tells the
 * delegate at the end and deletes the transition. Since the manager is a single shared instance,
 * each test runs its transitions to the end and leaves none behind for the next.
 */
#include "tavira/hal/common/Transition.h"

#include "support/FakeHalPlatform.h"
#include "tavira/hal/common/Screen.h"
#include "tavira/hal/common/View.h"

#include <gtest/gtest.h>

#include <string>

namespace hal {
namespace {

class FinishCounter : public TransitionDelegate {
public:
    void transitionFinished(ITransition*) override { ++finished; }
    int finished = 0;
};

// The width of 100 is what the tests build on: a new view starting at x = 100 or -100 lies exactly
// one width beside a view at 0.
SmartPointer<View> viewAt(float x, float y) {
    SmartPointer<View> view(new View());
    view->setFrame({{x, y}, {100.0f, 50.0f}}, false);
    return view;
}

TEST(TransitionTest, APushAtTenthSecondStepsEasesInOverTwoUpdatesAndFinishesOnTheThird) {
    struct Case {
        float newStartX;
        float oldEndX; ///< Where the old view is pushed to.
    };
    // e(0.6) = (1 - cos(0.6 pi)) / 2 = 0.6545085; the new view comes from one width beside the old one.
    const Case cases[] = {{100.0f, -100.0f}, {-100.0f, 100.0f}};
    for (const Case& c : cases) {
        FakeHalPlatform platform;
        FinishCounter counter;
        const SmartPointer<View> oldView = viewAt(0.0f, 20.0f);
        const SmartPointer<View> newView = viewAt(c.newStartX, 20.0f);
        // The manager deletes this object on the third update, so the raw pointer may be read only
        // before that.
        auto* transition = new Transition(oldView, newView, TRANSITION_PUSH_HORIZONTAL, &counter, false);
        TransitionManager& manager = TransitionManager::instance();

        manager.update(0.1f);
        EXPECT_FLOAT_EQ(transition->getProgress(), 0.6f);
        // From x = 100 the view has 100 * (1 - 0.6545085) = 34.549 still to go; from -100 the same
        // distance with the other sign.
        EXPECT_NEAR(newView->getPosition().x, c.newStartX * (1.0f - 0.6545085f), 1e-3);
        // A second equal step would take 0.6 to 1.2, so progress is held at 1 and both views land
        // exactly on their end positions. Notification waits for one more update.
        manager.update(0.1f);
        EXPECT_EQ(transition->getProgress(), 1.0f);
        EXPECT_EQ(newView->getPosition(), Point(0.0f, 20.0f));
        EXPECT_EQ(oldView->getPosition(), Point(c.oldEndX, 20.0f));
        EXPECT_EQ(counter.finished, 0);
        EXPECT_EQ(manager.runningCount(), 1);

        manager.update(0.1f);
        EXPECT_EQ(counter.finished, 1);
        EXPECT_EQ(manager.runningCount(), 0) << "deleted on the update that notifies";
        EXPECT_EQ(oldView->getRefCount(), 1) << "the old view stays where it was, and the transition let it go";
        EXPECT_EQ(platform.debug->aborts, 0);
    }
}

TEST(TransitionTest, TheOldViewLeavesItsSuperviewOnlyWhenAsked) {
    for (const bool remove : {false, true}) {
        FakeHalPlatform platform;
        const SmartPointer<View> parent = viewAt(0.0f, 0.0f);
        const SmartPointer<View> oldView = viewAt(0.0f, 0.0f);
        const SmartPointer<View> newView = viewAt(100.0f, 0.0f);
        parent->addSubview(oldView);
        new Transition(oldView, newView, TRANSITION_SLIDE_HORIZONTAL, nullptr, remove);
        // Two updates move the views and the third finishes, which is when the old view may be
        // taken out of its parent.
        for (int i = 0; i < 3; ++i) {
            TransitionManager::instance().update(0.1f);
        }
        EXPECT_EQ(oldView->getSuperview() == nullptr, remove);
    }
}

TEST(TransitionTest, ViewsWithRulesAreReportedOnEveryStep) {
    FakeHalPlatform platform;
    const SmartPointer<View> oldView = viewAt(0.0f, 0.0f);
    const SmartPointer<View> newView = viewAt(0.0f, 100.0f);
    newView->addRule(RULE_SHIFT_DOWN, nullptr, 5.0f);
    new Transition(oldView, newView, TRANSITION_SLIDE_VERTICAL, nullptr, false);
    testing::internal::CaptureStderr();
    TransitionManager::instance().update(0.1f);
    const std::string log = testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // log begins with the message. Further lines may follow it.
    EXPECT_EQ(log.rfind("Assert OldView->getNumberRules() == 0 && NewView->getNumberRules() == 0 failed\n", 0), 0u)
        << log;
    // The second moving step reports again, which makes two aborts. A rule on just one of the two
    // views is enough.
    TransitionManager::instance().update(0.1f);
    EXPECT_EQ(platform.debug->aborts, 2);
    TransitionManager::instance().update(0.1f);
    EXPECT_EQ(platform.debug->aborts, 2) << "the finishing update moves nothing";
    EXPECT_EQ(TransitionManager::instance().runningCount(), 0);
}

TEST(ScreenTransitionTest, FinishesWhenTheElapsedTimeReachesTheDuration) {
    struct Case {
        float duration;
        int finishingUpdate;
    };
    // With steps of 0.1 s, a duration of 0.25 s is passed at 0.3, on the third update. A duration
    // of zero still needs one update, as nothing finishes during construction.
    const Case cases[] = {{0.5f, 5}, {0.0f, 1}, {0.25f, 3}};
    for (const Case& c : cases) {
        FakeHalPlatform platform;
        FinishCounter counter;
        new ScreenTransition(nullptr, 0, &counter, c.duration);
        int updates = 0;
        // The limit of 20 turns a transition that never finishes into a failed check instead of an
        // endless loop.
        while (counter.finished == 0 && updates < 20) {
            TransitionManager::instance().update(0.1f);
            ++updates;
        }
        EXPECT_EQ(updates, c.finishingUpdate) << c.duration << " s";
        EXPECT_EQ(TransitionManager::instance().runningCount(), 0);
    }
}

TEST(TransitionManagerTest, TheNinthTransitionIsReportedAndNeverRun) {
    FakeHalPlatform platform;
    FinishCounter counter;
    // One more than the manager has room for; the surplus one causes the single abort.
    for (int i = 0; i < TransitionManager::kSlots + 1; ++i) {
        new ScreenTransition(nullptr, 0, &counter, 0.2f);
    }
    EXPECT_EQ(platform.debug->aborts, 1);
    EXPECT_EQ(TransitionManager::instance().runningCount(), TransitionManager::kSlots);
    TransitionManager::instance().update(0.1f);
    TransitionManager::instance().update(0.1f);
    EXPECT_EQ(counter.finished, TransitionManager::kSlots);
    // The slots are free by now, so this update shows that the surplus transition was not queued
    // to run later.
    TransitionManager::instance().update(0.1f);
    EXPECT_EQ(counter.finished, TransitionManager::kSlots);
}

TEST(TransitionManagerTest, ADelegateThatIsForgottenHearsNothingWhileTheOthersDo) {
    FakeHalPlatform platform;
    FinishCounter gone;
    FinishCounter kept;
    // The views are temporaries, so after this statement the transition's own references keep them
    // alive.
    new Transition(viewAt(0.0f, 0.0f), viewAt(100.0f, 0.0f), TRANSITION_PUSH_HORIZONTAL, &gone, false);
    new ScreenTransition(nullptr, 0, &gone, 0.1f);
    new ScreenTransition(nullptr, 0, &kept, 0.1f);
    // Forgetting a delegate does not cancel its transitions: both still run out and free their
    // slots, the push on the third update.
    TransitionManager::instance().forgetDelegate(&gone);
    for (int i = 0; i < 3; ++i) {
        TransitionManager::instance().update(0.1f);
    }
    EXPECT_EQ(gone.finished, 0);
    EXPECT_EQ(kept.finished, 1);
    EXPECT_EQ(TransitionManager::instance().runningCount(), 0);
}

} // namespace
} // namespace hal
