/*
 * Tests how device events pass between the game and the render engine, and how volatile callbacks
 * are told of changes. The fixture installs a game handler that records each event and answers
 * from a map; the engine acts when the answer is NotHandled.
 */
#include "render/scene/RenderEngine.h"

#include "base/ScopedValue.h"
#include "render/scene/VolatileCallbackList.h"

#include <gmock/gmock.h>

#include <map>

namespace {

using testing::ElementsAre;

class RenderEngine : public testing::Test {
protected:
    void SetUp() override {
        heard.clear();
        answers.clear();
        // The handler captures nothing, so what it records and answers has to be static, and is
        // therefore cleared before each test.
        RenderEngine_SetGameEventHandler([](DeviceEvent event, const void*) {
            heard.push_back(static_cast<int>(event));
            return answers.contains(event) ? answers[event] : DeviceEventResult::NotHandled;
        });
    }
    void TearDown() override {
        // Removed first, so that the shutdown no longer reaches the recording handler.
        RenderEngine_SetGameEventHandler(nullptr);
        RenderEngine_Shutdown();
    }

    static inline std::vector<int> heard;
    static inline std::map<DeviceEvent, DeviceEventResult> answers;
};

TEST_F(RenderEngine, OpeningWalksTheGameThroughItsEventsUntilOneFails) {
    answers[DeviceEvent::InitDebug] = DeviceEventResult::Failed;
    // The failure ends the walk, yet the opening event itself still reports Handled.
    EXPECT_EQ(RenderDeviceEventHandler(DeviceEvent::OpenEngine), DeviceEventResult::Handled);
    EXPECT_THAT(heard, ElementsAre(17, 3, 7, 4, 19, 8));

    // A failed attach of the plug-ins still lets the input attach, then stops before the device.
    heard.clear();
    answers[DeviceEvent::AttachPlugins] = DeviceEventResult::Failed;
    EXPECT_FALSE(RenderEngine_Open());
    EXPECT_THAT(heard, ElementsAre(3, 7, 4));
}

TEST_F(RenderEngine, ActsOnlyOnWhatTheGameLeaves) {
    // Starts from default settings, whose height is 0, and puts the old ones back afterwards.
    const ScopedValue settings(gRenderVideoSettings, RenderVideoSettings());
    EXPECT_EQ(RenderDeviceEventHandler(DeviceEvent::StartupOption, "-vms"), DeviceEventResult::Handled);
    // The option is matched with regard to case.
    EXPECT_EQ(RenderDeviceEventHandler(DeviceEvent::StartupOption, "-VMS"), DeviceEventResult::Failed);
    EXPECT_EQ(RenderDeviceEventHandler(DeviceEvent{5}), DeviceEventResult::NotHandled);

    answers = {{DeviceEvent::Initialise, DeviceEventResult::Failed}, {DeviceEvent::Quit, DeviceEventResult::Handled}};
    RenderDeviceEventHandler(DeviceEvent::Quit);
    EXPECT_EQ(RenderDeviceEventHandler(DeviceEvent::Initialise), DeviceEventResult::Failed);
    // The game answered Initialise itself, so the engine must not have filled in its settings.
    EXPECT_EQ(gRenderVideoSettings.height, 0);

    answers.clear();
    // Nobody answers now, so the engine does its own part and the height goes from 0 to 448.
    RenderDeviceEventHandler(DeviceEvent::Initialise);
    EXPECT_EQ(gRenderVideoSettings.height, 448);
    EXPECT_TRUE(gRenderVideoSettings.eventFlag);
}

TEST(VolatileCallbackList, TellsEarlyCallbacksLaterAndLateOnesAtOnce) {
    VolatileCallbackList list;
    std::vector<std::string> calls;
    const auto listener = [&](const char* name) {
        // The name is copied because the inner function outlives the call that made it.
        return [&calls, name](eVolatileCallbackState state) {
            calls.push_back(name + std::to_string(static_cast<int>(state)));
        };
    };
    // While held, a registration is stored without a call. Notify(false) then tells a of state 0,
    // b hears 0 as soon as it registers, and Notify(true) tells both of state 3, in the order of
    // registration.
    list.held = true;
    list.Register(listener("a"));
    EXPECT_TRUE(calls.empty());
    list.Notify(false);
    list.Register(listener("b"));
    list.Notify(true);
    EXPECT_THAT(calls, ElementsAre("a0", "b0", "a3", "b3"));
    EXPECT_FALSE(list.held);
}

} // namespace
