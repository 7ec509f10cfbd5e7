// Intrusive doubly linked lists: the nodes carry their own prev and next pointers. Two
// shapes: a ring around a sentinel node (never null inside the ring), and a null-ended
// list reached through a head pointer (and a tail pointer where the owner keeps one).
// Unlinked nodes have null pointers.
#pragma once

// Links node into a ring right after `after` (which may be the sentinel).
template <typename Node>
void SvcRingLinkAfter(Node* node, Node* after)
{
    node->prev = after;
    node->next = after->next;
    after->next->prev = node;
    after->next = node;
}

// Takes node out of its ring.
template <typename Node>
void SvcRingUnlink(Node* node)
{
    node->prev->next = node->next;
    node->next->prev = node->prev;
    node->prev = node->next = nullptr;
}

// Makes node the first of a null-ended list.
template <typename Node>
void SvcListPushFront(Node*& head, Node* node)
{
    node->prev = nullptr;
    node->next = head;
    if (head) head->prev = node;
    head = node;
}

// Makes node the last of a null-ended list that keeps its tail.
template <typename Node>
void SvcListPushBack(Node*& head, Node*& tail, Node* node)
{
    node->prev = tail;
    node->next = nullptr;
    if (tail)
        tail->next = node;
    else
        head = node;
    tail = node;
}

// Takes node out of a null-ended list; false (and nothing changes) when it is not in it.
template <typename Node>
bool SvcListUnlink(Node*& head, Node* node)
{
    if (!node->prev && head != node) return false;
    if (node->prev)
        node->prev->next = node->next;
    else
        head = node->next;
    if (node->next) node->next->prev = node->prev;
    node->prev = node->next = nullptr;
    return true;
}

// The same for a list that keeps its tail.
template <typename Node>
bool SvcListUnlink(Node*& head, Node*& tail, Node* node)
{
    if (!node->prev && head != node) return false;
    if (!node->next) tail = node->prev;
    return SvcListUnlink(head, node);
}
