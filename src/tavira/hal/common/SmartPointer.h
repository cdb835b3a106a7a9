// Intrusive reference counts and live-instance counters of the toolkit's shared objects.
#pragma once

#include <cstdint>
#include <utility>

namespace hal {

/// A shared object that counts its holders. Nothing deletes it but the holder whose release answers true.
class refCountable {
public:
    refCountable() = default;
    refCountable(const refCountable&) {}
    refCountable& operator=(const refCountable&) { return *this; }
    /// Reports a destruction while holders remain, then marks the object as destroyed with -1.
    virtual ~refCountable();

    void retain() { ++m_refCount; }
    /// True when the last holder has just let go; the caller then deletes the object.
    bool release() { return m_refCount-- == 1; }

    int64_t getRefCount() const { return m_refCount; }

private:
    int64_t m_refCount = 0; ///< Holders; -1 once destroyed.
};

/// An intrusive pointer: every non-null copy retains, every drop releases and deletes after the last.
template <typename T>
class SmartPointer {
public:
    SmartPointer() = default;
    SmartPointer(std::nullptr_t) {}
    SmartPointer(T* object) : m_object(object) { take(); }
    SmartPointer(const SmartPointer& other) : m_object(other.m_object) { take(); }
    SmartPointer(SmartPointer&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    template <typename U>
    SmartPointer(const SmartPointer<U>& other) : m_object(other.get()) {
        take();
    }
    ~SmartPointer() { drop(); }

    SmartPointer& operator=(const SmartPointer& other) {
        SmartPointer(other).swap(*this);
        return *this;
    }
    SmartPointer& operator=(SmartPointer&& other) noexcept {
        SmartPointer(std::move(other)).swap(*this);
        return *this;
    }
    SmartPointer& operator=(T* object) {
        SmartPointer(object).swap(*this);
        return *this;
    }

    void swap(SmartPointer& other) noexcept { std::swap(m_object, other.m_object); }
    void reset() { SmartPointer().swap(*this); }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    template <typename U>
    bool operator==(const SmartPointer<U>& other) const {
        return m_object == other.get();
    }
    bool operator==(const T* object) const { return m_object == object; }
    bool operator==(std::nullptr_t) const { return m_object == nullptr; }

private:
    void take() {
        if (m_object) {
            m_object->retain();
        }
    }
    void drop() {
        if (m_object && m_object->release()) {
            delete m_object;
        }
        m_object = nullptr;
    }

    T* m_object = nullptr;
};

/// A pointer of a subclass to a held object, or null when the object is not one.
template <typename T, typename U>
SmartPointer<T> smartCast(const SmartPointer<U>& object) {
    return SmartPointer<T>(dynamic_cast<T*>(object.get()));
}

/// Counts the live objects of T: a member or base of each of them.
template <typename T>
class staticCount {
public:
    staticCount() { ++s_currentCount; }
    staticCount(const staticCount&) { ++s_currentCount; }
    staticCount& operator=(const staticCount&) { return *this; }
    virtual ~staticCount() { --s_currentCount; }

    static inline int64_t s_currentCount = 0; ///< Objects of T alive now.
};

} // namespace hal
