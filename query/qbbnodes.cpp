// The criteria tree's nodes: made, placed, given their texts, taken out and walked in order.
#include "query/qbbtree.h"

#include "query/qbbview.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

void SetDepth(QbbTree* tree, QbbNode* node, uint16_t row)
{
    node->row = row;
    tree->deepestRow = std::max<uint32_t>(tree->deepestRow, row);
    for (QbbNode* child : node->children) SetDepth(tree, child, uint16_t(row + 1));
}

// A node with the texts and entry of another, under the parent before the given child (null: at
// the end).
QbbNode* CopyOf(QbbTree* tree, const QbbNode* from, QbbNode* parent, QbbNode* before)
{
    auto* node = new (std::nothrow) QbbNode;
    if (!node) return nullptr;
    node->parent = parent;
    node->field = from->field, node->op = from->op, node->value = from->value;
    node->label = from->label, node->entry = from->entry;
    node->display = from->display, node->highlight = from->highlight;
    auto& siblings = parent->children;
    siblings.insert(std::find(siblings.begin(), siblings.end(), before), node);
    tree->nodes.push_back(node);
    SetDepth(tree, node, uint16_t(parent->row + 1));
    return node;
}

bool Within(const QbbNode* node, const QbbNode* ancestor)
{
    for (; node; node = node->parent)
        if (node == ancestor) return true;
    return false;
}

// Before itself, or before its next sibling (the end after the last): where it stands already.
bool SamePlace(const QbbNode* node, const QbbNode* before, const QbbNode* target)
{
    if (before == node) return true;
    if (target != node->parent) return false;
    auto& siblings = target->children;
    auto next = std::find(siblings.begin(), siblings.end(), node) + 1;
    return next == siblings.end() ? before == nullptr : before == *next;
}

// Every child of the source copied under the copy, recursively; false when one cannot be made.
bool CopyChildren(QbbTree* tree, const QbbNode* from, QbbNode* to)
{
    for (const QbbNode* child : from->children) {
        QbbNode* made = CopyOf(tree, child, to, nullptr);
        if (!made) return false;
        made->copiedFrom = child;
        QbbNodeMade(tree, made, true);
        if (!CopyChildren(tree, child, made)) return false;
    }
    return true;
}

// A node and its subtree taken out of the tree's list and freed (it is out of its parent's
// children already).
void FreeSubtree(QbbTree* tree, QbbNode* node)
{
    for (QbbNode* child : node->children) FreeSubtree(tree, child);
    tree->nodes.erase(std::find(tree->nodes.begin(), tree->nodes.end(), node));
    QbbNodeGoing(tree, node);
    if (tree->selected == node) tree->selected = &tree->root;
    delete node;
}

}  // namespace

QbbTree* QbbCreate() { return new (std::nothrow) QbbTree; }

void QbbDestroy(QbbTree* tree)
{
    if (!tree) return;
    QbbCloseWindow(tree);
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
    QbbNodeMade(tree, node, false);
    QbbTreeChanged(tree, false);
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
    QbbTreeChanged(tree, true);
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
    QbbNodeGoing(tree, node);
    delete node;
    tree->selected = parent != &tree->root      ? parent
                     : parent->children.empty() ? &tree->root
                                                : parent->children[0];
    QbbTreeChanged(tree, false);
    return 0;
}

uint32_t QbbDeleteSelected(QbbTree* tree) { return tree ? QbbDeleteNode(tree, tree->selected) : kQbbNoBlock; }

QbbNode* QbbSelected(const QbbTree* tree) { return tree ? tree->selected : nullptr; }

uint32_t QbbGetNodeTexts(const QbbTree* tree, const QbbNode* node, char* field, char* op, char* value,
                         void* entry, uint32_t entrySize)
{
    if (!tree || !node) return kQbbNoBlock;
    if (node == &tree->root) return kQbbFailed;
    for (auto [to, from] : {std::pair{field, &node->field}, {op, &node->op}, {value, &node->value}})
        if (to) std::memcpy(to, from->c_str(), from->size() + 1);
    if (entry) std::memcpy(entry, node->entry.data(), std::min<size_t>(entrySize, node->entry.size()));
    return 0;
}

QbbNode* QbbMoveNode(QbbTree* tree, QbbNode* node, QbbNode* before, QbbNode* target)
{
    if (!tree || !node || !target || node == &tree->root) return nullptr;
    bool alone = tree->dragFlags & 0x10, move = tree->dragFlags & 0x01;
    if (Within(target, node) && !alone) return nullptr;
    if (move && SamePlace(node, before, target)) return nullptr;
    if (move && !alone) {
        auto& old = node->parent->children;
        old.erase(std::find(old.begin(), old.end(), node));
        auto& siblings = target->children;
        siblings.insert(std::find(siblings.begin(), siblings.end(), before), node);
        node->parent = target;
        SetDepth(tree, node, uint16_t(target->row + 1));
        QbbTreeChanged(tree, false);
        return node;
    }
    QbbNode* made = CopyOf(tree, node, target, before);
    if (!made) return nullptr;
    QbbNodeMade(tree, made, !move);
    if (!move) {
        made->copiedFrom = node;
        if (!alone && !CopyChildren(tree, node, made)) {
            auto& siblings = target->children;
            siblings.erase(std::find(siblings.begin(), siblings.end(), made));
            FreeSubtree(tree, made);
            QbbTreeChanged(tree, false);
            return nullptr;
        }
        QbbTreeChanged(tree, false);
        return made;
    }
    QbbDeleteNode(tree, node);
    return made;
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
