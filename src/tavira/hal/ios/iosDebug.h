// The platform's debug object: the stop behind failed assertions, and the memory figures.
#pragma once

#include <cstdint>
#include <memory>

/// What the toolkit asks of the platform's debugger side. The host registers one with DebugHolder at start-up.
/// Each operation here reports that it should have been overridden, which ends in the registered object's stop, and
/// answers 0.
class iosDebug {
public:
    virtual ~iosDebug() = default;
    virtual void abort();
    virtual void debugBreak();
    /// Bytes; each query measures afresh and logs its figures.
    virtual int64_t getAvailableMemory();
    virtual int64_t getMemoryUsage();
    virtual int64_t getTotalMemory();
};

/// Stops by sending SIGINT to this process, which a debugger catches and which otherwise ends the run.
class iosDebugImpl : public iosDebug {
public:
    void abort() override;
    void debugBreak() override;
    int64_t getAvailableMemory() override;
    int64_t getMemoryUsage() override;
    int64_t getTotalMemory() override;

    /// Machine-wide bytes in use, free, and their sum; all three 0 when the query fails.
    static void getMemoryInfo(uint64_t& used, uint64_t& free, uint64_t& total);
};

/// The registered debug object; null until the host sets one.
class DebugHolder {
public:
    static void Set(std::shared_ptr<iosDebug> debug) { held() = std::move(debug); }
    static const std::shared_ptr<iosDebug>& Get() { return held(); }

private:
    // Never destroyed: what other statics let go of at exit may still ask for it.
    static std::shared_ptr<iosDebug>& held() {
        static auto* const debug = new std::shared_ptr<iosDebug>;
        return *debug;
    }
};
