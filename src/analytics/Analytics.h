// The game's analytics client: a queue of actions sent one hit at a time to the analytics service, within sessions
// of at most 1800 s and under 500 hits, and within a budget of send tokens.
#pragma once

#include "analytics/GAnalytics.h"

#include <cstdint>
#include <string>
#include <vector>

/// Opens ("start") or closes ("end") an analytics session.
class GASessionTracking : public GATrackingAction {
public:
    explicit GASessionTracking(const std::string& control);
};

/// Nothing is sent before the first session starts, nor while the tracking id or the collect address is unset.
class NTRGAnalytics : public GAnalytics {
public:
    /// Takes the tracking id from the settings. The game has one, `instance`; tests make their own.
    NTRGAnalytics();
    ~NTRGAnalytics() override = default;

    /// Made on first use, so that the platform clock is registered by then.
    static NTRGAnalytics& instance();

    /// Appends a copy. When this session's hits would reach 498, the session is restarted first.
    void queueAction(const GATrackingAction& action);
    /// Called when the player has signed in.
    void startSession();
    void endSession();
    /// The last step of every service tick: takes the answer to the hit in flight, or sends the next one.
    void update();
    /// First-use set-up of the client parameters; later calls do nothing.
    void setup();

    bool initialised = false;            ///< `setup` has run.
    bool inFlight = false;               ///< A hit has been started on the web slot and not yet answered.
    bool restarting = false;             ///< A session restart is under way; keeps `queueAction` from restarting again.
    int32_t sentCount = 0;               ///< Hits answered in this session.
    int32_t sessionElapsed = 0;          ///< Seconds counted in this session.
    int32_t sessionLength = 1800;        ///< Seconds after which the session restarts.
    int32_t tokens = 60;                 ///< Hits that may still be sent; at most 60, one back every 2 s.
    int64_t lastRefill = 0;              ///< Milliseconds of the platform clock at the last refill.
    std::vector<GATrackingAction> queue; ///< First in, first out; the front is the one being sent.

private:
    void runSessionClock();
    void refillTokens();
    void takeAnswer();
    void sendFront();
};
