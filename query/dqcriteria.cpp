// A definition's criteria matrices as criteria text, and the entries that use a table found
// and taken out, both through a criteria tree without a window.
#include "query/dcl_internal.h"
#include "query/dqa.h"
#include "query/qbbtree.h"

#include "core/dbase/dqc/dqc.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr uint32_t kNameRoom = 790;
constexpr uint32_t kBlockTextRoom = 512;

// Runs on every return path once a tree is held, so the functions below can leave early without
// freeing anything. The node texts are emptied first, while the nodes still exist.
struct TreeDeleter {
    void operator()(QbbTree* tree) const
    {
        DQTreeFreeTexts(tree, nullptr, false);
        QbbDestroy(tree);
    }
};
using Tree = std::unique_ptr<QbbTree, TreeDeleter>;

// The entry is copied out of the node's bytes, so changing the copy leaves the node as it was.
// Bytes that are not exactly one entry long give an entry of zeros.
DQACritEntry EntryOf(const QbbNode* node)
{
    DQACritEntry e{};
    if (node->entry.size() == sizeof e) std::memcpy(&e, node->entry.data(), sizeof e);
    return e;
}

// Null unless the operand is a field handle and a definition is current; callers have to test for
// it.
DCLFieldEntry* FieldOf(DCLContext* c, uint8_t kind, uintptr_t value)
{
    DCLQueryDef* q = c->current;
    return kind == kDQAFieldHandleOperand && q ? DCLFieldByHandle(q, uint32_t(value)) : nullptr;
}

// An operand's text: a field by its name, a compiled block as its text, a text as it is.
uint32_t OperandText(DCLContext* c, uint8_t kind, uint32_t length, uintptr_t value, std::string* out)
{
    // Cleared first, so an operand of another kind, or one with no value, succeeds with an empty
    // text.
    out->clear();
    if (kind == kDQAFieldHandleOperand) {
        DCLFieldEntry* f = FieldOf(c, kind, value);
        if (!f) return kDCLErrFailed;
        char name[kNameRoom];
        if (uint32_t rc = DQFieldNameText(c, f, name, sizeof name, 1)) return DQAStatusCode(c, rc);
        *out = name;
    } else if (kind == kDQABinaryOperand && value && length) {
        char text[kBlockTextRoom];
        uint32_t size = sizeof text;
        if (uint32_t rc = DCLDecompile(c, text, &size, 0, reinterpret_cast<const FMCode*>(value)))
            return DQAStatusCode(c, rc);
        if (!text[0]) return kDCLErrCompile;
        *out = text;
    } else if (kind == kDQATextOperand && value) {
        *out = reinterpret_cast<const char*>(value);
    }
    return 0;
}

// The length test keeps a lone quote mark from counting as both the opening and the closing one.
bool Quoted(const std::string& text) { return text.size() >= 2 && text.front() == '"' && text.back() == '"'; }

// Success is told by rc alone: a tree that failed to load, or whose texts could not be made, is
// still returned non-null.
Tree LoadTree(DCLContext* c, uint32_t matrix, uint32_t* rc)
{
    Tree tree(QbbCreate());
    *rc = kDCLErrFailed;
    if (!tree) return tree;
    QbbSetWalkMode(tree.get(), kQbbWalkDisplay);
    if (QbbFromMatrix(tree.get(), matrix)) return tree;
    *rc = DQTreeOperandTexts(c, tree.get());
    return tree;
}

}  // namespace

// Stops at the first operand that fails, leaving the nodes before it with their texts set.
uint32_t DQTreeOperandTexts(DCLContext* c, QbbTree* tree)
{
    for (QbbNode* node = QbbNextNode(tree, nullptr); node; node = QbbNextNode(tree, node)) {
        DQACritEntry e = EntryOf(node);
        std::string left, right;
        if (uint32_t rc = OperandText(c, e.leftKind, e.leftLength, e.leftValue, &left)) return rc;
        if (uint32_t rc = OperandText(c, e.rightKind, e.rightLength, e.rightValue, &right)) return rc;
        // The operator is passed on as a C string, so its last byte is made the terminator, in the
        // copy only.
        e.op[sizeof e.op - 1] = 0;
        QbbSetNodeTexts(tree, node, left.c_str(), e.op, right.c_str(), nullptr, 0);
    }
    return 0;
}

void DQTreeFreeTexts(QbbTree* tree, QbbNode* node, bool remove)
{
    if (!tree) return;
    // With a node given the loop runs once, for that node; without one it walks the whole tree.
    for (QbbNode* n = node ? node : QbbNextNode(tree, nullptr); n;
         n = node ? nullptr : QbbNextNode(tree, n)) {
        n->field.clear(), n->op.clear(), n->value.clear(), n->label.clear();
    }
    if (!remove) return;
    if (node) {
        QbbDeleteNode(tree, node);
        return;
    }
    while (QbbNode* first = QbbNextNode(tree, nullptr)) QbbDeleteNode(tree, first);
}

