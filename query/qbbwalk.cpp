// The criteria tree walked: its size, its criteria text in two forms, and its entries into and
// out of a criteria matrix.
#include "query/qbbtree.h"

#include "core/dbase/dqc/dqc.h"
#include "framework/kernel/tkresource.h"
#include "resources/querystringids.h"

#include <cstring>
#include <map>

namespace {

// One recursive walk serves three purposes, chosen by tree->walkMode: measuring the tree, writing
// its criteria as text, and filling a matrix. The public functions set the mode and the working
// fields in the tree, start Walk at the root and put the mode back, so walks on one tree must not
// overlap. Siblings are alternatives joined by OR, and a node is joined to its children by AND; in
// a matrix these become columns side by side and rows below each other. Reading a matrix does not
// use the walk but rebuilds parents from the cells' places.
enum Piece { kOpen, kClose, kAnd, kOr };

// The word of a piece in the walk's text form.
void AppendWord(QbbTree* tree, Piece piece, uint32_t* rc)
{
    static constexpr uint32_t kWords[2][4] = {
        {kDQTextTreeOpen, kDQTextTreeClose, kDQTextTreeAndSql, kDQTextTreeOrSql},
        {kDQTextTreeOpen, kDQTextTreeClose, kDQTextTreeAnd, kDQTextTreeOr},
    };
    uint16_t length = 0;
    const char* word = TKLoadString(kWords[tree->walkMode == kQbbWalkDisplay][piece], &length);
    size_t used = std::strlen(tree->text);
    size_t n = word ? std::strlen(word) : 0;
    // The terminator needs room too: with a size of 10 and 6 characters used, a word of 3 fits and
    // one of 4 fails. On failure the text so far stays intact.
    if (used + n + 1 > tree->textSize)
        *rc = kQbbFailed;
    else if (n)
        std::memcpy(tree->text + used, word, n + 1);
    if (word) TKResourceRelease(word);
}

void AppendLabel(QbbTree* tree, const QbbNode* node, uint32_t* rc)
{
    size_t used = std::strlen(tree->text);
    if (used + node->label.size() + 1 > tree->textSize)
        *rc = kQbbFailed;
    else
        std::memcpy(tree->text + used, node->label.c_str(), node->label.size() + 1);
}

bool IsText(const QbbTree* tree)
{
    return tree->walkMode == kQbbWalkText || tree->walkMode == kQbbWalkDisplay;
}

// The matrix's rows and columns in use grown to the place.
uint32_t Grow(uint32_t matrix, uint32_t row, uint32_t column)
{
    uint32_t tag = 0, rows = 0, columns = 0, rowRoom = 0, columnRoom = 0;
    if (DQC_GetMatrixInfo(matrix, &tag, &rows, &columns, &rowRoom, &columnRoom)) return kQbbFailed;
    for (; rows < row; ++rows)
        if (DQC_AddRow(matrix, 0)) return kQbbFailed;
    for (; columns < column; ++columns)
        if (DQC_AddColumn(matrix, 0)) return kQbbFailed;
    return 0;
}

uint32_t OwnEntry(QbbTree* tree, QbbNode* node)
{
    uint32_t rc = 0;
    if (IsText(tree)) {
        AppendWord(tree, kOpen, &rc);
        if (!rc) AppendLabel(tree, node, &rc);
        if (!rc) AppendWord(tree, kClose, &rc);
        return rc;
    }
    // A node takes the current column and a leaf then moves the counter on, so a parent shares its
    // first child's column. Starting at 1, A with children B and C gives A and B column 1, C
    // column 2, and leaves the counter at 3.
    node->column = tree->columnCounter;
    if (node->row > tree->rows) tree->rows = node->row;
    if (node->children.empty()) ++tree->columnCounter;
    // An entry of another size is passed over without an error, and its cell is not written.
    if (tree->walkMode != kQbbWalkMatrix || node->entry.size() != sizeof(DQACritEntry)) return 0;
    DQACritEntry e;
    std::memcpy(&e, node->entry.data(), sizeof e);
    // A stored text's length counts its terminator: measured again.
    if (e.leftKind == kDQATextOperand) e.leftLength = 0;
    if (e.rightKind == kDQATextOperand) e.rightLength = 0;
    if (Grow(tree->matrix, node->row, node->column)) return kQbbFailed;
    return DQC_SetDQACell(tree->matrix, node->row, node->column, &e) ? uint32_t(kQbbFailed) : 0u;
}

uint32_t Emit(QbbTree* tree, Piece piece)
{
    uint32_t rc = 0;
    if (IsText(tree)) AppendWord(tree, piece, &rc);
    return rc;
}

// Writing open and close as brackets, A with children B and C gives ((A) AND ((B) OR (C))), and
// with B alone ((A) AND (B)). The root has no entry of its own, so it adds at most the brackets
// around several children.
uint32_t Walk(QbbTree* tree, QbbNode* node)
{
    bool isTree = node == &tree->root;
    if (node->children.empty()) return isTree ? 0 : OwnEntry(tree, node);
    uint32_t rc = 0;
    auto step = [&](uint32_t r) {
        // Keeps the first real error and stops the walk; kQbbEndOfList does not count as one.
        if (!rc && r && r != kQbbEndOfList) rc = r;
        return rc == 0;
    };
    bool many = node->children.size() > 1;
    if (!isTree && !(step(Emit(tree, kOpen)) && step(OwnEntry(tree, node)) && step(Emit(tree, kAnd))))
        return rc;
    if (many && !step(Emit(tree, kOpen))) return rc;
    for (size_t i = 0; i < node->children.size(); ++i) {
        if (i && !step(Emit(tree, kOr))) return rc;
        if (!step(Walk(tree, node->children[i]))) return rc;
    }
    if (many && !step(Emit(tree, kClose))) return rc;
    if (!isTree) step(Emit(tree, kClose));
    return rc;
}

}  // namespace

