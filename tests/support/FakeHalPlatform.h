// Stand-ins for the account service's platform objects: views that record what they are sent, a factory that keeps
// them, a debug object whose stop only counts, and a clock the test moves.
#pragma once

#include "tavira/hal/ios/iosDebug.h"
#include "tavira/hal/ios/iosTime.h"
#include "tavira/hal/ios/iosView.h"
#include "tavira/hal/ios/iosViewFactory.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// A setter that records a value overwrites the last one, so a test sees the final state and not
// the sequence. Transforms are only counted. The getters answer from the same fields.
class FakePlatformView : public iosView {
public:
    int getIndependantHandle() const override { return viewId; }
    void setIndependent_handle(int id) override { viewId = id; }
    void setBounds(const hal::Frame& b) override { bounds = b; }
    void setCentre(const hal::Point& c) override { centre = c; }
    void setTransform(const hal::Transform&) override { ++transformsSent; }
    void setAlpha(float a) override { alpha = a; }
    float getAlpha() override { return alpha; }
    void setHidden(bool h) override { hidden = h; }
    bool getHidden() override { return hidden; }
    void setUserInteractionEnabled(bool e) override { interaction = e; }
    bool isUserInteractionEnabled() override { return interaction; }
    void setClipsSubViews(bool) override {}
    void setInnerBackgroundColour(float r, float g, float b, float a) override { background = {r, g, b, a}; }
    // The pointers are not owned and stand in the order of adding. Since sendInnerSubviewToBack
    // and removeFromSuperview do nothing, neither changes this list.
    void addInnerSubview(iosView& child) override { children.push_back(&child); }
    void sendInnerSubviewToBack(iosView&) override {}
    void removeAllSubviews() override { children.clear(); }
    void removeFromSuperview() override {}
    void cleanup() override { cleanedUp = true; }

    int viewId = 0;
    // Empty until a frame is sent, which tells a view never placed from one placed at zero.
    std::optional<hal::Frame> bounds;
    std::optional<hal::Point> centre;
    int transformsSent = 0;
    float alpha = 1.0f;
    bool hidden = false;
    bool interaction = true;
    std::array<float, 4> background = {}; ///< Red, green, blue, alpha.
    std::vector<iosView*> children;
    bool cleanedUp = false;
};

/// Hands out handles from 1; keeps removed views so that a test can look at them afterwards.
class FakeViewFactory : public iosViewFactory {
public:
    iosView* getView(uint32_t handle) override {
        const auto it = live.find(handle);
        return it == live.end() ? nullptr : it->second;
    }
    hal::Size getScreenSize(bool) override { return screen; }
    uint32_t createView(int viewId) override {
        auto view = std::make_unique<FakePlatformView>();
        view->setIndependent_handle(viewId);
        // The count goes up before it is used, so the first handle is 1. The raw pointer is taken
        // before the move below empties `view`. For example, createView(7) on a fresh factory
        // returns handle 1, while the view's own id is 7.
        live[++count] = view.get();
        made.push_back(std::move(view));
        return count;
    }
    // An unknown handle, or one removed before, changes nothing, so `removed` counts a view once.
    // The object itself stays in `made`.
    void removeView(uint32_t handle) override {
        if (const auto it = live.find(handle); it != live.end()) {
            it->second->cleanup();
            live.erase(it);
            ++removed;
        }
    }

    // Handle 1 is made[0]. This works for removed views too, as the factory only adds to `made`; 0
    // and handles not yet given out yield null.
    FakePlatformView* platformOf(uint32_t handle) {
        return handle >= 1 && handle <= made.size() ? made[handle - 1].get() : nullptr;
    }

    hal::Size screen = {1024.0f, 768.0f};
    uint32_t count = 0;
    int removed = 0;
    std::map<uint32_t, FakePlatformView*> live;
    std::vector<std::unique_ptr<FakePlatformView>> made;
};

class FakeDebug : public iosDebug {
public:
    // Returns after counting, so the code under test runs on past its abort.
    void abort() override { ++aborts; }
    void debugBreak() override { ++breaks; }
    int64_t getAvailableMemory() override { return 0; }
    int64_t getMemoryUsage() override { return 0; }
    int64_t getTotalMemory() override { return 0; }

    int aborts = 0;
    int breaks = 0;
};

class FakeClock : public iosTime {
public:
    uint64_t millisecondTimer() override { return now; }
    uint64_t now = 0;
};

/// Installs the fakes for one test and takes them away again.
struct FakeHalPlatform {
    FakeHalPlatform() {
        ViewFactoryHolder::SetFactory(factory);
        DebugHolder::Set(debug);
        iosTimeHolder::Set(clock);
    }
    ~FakeHalPlatform() {
        // The holders are left with null, not with what they held before, so two of these must not
        // be alive at once.
        ViewFactoryHolder::SetFactory(nullptr);
        DebugHolder::Set(nullptr);
        iosTimeHolder::Set(nullptr);
    }
    // A copy's destructor would empty the holders while the original was still in use.
    FakeHalPlatform(const FakeHalPlatform&) = delete;
    FakeHalPlatform& operator=(const FakeHalPlatform&) = delete;

    std::shared_ptr<FakeViewFactory> factory = std::make_shared<FakeViewFactory>();
    std::shared_ptr<FakeDebug> debug = std::make_shared<FakeDebug>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
};