uint32_t DQCriteriaText(DCLContext* c, char* buffer, uint32_t size, uint32_t which, uint32_t mode)
{
    if (!buffer || !size) return kDCLErrTextRoom;
    // A definition without criteria succeeds with this empty text.
    buffer[0] = 0;
    uint32_t matrix = 0;
    if (uint32_t rc = which == kDCLJoinTag ? DCLGetJoinFilter(c, &matrix) : DCLGetFilter(c, &matrix))
        return DQAStatusCode(c, rc);
    if (!matrix) return 0;
    uint32_t rc = 0;
    Tree tree = LoadTree(c, matrix, &rc);
    if (rc) return rc;
    for (QbbNode* node = QbbNextNode(tree.get(), nullptr); node; node = QbbNextNode(tree.get(), node)) {
        // LoadTree has already set the texts; the entry is read again for the operand kinds, which
        // the texts don't show.
        DQACritEntry e = EntryOf(node);
        std::string value = node->value, op = node->op;
        DCLFieldEntry* f = FieldOf(c, e.leftKind, e.leftValue);
        // Only a text value: a compiled block in quotes would read back as a text.
        if (e.rightKind == kDQATextOperand && !Quoted(value) && f && (f->flags & kDCLFieldText))
            value = '"' + value + '"';
        // Mode 2 writes inequality as !=, so a <> b becomes a != b; other modes keep the operator
        // as stored.
        if (mode == 2 && op == "<>") op = "!=";
        QbbSetNodeTexts(tree.get(), node, nullptr, op.c_str(), value.c_str(), nullptr, 0);
    }
    if (QbbRenderText(tree.get(), mode == 2 ? 2 : 1, buffer, size)) return kDCLErrTextRoom;
    return 0;
}

// A zero newMatrix has several meanings: with found 0 the table is not used; with found 1 either
// no removal was asked for or no criteria are left.
uint32_t DQCriteriaWithoutTable(DCLContext* c, uint32_t matrix, uint32_t* newMatrix,
                                const DCLTableEntry* table, uint32_t* found, uint32_t remove)
{
    *found = 0;
    if (newMatrix) *newMatrix = 0;
    // Without a matrix there is no entry to test, so the table is looked up with a null entry and
    // nothing is removed.
    if (!matrix) {
        uint32_t rc = DCLTableInUse(c, table, nullptr, found);
        return rc ? DQAStatusCode(c, rc) : 0;
    }
    uint32_t rc = 0;
    Tree tree = LoadTree(c, matrix, &rc);
    if (rc) return rc;
    bool removed = false;
    for (QbbNode* node = QbbNextNode(tree.get(), nullptr); node;) {
        DQACritEntry e = EntryOf(node);
        DQACritEntry right = e;
        // The right operand is moved into the left fields of a second entry, so the same check can
        // be put to each side in turn.
        right.leftKind = e.rightKind, right.leftLength = e.rightLength, right.leftValue = e.rightValue;
        uint32_t uses = 0;
        if (DCLTableInUse(c, table, &e, &uses)) return DQAStatusCode(c, 1);
        if (!uses && DCLTableInUse(c, table, &right, &uses)) return DQAStatusCode(c, 1);
        if (!uses) {
            node = QbbNextNode(tree.get(), node);
            continue;
        }
        *found = 1;
        // When only asking, the first use settles the answer.
        if (!remove) break;
        // Its children take its place: the walk goes on from its first child or what follows.
        QbbNode* next = node->children.empty() ? QbbNextNode(tree.get(), node) : node->children[0];
        // The next node was chosen before this call because the node is gone after it.
        DQTreeFreeTexts(tree.get(), node, true);
        removed = true;
        node = next;
    }
    // Removals were made in the tree, so a caller that passes no newMatrix learns only whether the
    // table is used.
    if (!removed || !newMatrix) return 0;
    uint32_t rows = 0, columns = 0;
    if (QbbSize(tree.get(), &rows, &columns)) return kDCLErrFailed;
    // Nothing left: no criteria rather than an empty matrix.
    if (!rows || !columns) return 0;
    uint32_t tag = 0, inUse = 0, room = 0;
    // Only the tag is kept, to give the new matrix the same one; the other results are discarded.
    DQC_GetMatrixInfo(matrix, &tag, &inUse, &inUse, &room, &room);
    uint32_t made = 0;
    if (DQC_CreateMatrix(tag, &made, rows, columns)) return kDCLErrFailed;
    if (QbbToMatrix(tree.get(), made)) {
        // A matrix that could not be filled is deleted, and newMatrix stays zero.
        DQC_DeleteMatrix(&made);
        return kDCLErrFailed;
    }
    *newMatrix = made;
    return 0;
}
