// The platform's steady millisecond clock behind hal::Time.
#pragma once

#include <cstdint>
#include <memory>

class iosTime {
public:
    virtual ~iosTime() = default;
    /// Reports a missing override and gives 0.
    virtual uint64_t millisecondTimer();
};

/// Counts from its first query, on the host's media clock: steady, and the frame clock in a headless run.
class iosTimeImpl : public iosTime {
public:
    uint64_t millisecondTimer() override;
};

/// The registered clock; tests register one of their own.
class iosTimeHolder {
public:
    static void Set(std::shared_ptr<iosTime> time) { held() = std::move(time); }
    static const std::shared_ptr<iosTime>& Get() { return held(); }

private:
    // Never destroyed: what other statics let go of at exit may still ask for it.
    static std::shared_ptr<iosTime>& held() {
        static auto* const time = new std::shared_ptr<iosTime>;
        return *time;
    }
};
