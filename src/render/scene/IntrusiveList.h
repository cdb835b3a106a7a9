#pragma once

/// Takes `item` out of the singly linked list that starts at `head` and is chained through `next`.
template <typename T>
void UnlinkFromList(T*& head, T* item, T* T::*next) {
    for (T** link = &head; *link != nullptr; link = &((*link)->*next)) {
        if (*link == item) {
            *link = item->*next;
            item->*next = nullptr;
            return;
        }
    }
}
