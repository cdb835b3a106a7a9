#pragma once

class CEntity;

/// One membership of an entity in a list. Nodes come from their pool.
struct CEntityListNode {
    /// Null when the pool is full.
    static CEntityListNode* New();
    static void Delete(CEntityListNode* node);

    CEntity* entity = nullptr;           ///< The member.
    CEntityListNode* previous = nullptr; ///< Null for the first node.
    CEntityListNode* next = nullptr;     ///< Null for the last node.
};

/// A doubly linked list of entities, newest first. Iterate over it directly only while nothing is added,
/// removed, moved or deleted; otherwise use a CEntityListWalk.
class CEntityList {
public:
    struct Iterator {
        CEntity* operator*() const { return node->entity; }
        void operator++() { node = node->next; }
        bool operator==(const Iterator&) const = default;

        const CEntityListNode* node = nullptr;
    };

    Iterator begin() const { return {first}; }
    Iterator end() const { return {}; }
    bool IsEmpty() const { return first == nullptr; }

    /// Puts the entity at the front in a new node; null when there is no node left.
    CEntityListNode* Add(CEntity* entity);
    /// Unlinks the node and returns it to the pool.
    void Remove(CEntityListNode* node);
    /// Removes every node that holds the entity.
    void RemoveEntity(const CEntity* entity);
    /// Removes every node.
    void Flush();

    // For moving a node between lists.
    void Link(CEntityListNode* node);
    void Unlink(CEntityListNode* node);

    CEntityListNode* first = nullptr; ///< Null while the list is empty.
};

/// A walk over a list that stays valid whichever entities leave it meanwhile. Entities that join during the
/// walk are not visited. Use it as the range of a loop: `for (CEntity* entity : CEntityListWalk(list))`.
class CEntityListWalk {
public:
    struct Iterator {
        CEntity* operator*() const { return entity; }
        void operator++() { entity = walk->Next(); }
        bool operator==(const Iterator& other) const { return entity == other.entity; }

        CEntityListWalk* walk = nullptr;
        CEntity* entity = nullptr;
    };

    explicit CEntityListWalk(const CEntityList& list) : m_next(list.first), m_outer(s_innermost) { s_innermost = this; }
    CEntityListWalk(const CEntityListWalk&) = delete;
    CEntityListWalk& operator=(const CEntityListWalk&) = delete;
    ~CEntityListWalk() { s_innermost = m_outer; }

    Iterator begin() { return {this, Next()}; }
    Iterator end() { return {}; }

private:
    friend class CEntityList;

    CEntity* Next() {
        const CEntityListNode* node = m_next;
        if (node == nullptr) {
            return nullptr;
        }
        m_next = node->next;
        return node->entity;
    }

    static inline CEntityListWalk* s_innermost = nullptr;

    const CEntityListNode* m_next = nullptr; ///< Stepped on by the list when that node is unlinked.
    CEntityListWalk* m_outer = nullptr;      ///< The walk inside which this one runs.
};
