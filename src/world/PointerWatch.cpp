#include "world/PointerWatch.h"

#include "world/Entity.h"

namespace {

int numWatches = 0;

} // namespace

void CPointerWatch::Watch(const CEntity* entity, const void* pointer) {
    if (entity != m_entity) {
        if (m_entity != nullptr) {
            m_entity->RemovePointerWatch(*this);
        }
        if (entity != nullptr) {
            entity->AddPointerWatch(*this);
        }
    }
    m_pointer = pointer;
}

void CEntity::AddPointerWatch(CPointerWatch& watch) const {
    watch.m_entity = this;
    watch.m_previous = nullptr;
    watch.m_next = m_firstWatch;
    if (m_firstWatch != nullptr) {
        m_firstWatch->m_previous = &watch;
    }
    m_firstWatch = &watch;
    ++numWatches;
}

void CEntity::RemovePointerWatch(CPointerWatch& watch) const {
    (watch.m_previous != nullptr ? watch.m_previous->m_next : m_firstWatch) = watch.m_next;
    if (watch.m_next != nullptr) {
        watch.m_next->m_previous = watch.m_previous;
    }
    watch.m_entity = nullptr;
    watch.m_pointer = nullptr;
    --numWatches;
}

void CEntity::ClearWatchedPointers() {
    while (m_firstWatch != nullptr) {
        RemovePointerWatch(*m_firstWatch);
    }
}

// A watch leaves its entity's list the moment it is cleared or its entity dies, so there is never a stale one to
// drop.
void CPointerWatches::PrunePlayerWatches() {}

int CPointerWatches::NumInUse() {
    return numWatches;
}
