#pragma once

/// Base of the GL layer's one-of-a-kind objects. They exist from pglStartUp to pglShutDown, and so for as long as
/// any worker runs; outside that time Get answers null.
template <typename T>
class pglInstance {
public:
    static T* Get() { return static_cast<T*>(instance); }

    pglInstance(const pglInstance&) = delete;
    pglInstance& operator=(const pglInstance&) = delete;

protected:
    pglInstance() { instance = this; }
    ~pglInstance() { instance = nullptr; }

private:
    static inline pglInstance* instance = nullptr;
};
