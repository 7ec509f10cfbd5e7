// Chain nodes: the head of a node that sits in a chain by its next pointer and the address
// of the link that points at it (in a ring of such heads, the previous node itself).
#pragma once

#include <cstdint>

struct TKChainNode {
    TKChainNode* next;
    TKChainNode** prevLink;
};

inline constexpr uint32_t kTKNodeFree = 0x1;  // TKNodeUnlink: free the node afterwards

// Takes the node out of its chain and clears both fields; with kTKNodeFree the node's block
// is freed (TKMemFree). A node that is in no chain is left as it is (and freed if asked).
void TKNodeUnlink(TKChainNode* node, uint32_t flags);
