/*
 * Runs a virtual method on a POSIX thread and hands its result back through the object, which must
 * therefore outlive the thread.
 */
#include "platform/Thread.h"

#include <unistd.h>

#include <string>

namespace Platform {
namespace {

constexpr size_t kMaxThreadNameLength = 15; ///< The kernel refuses longer ones.

} // namespace

Thread::~Thread() {
    if (joinable) {
        pthread_detach(handle);
    }
}

bool Thread::Start() {
    if (joinable) {
        // A second start would overwrite the handle that Join still needs.
        return false;
    }
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (stackSize != kDefaultStackSize) {
        pthread_attr_setstacksize(&attributes, stackSize);
    }
    joinable = pthread_create(&handle, &attributes, &Thread::Trampoline, this) == 0;
    pthread_attr_destroy(&attributes);
    return joinable;
}

int Thread::Join() {
    if (joinable) {
        pthread_join(handle, nullptr);
        joinable = false;
    }
    // Joining makes the thread's write to this value visible here; a repeated call returns the
    // same value again.
    return exitValue;
}

void* Thread::Trampoline(void* self) {
    Thread& thread = *static_cast<Thread*>(self);
    // "StreamingThreadA", with 16 characters, loses its last one, since a longer name would not be
    // set at all.
    const std::string name = std::string(thread.name).substr(0, kMaxThreadNameLength);
    pthread_setname_np(pthread_self(), name.c_str());
    thread.running = true;
    thread.exitValue = thread.Run();
    thread.running = false;
    return nullptr;
}

uint64_t GetThreadId() {
    // Cached per thread, so only a thread's first call asks the kernel.
    thread_local const auto id = static_cast<uint64_t>(gettid());
    return id;
}

uint64_t GetMainThreadId() {
    static const uint64_t id = GetThreadId();
    return id;
}

} // namespace Platform
