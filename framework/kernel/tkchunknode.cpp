// Unlinking a chain node.
#include "framework/kernel/tkchunknode.h"

#include "framework/kernel/tkmemory.h"

void TKNodeUnlink(TKChainNode* node, uint32_t flags)
{
    if (!node) return;
    if (node->prevLink) *node->prevLink = node->next;
    if (node->next) node->next->prevLink = node->prevLink;
    node->next = nullptr;
    node->prevLink = nullptr;
    if (flags & kTKNodeFree) TKMemFree(node);
}
