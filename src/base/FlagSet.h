#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

/// A set of flags named by an enumeration whose values are bit numbers (not masks), all below `Bits`.
template <typename Enum, size_t Bits = 32>
class FlagSet {
public:
    /// The smallest unsigned type that holds the set; a set of more than 64 flags takes several.
    using Word = std::conditional_t<
        Bits <= 8, uint8_t,
        std::conditional_t<Bits <= 16, uint16_t, std::conditional_t<Bits <= 32, uint32_t, uint64_t>>>;

    constexpr FlagSet() = default;
    constexpr FlagSet(std::initializer_list<Enum> flags) {
        for (Enum flag : flags) {
            Set(flag);
        }
    }

    /// The set whose bits are those of a word from a file or a script.
    static constexpr FlagSet FromRaw(Word raw) {
        FlagSet result;
        result.words[0] = raw;
        return result;
    }

    constexpr Word Raw(size_t wordIndex = 0) const { return words[wordIndex]; }
    constexpr void SetRaw(Word raw, size_t wordIndex = 0) { words[wordIndex] = raw; }

    constexpr bool Test(Enum flag) const { return (words[WordOf(flag)] & MaskOf(flag)) != 0; }
    constexpr void Clear(Enum flag) { words[WordOf(flag)] &= static_cast<Word>(~MaskOf(flag)); }
    constexpr void Toggle(Enum flag) { words[WordOf(flag)] ^= MaskOf(flag); }

    constexpr void Set(Enum flag, bool on = true) {
        if (on) {
            words[WordOf(flag)] |= MaskOf(flag);
        } else {
            Clear(flag);
        }
    }

    /// Sets every flag of `flags`.
    constexpr void Set(const FlagSet& flags) {
        for (size_t i = 0; i < kNumWords; ++i) {
            words[i] |= flags.words[i];
        }
    }

    /// Clears every flag of `flags`.
    constexpr void Clear(const FlagSet& flags) {
        for (size_t i = 0; i < kNumWords; ++i) {
            words[i] &= static_cast<Word>(~flags.words[i]);
        }
    }

    constexpr void ClearAll() { *this = FlagSet(); }
    constexpr bool Any() const { return *this != FlagSet(); }
    constexpr bool None() const { return !Any(); }
    constexpr bool TestAny(const FlagSet& flags) const { return (*this & flags).Any(); }
    constexpr bool TestAll(const FlagSet& flags) const { return (*this & flags) == flags; }

    constexpr FlagSet operator|(FlagSet other) const {
        other.Set(*this);
        return other;
    }

    constexpr FlagSet operator&(FlagSet other) const {
        for (size_t i = 0; i < kNumWords; ++i) {
            other.words[i] &= words[i];
        }
        return other;
    }

    constexpr bool operator==(const FlagSet& other) const = default;

private:
    static constexpr size_t kWordBits = sizeof(Word) * 8;
    static constexpr size_t kNumWords = (Bits + kWordBits - 1) / kWordBits;

    static constexpr size_t WordOf(Enum flag) { return static_cast<size_t>(flag) / kWordBits; }
    static constexpr Word MaskOf(Enum flag) {
        return static_cast<Word>(Word{1} << (static_cast<size_t>(flag) % kWordBits));
    }

    Word words[kNumWords] = {};
};
