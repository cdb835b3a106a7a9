/*
 * Keeps two doubly linked lists, the requested and the removable one, that run through the slots
 * by resource number. Link and Unlink serve both, and as a slot has a single pair of links, it
 * must leave one list before it joins the other. The two counters change only along with the
 * requested list.
 */
#include "streaming/ResourceTable.h"

#include <algorithm>

void CResourceTable::AddRequest(int resource, ResourceFlags flags) {
    CResourceSlot& slot = slots[resource];
    Link(requested, resource);
    slot.state = LoadState::Requested;
    slot.flags = flags;
    ++numRequested;
    if (flags.Test(ResourceFlag::Priority)) {
        ++numPriorities;
    }
}

void CResourceTable::TakeRequest(int resource, LoadState newState) {
    CResourceSlot& slot = slots[resource];
    Unlink(requested, resource);
    slot.state = newState;
    --numRequested;
    if (slot.flags.Test(ResourceFlag::Priority)) {
        slot.flags.Clear(ResourceFlag::Priority);
        // The count is cleared, and the flags are not, when no priority request can be read.
        numPriorities = std::max(numPriorities - 1, 0);
    }
}

void CResourceTable::SetRemovable(int resource, bool isRemovable) {
    if (slots[resource].removable == isRemovable) {
        return;
    }
    slots[resource].removable = isRemovable;
    if (isRemovable) {
        Link(removable, resource);
    } else {
        Unlink(removable, resource);
    }
}

void CResourceTable::Link(CResourceList& list, int resource) {
    // Resource numbers stay below kNumResources, 6175, so they fit in 16 bits.
    const auto link = static_cast<int16_t>(resource);
    slots[resource].previous = kNoResource;
    slots[resource].next = list.head;
    (list.head == kNoResource ? list.tail : slots[list.head].previous) = link;
    list.head = link;
}

// At an end of the list there is no neighbour to change, so the list's own head or tail is moved
// instead; for a sole member both become kNoResource.
void CResourceTable::Unlink(CResourceList& list, int resource) {
    CResourceSlot& slot = slots[resource];
    (slot.previous == kNoResource ? list.head : slots[slot.previous].next) = slot.next;
    (slot.next == kNoResource ? list.tail : slots[slot.next].previous) = slot.previous;
    slot.next = kNoResource;
    slot.previous = kNoResource;
}
