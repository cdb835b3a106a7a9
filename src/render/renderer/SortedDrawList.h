#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

/// Things to be drawn from far to near. Of two at the same distance, the one added later is drawn later.
template <class Item, size_t Capacity>
class SortedDrawList {
public:
    void Clear() { m_count = 0; }

    /// False when the list is full.
    bool Insert(Item& item, float key) {
        if (m_count == Capacity) {
            return false;
        }
        size_t place = m_count++;
        for (; place > 0 && m_entries[place - 1].key < key; --place) {
            m_entries[place] = m_entries[place - 1];
        }
        m_entries[place] = {&item, key};
        return true;
    }

    template <class Visit>
    void ForEachFarToNear(Visit visit) const {
        for (size_t i = 0; i < m_count; ++i) {
            visit(*m_entries[i].item);
        }
    }

    template <class Visit>
    void ForEachNearToFar(Visit visit) const {
        for (size_t i = m_count; i > 0; --i) {
            visit(*m_entries[i - 1].item);
        }
    }

private:
    struct Entry {
        Item* item = nullptr;
        float key = 0.0f;
    };

    std::array<Entry, Capacity> m_entries{};
    size_t m_count = 0;
};
