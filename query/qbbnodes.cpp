// The criteria tree's nodes: made, placed, given their texts, taken out and walked in order.
#include "query/qbbtree.h"

#include <algorithm>
#include <new>

namespace {

void SetDepth(QbbTree* tree, QbbNode* node, uint16_t row)
{
    node->row = row;
    tree->deepestRow = std::max<uint32_t>(tree->deepestRow, row);
    for (QbbNode* child : node->children) SetDepth(tree, child, uint16_t(row + 1));
}

}  // namespace

QbbTree* QbbCreate() { return new (std::nothrow) QbbTree; }

void QbbDestroy(QbbTree* tree)
{
    if (!tree) return;
    for (QbbNode* node : tree->nodes) delete node;
    delete tree;
}

void QbbSetWalkMode(QbbTree* tree, uint32_t mode) { tree->walkMode = mode; }

QbbNode* QbbInsertNode(QbbTree* tree, QbbNode* reference, uint32_t placement, const char* field,
                       const char* op, const char* value, const void* entry, uint32_t entryLength)
{
    if (!tree || !reference) return nullptr;
    QbbNode* parent = placement == 2 && reference->parent ? reference->parent : reference;
    auto* node = new (std::nothrow) QbbNode;
    if (!node) return nullptr;
    node->parent = parent;
    node->field = field ? field : "";
    node->op = op ? op : "";
    node->value = value ? value : "";
    node->label = node->field + node->op + node->value;
    if (entry)
        node->entry.assign(static_cast<const uint8_t*>(entry),
                           static_cast<const uint8_t*>(entry) + entryLength);
    auto& siblings = parent->children;
    auto at = std::find(siblings.begin(), siblings.end(), tree->selected);
    siblings.insert(at == siblings.end() ? at : at + 1, node);
    tree->nodes.push_back(node);
    SetDepth(tree, node, uint16_t(parent->row + 1));
    return node;
}

uint32_t QbbSetNodeTexts(QbbTree* tree, QbbNode* node, const char* field, const char* op, const char* value,
                         const void* entry, uint32_t entryLength)
{
    if (!tree || !node) return kQbbNoBlock;
    if (node == &tree->root) return 0;
    if (field && *field) node->field = field;
    if (op && *op) node->op = op;
    if (value) node->value = value;
    if (entry)
        node->entry.assign(static_cast<const uint8_t*>(entry),
                           static_cast<const uint8_t*>(entry) + entryLength);
    node->label = node->field + node->op + node->value;
    return 0;
}

uint32_t QbbDeleteNode(QbbTree* tree, QbbNode* node)
{
    if (!tree || !node) return kQbbNoBlock;
    if (node == &tree->root) return kQbbFailed;
    QbbNode* parent = node->parent;
    auto& siblings = parent->children;
    auto at = siblings.erase(std::find(siblings.begin(), siblings.end(), node));
    for (QbbNode* child : node->children) child->parent = parent;
    siblings.insert(at, node->children.begin(), node->children.end());
    for (QbbNode* child : node->children) SetDepth(tree, child, uint16_t(parent->row + 1));
    for (QbbNode* other : tree->nodes)
        if (other->column > node->column) --other->column;
    tree->nodes.erase(std::find(tree->nodes.begin(), tree->nodes.end(), node));
    delete node;
    tree->selected = parent != &tree->root      ? parent
                     : parent->children.empty() ? &tree->root
                                                : parent->children[0];
    return 0;
}

QbbNode* QbbNextNode(QbbTree* tree, QbbNode* cursor)
{
    if (!tree) return nullptr;
    if (!cursor) return tree->root.children.empty() ? nullptr : tree->root.children[0];
    if (!cursor->children.empty()) return cursor->children[0];
    for (QbbNode* node = cursor; node->parent; node = node->parent) {
        auto& siblings = node->parent->children;
        auto at = std::find(siblings.begin(), siblings.end(), node);
        if (at + 1 != siblings.end()) return *(at + 1);
    }
    return nullptr;
}

uint32_t QbbNodeCount(const QbbTree* tree) { return tree ? uint32_t(tree->nodes.size()) : uint32_t(-1); }
