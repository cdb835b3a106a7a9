#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace Platform {

/// A named counting semaphore. All live objects of one name in this process share one count.
class Semaphore {
public:
    /// The initial count applies only when no object of that name exists.
    Semaphore(std::string_view name, uint32_t initialCount);

    /// Blocks while the count is 0, then takes one.
    void Wait();
    void Post();

private:
    struct Counter;

    std::shared_ptr<Counter> counter;
};

} // namespace Platform
