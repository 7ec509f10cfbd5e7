// Intrusive lists: rings around a sentinel and null-ended lists with a head (and a tail).
#include "platform/services/svclinks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Node {
    char name;
    Node* prev = nullptr;
    Node* next = nullptr;
};

std::string Forward(const Node* head)
{
    std::string s;
    for (const Node* n = head; n; n = n->next) s += n->name;
    return s;
}

std::string Backward(const Node* tail)
{
    std::string s;
    for (const Node* n = tail; n; n = n->prev) s += n->name;
    return s;
}

}  // namespace

TEST(LinksTest, ARingKeepsItsOrderBothWays)
{
    Node sentinel{'*'}, a{'a'}, b{'b'}, c{'c'};
    sentinel.prev = sentinel.next = &sentinel;
    SvcRingLinkAfter(&a, &sentinel);
    SvcRingLinkAfter(&c, &a);
    SvcRingLinkAfter(&b, &a);
    std::string order;
    for (Node* n = sentinel.next; n != &sentinel; n = n->next) order += n->name;
    EXPECT_EQ(order, "abc");
    SvcRingUnlink(&b);
    EXPECT_EQ(a.next, &c);
    EXPECT_EQ(c.prev, &a);
    EXPECT_EQ(b.next, nullptr);
    SvcRingUnlink(&a);
    SvcRingUnlink(&c);
    EXPECT_EQ(sentinel.next, &sentinel);
    EXPECT_EQ(sentinel.prev, &sentinel);
}

// Unlinking the first, a middle and the last node keeps head and tail right; a node that
// is in no list is refused and changes nothing.
TEST(LinksTest, ANullEndedListKeepsItsHeadAndTail)
{
    struct Case {
        char unlink;
        const char* forward;
        const char* backward;
    } const kCases[] = {{'a', "bc", "cb"}, {'b', "ac", "ca"}, {'c', "ab", "ba"}};
    for (const Case& k : kCases) {
        Node nodes[3] = {{'a'}, {'b'}, {'c'}};
        Node* head = nullptr;
        Node* tail = nullptr;
        for (Node& n : nodes) SvcListPushBack(head, tail, &n);
        EXPECT_TRUE(SvcListUnlink(head, tail, &nodes[k.unlink - 'a'])) << k.unlink;
        EXPECT_EQ(Forward(head), k.forward) << k.unlink;
        EXPECT_EQ(Backward(tail), k.backward) << k.unlink;
        Node stranger{'x'};
        EXPECT_FALSE(SvcListUnlink(head, tail, &stranger));
        EXPECT_EQ(Forward(head), k.forward) << k.unlink;
    }
    Node only{'o'};
    Node* head = nullptr;
    SvcListPushFront(head, &only);
    EXPECT_TRUE(SvcListUnlink(head, &only));
    EXPECT_EQ(head, nullptr);
    EXPECT_FALSE(SvcListUnlink(head, &only));
}
