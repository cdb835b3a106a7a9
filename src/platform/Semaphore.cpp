/*
 * Lets semaphores of the same name find one shared counter through a registry private to the
 * process.
 */
#include "platform/Semaphore.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

namespace Platform {

struct Semaphore::Counter {
    std::mutex mutex;
    std::condition_variable posted;
    uint32_t count = 0;
};

Semaphore::Semaphore(std::string_view name, uint32_t initialCount) {
    static std::mutex registryMutex;
    // Weak pointers let a counter die with its last semaphore; the next one of that name then
    // starts from its own initial count.
    static std::map<std::string, std::weak_ptr<Counter>> registry;

    const std::lock_guard lock(registryMutex);
    std::weak_ptr<Counter>& registered = registry[std::string(name)];
    counter = registered.lock();
    if (!counter) {
        counter = std::make_shared<Counter>();
        counter->count = initialCount;
        registered = counter;
    }
}

void Semaphore::Wait() {
    std::unique_lock lock(counter->mutex);
    // The condition is tested again after each wake-up, as a wait may end without a post or
    // another thread may take the count first.
    counter->posted.wait(lock, [this] { return counter->count > 0; });
    --counter->count;
}

void Semaphore::Post() {
    const std::lock_guard lock(counter->mutex);
    ++counter->count;
    counter->posted.notify_one();
}

} // namespace Platform
