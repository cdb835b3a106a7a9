/*
 * Keeps entity lists linked and their nodes pooled. Add and Remove pair the pool with Link and
 * Unlink, while a move between lists uses only the latter two and needs no new node. Nodes must
 * leave through Unlink, because it also corrects the walks in progress.
 */
#include "world/EntityList.h"

#include "world/Pools.h"

CEntityListNode* CEntityListNode::New() {
    return CPools::EntityListNodePool->Create();
}

void CEntityListNode::Delete(CEntityListNode* node) {
    CPools::EntityListNodePool->Destroy(node);
}

CEntityListNode* CEntityList::Add(CEntity* entity) {
    CEntityListNode* node = CEntityListNode::New();
    if (node != nullptr) {
        node->entity = entity;
        Link(node);
    }
    return node;
}

void CEntityList::Remove(CEntityListNode* node) {
    Unlink(node);
    CEntityListNode::Delete(node);
}

void CEntityList::RemoveEntity(const CEntity* entity) {
    for (CEntityListNode* node = first; node != nullptr;) {
        // Read before Remove gives the node back to the pool.
        CEntityListNode* next = node->next;
        if (node->entity == entity) {
            Remove(node);
        }
        node = next;
    }
}

void CEntityList::Flush() {
    while (first != nullptr) {
        Remove(first);
    }
}

void CEntityList::Link(CEntityListNode* node) {
    node->previous = nullptr;
    node->next = first;
    if (first != nullptr) {
        first->previous = node;
    }
    first = node;
}

void CEntityList::Unlink(CEntityListNode* node) {
    // Walks can nest, so each open one is checked. One left pointing at this node would continue
    // from memory that the pool may have reused.
    for (CEntityListWalk* walk = CEntityListWalk::s_innermost; walk != nullptr; walk = walk->m_outer) {
        if (walk->m_next == node) {
            walk->m_next = node->next;
        }
    }
    (node->previous != nullptr ? node->previous->next : first) = node->next;
    if (node->next != nullptr) {
        node->next->previous = node->previous;
    }
}
