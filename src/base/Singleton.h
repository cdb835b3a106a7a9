#pragma once

namespace base {

class cNonCopyable {
public:
    cNonCopyable() = default;
    cNonCopyable(const cNonCopyable&) = delete;
    cNonCopyable& operator=(const cNonCopyable&) = delete;
};

/// Makes `T` a member of one `cSList`.
template <typename T, typename Base>
class cSListNode : public Base {
public:
    T* next = nullptr;
};

/// A singly linked list of nodes that it does not own.
template <typename T>
struct cSList {
    T* first = nullptr;
    T* last = nullptr;

    void PushFront(T* node) {
        node->next = first;
        if (first == nullptr) {
            last = node;
        }
        first = node;
    }

    void Remove(const T* node) {
        T* previous = nullptr;
        for (T* current = first; current != nullptr; previous = current, current = current->next) {
            if (current == node) {
                (previous != nullptr ? previous->next : first) = current->next;
                last = current == last ? previous : last;
                return;
            }
        }
    }
};

class cSingletonBase : public cSListNode<cSingletonBase, cNonCopyable> {
public:
    virtual ~cSingletonBase() { GetRegistry().Remove(this); }

    /// Every living singleton, the newest first.
    static cSList<cSingletonBase>& GetRegistry() {
        static cSList<cSingletonBase> registry;
        return registry;
    }

    /// Destroys every singleton, the newest first. For an orderly exit, which joins their workers.
    static void DestroyAll() {
        while (GetRegistry().first != nullptr) {
            delete GetRegistry().first;
        }
    }
};

/// Base of a class `T` of which there is one object, made on first use. The first use must be on the main thread.
template <typename T>
class cSingleton : public cSingletonBase {
public:
    static inline T* mspInstance = nullptr; ///< Null until the first use.

    ~cSingleton() override { mspInstance = nullptr; }

    static T& Instance() {
        if (mspInstance == nullptr) {
            mspInstance = new T;
            GetRegistry().PushFront(mspInstance);
        }
        return *mspInstance;
    }

    /// Destroys the object, if there is one; the next use makes a new one.
    static void DestroyInstance() { delete mspInstance; }
};

} // namespace base
