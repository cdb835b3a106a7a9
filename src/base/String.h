#pragma once

#include "base/MemoryManager.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

namespace base {

/// An owned, zero-terminated string of two words. Its buffer grows in steps of 32 bytes; an empty string has none.
template <typename Char>
class cStringT {
public:
    using View = std::basic_string_view<Char>;

    /// What every string without a buffer points at. Never written.
    static inline Char msEmptyString = 0;

    cStringT() = default;
    cStringT(const Char* text) : cStringT(View(text)) {}
    explicit cStringT(View text) {
        if (!text.empty()) {
            Reserve(text.size());
            std::copy(text.begin(), text.end(), data);
            length = static_cast<uint32_t>(text.size());
        }
    }
    cStringT(const cStringT& other) : cStringT(other.GetView()) {}
    cStringT(cStringT&& other) noexcept { Swap(other); }
    ~cStringT() {
        if (data != &msEmptyString) {
            cMainMemoryManager::Instance().Free(data);
        }
    }

    cStringT& operator=(cStringT other) noexcept {
        Swap(other);
        return *this;
    }

    /// Makes room for `count` characters and a terminator, keeping the contents.
    void Reserve(size_t count) {
        cMainMemoryManager& memory = cMainMemoryManager::Instance();
        if (data == &msEmptyString) {
            data = static_cast<Char*>(memory.Allocate(BytesFor(count + 2)));
        } else if (length <= count) {
            data = static_cast<Char*>(memory.Reallocate(data, BytesFor(count + 1)));
        }
    }

    /// `text` must not be part of this string.
    void Append(View text) {
        if (!text.empty()) {
            Reserve(length + text.size());
            *std::copy(text.begin(), text.end(), data + length) = 0;
            length += static_cast<uint32_t>(text.size());
        }
    }

    uint32_t GetLength() const { return length; }
    const Char* GetText() const { return data; }
    View GetView() const { return {data, length}; }
    bool operator==(const cStringT& other) const { return GetView() == other.GetView(); }

private:
    static constexpr size_t kGranularity = 32;

    static size_t BytesFor(size_t count) {
        return (count * sizeof(Char) + kGranularity - 1) / kGranularity * kGranularity;
    }

    void Swap(cStringT& other) {
        std::swap(length, other.length);
        std::swap(data, other.data);
    }

    uint32_t length = 0; ///< Characters, without the terminator.
    Char* data = &msEmptyString;
};

} // namespace base