uint32_t QbbSize(QbbTree* tree, uint32_t* rows, uint32_t* columns)
{
    if (!tree) return kQbbNoBlock;
    uint32_t mode = tree->walkMode;
    tree->walkMode = kQbbWalkSize;
    // Counting from 0 makes the final counter the number of leaves, which is the number of
    // columns. The walk also overwrites the nodes' column fields with these places from 0.
    tree->rows = 0, tree->columnCounter = 0;
    uint32_t rc = Walk(tree, &tree->root);
    tree->walkMode = mode;
    *rows = tree->rows, *columns = tree->columnCounter;
    return rc;
}

uint32_t QbbRenderText(QbbTree* tree, uint32_t form, char* buffer, uint32_t size)
{
    if (!tree) return kQbbNoBlock;
    if (!buffer || size < 1) return kQbbFailed;
    uint32_t mode = tree->walkMode;
    tree->walkMode = form == 1 ? kQbbWalkDisplay : kQbbWalkText;
    tree->text = buffer, tree->textSize = size;
    // The append functions find the end by strlen, so the buffer must start as an empty string.
    buffer[0] = 0;
    uint32_t rc = Walk(tree, &tree->root);
    tree->text = nullptr, tree->textSize = 0;
    tree->walkMode = mode;
    return rc;
}

uint32_t QbbToMatrix(QbbTree* tree, uint32_t matrix)
{
    if (!tree) return kQbbNoBlock;
    // A matrix already set means a transfer is under way on this tree, so a second one is refused.
    if (tree->matrix) return kQbbFailed;
    if (tree->root.children.empty()) return 0;
    uint32_t mode = tree->walkMode;
    tree->matrix = matrix;
    // Matrix cells are numbered from 1, unlike the count in QbbSize.
    tree->rows = 1, tree->columnCounter = 1;
    tree->walkMode = kQbbWalkMatrix;
    uint32_t rc = Grow(matrix, 1, 1);
    if (!rc) rc = Walk(tree, &tree->root);
    tree->matrix = 0;
    tree->walkMode = mode;
    return rc;
}

// Adds the matrix's cells to the tree without clearing it first. After an error the nodes already
// inserted stay.
uint32_t QbbFromMatrix(QbbTree* tree, uint32_t matrix)
{
    if (!tree) return kQbbNoBlock;
    uint32_t tag = 0, rows = 0, columns = 0, rowRoom = 0, columnRoom = 0;
    if (DQC_GetMatrixInfo(matrix, &tag, &rows, &columns, &rowRoom, &columnRoom)) return kQbbFailed;
    tree->matrix = matrix;
    std::map<uint32_t, QbbNode*> placed;  // by column << 16 | row
    uint32_t rc = 0;
    // Columns go left to right and rows downward, so a cell's parent, which lies above it in the
    // same column or further left, is placed before it.
    for (uint32_t c = 1; c <= columns && !rc; ++c) {
        for (uint32_t r = 1; r <= rows && !rc; ++r) {
            uint32_t type = 0, length = 0;
            if (DQC_GetCellInfo(matrix, r, c, &type, &length)) rc = kQbbFailed;
            if (rc || length == 0) continue;
            std::vector<uint8_t> bytes(length);
            if (DQC_GetCell(matrix, r, c, length, &type, bytes.data(), &length)) {
                rc = kQbbFailed;
                continue;
            }
            QbbNode* parent = &tree->root;
            // Looks in the row above, from the cell's own column to the left, for the nearest
            // node. With A in row 1, column 1, a cell in row 2, column 2 finds nothing above it
            // and then takes A. Cells in row 1, or with no such node, go under the root.
            for (uint32_t left = c; r > 1 && left >= 1 && parent == &tree->root; --left) {
                auto found = placed.find(left << 16 | (r - 1));
                if (found != placed.end()) parent = found->second;
            }
            QbbNode* node = QbbInsertNode(tree, parent, 1, nullptr, nullptr, nullptr, bytes.data(), length);
            if (!node) {
                rc = kQbbNoMemory;
                continue;
            }
            node->row = uint16_t(r), node->column = uint16_t(c);
            placed[c << 16 | r] = node;
        }
    }
    tree->matrix = 0;
    return rc;
}
