// The criteria tree: a query's criteria entries as nodes (a node's children are joined to it by
// AND, siblings are alternatives joined by OR), loaded from a criteria matrix and filled back
// into one (a path from the root to a leaf is one column, a node's depth its row), walked,
// changed, measured and written as criteria text in its two forms.
#pragma once

#include "platform/win32/w32gdi.h"

#include <cstdint>
#include <string>
#include <vector>

// Results of the tree's operations.
enum : uint32_t {
    kQbbFailed = 0x1000,
    kQbbNoMemory = 0x1002,
    kQbbEndOfList = 0x2001,
    kQbbNoBlock = 0x3002,
};

// What a walk emits.
enum : uint32_t {
    kQbbWalkMatrix = 1,
    kQbbWalkText = 2,  // the SQL form
    kQbbWalkDisplay = 3,  // the criteria language's form
    kQbbWalkSize = 4,
};

struct QbbNode {
    QbbNode* parent = nullptr;
    std::vector<QbbNode*> children;
    std::vector<uint8_t> entry;  // the criteria entry's bytes (a DQACritEntry from a matrix)
    std::string field, op, value;
    std::string label;  // the three texts joined
    uint16_t row = 0;  // depth: the tree's children are row 1
    uint16_t column = 0;  // the matrix column of the last matrix walk
    // The look (a tree in a window): sizes made by the layout, the box's place in its parent's.
    int32_t childrenWidth = 0, childrenHeight = 0, labelWidth = 50, width = 0, height = 0;
    int32_t x = 0, y = 0;
    uint32_t display = 1;  // 1 shown, 3 or 4 hidden
    uint32_t highlight = 5;  // 5 normal, 6 highlighted
    const QbbNode* copiedFrom = nullptr;
};

class QbbTreeWindow;
struct DQACritEntry;

struct QbbTree {
    QbbNode root;
    QbbNode* selected = &root;
    uint32_t walkMode = 0;
    uint32_t deepestRow = 0;
    std::vector<QbbNode*> nodes;  // every node, in the order made
    uint16_t rows = 0, columnCounter = 0;  // results of a matrix or size walk
    uint32_t matrix = 0;  // attached during a matrix walk
    char* text = nullptr;  // output of a text walk
    uint32_t textSize = 0;
    // A tree in a window (QbbCreateWindow): its window, fonts, text height and interaction.
    QbbTreeWindow* window = nullptr;
    HFONT font = 0, boldFont = 0;
    int32_t textHeight = 0;
    uint32_t mode = 0;  // 3 idle, 4 dragging, 6 pressed on a node
    uint32_t defaultDragFlags = 0x11, dragFlags = 0x11;  // bit 0 move, bit 4 the node alone
    QbbNode* dropTarget = nullptr;
    int32_t lineStep[2] = {}, pageStep[2] = {};  // horizontal, vertical
    int32_t position[2] = {}, range[2] = {};
    int32_t shift[2] = {};  // how far the content is scrolled from where the layout placed it
    uint32_t pending = 0;  // timer work: bit 0 relayout, bit 1 auto-scroll, bit 2 scroll bars
    int32_t lastPoint[2] = {};  // the mouse's last place in the client area
    QbbNode* lastMoved = nullptr;  // the last node pressed or moved
    // Cursors 1020 to 1024, each loaded on its first use and destroyed with the window; the
    // cursors the node boxes and the tree's ground show under the mouse (0: the one set stays).
    HCURSOR cursors[5] = {};
    HCURSOR nodeCursor = 0, groundCursor = 0;
};

QbbTree* QbbCreate();  // a tree without a window; null when it cannot be made
void QbbDestroy(QbbTree* tree);
void QbbSetWalkMode(QbbTree* tree, uint32_t mode);

// A new node under the reference (placement 1) or under the reference's parent (placement 2):
// right after the selected node when that is a child of the same parent, else at the end.
QbbNode* QbbInsertNode(QbbTree* tree, QbbNode* reference, uint32_t placement, const char* field,
                       const char* op, const char* value, const void* entry, uint32_t entryLength);
// The node's texts replaced (a null or empty text keeps the old one, except the value) and its
// entry with them (null keeps it); the tree itself is never changed.
uint32_t QbbSetNodeTexts(QbbTree* tree, QbbNode* node, const char* field, const char* op, const char* value,
                         const void* entry, uint32_t entryLength);
// A node taken out, its children in its place under its parent; the parent, or the tree's first
// node, becomes the selected one. The tree itself cannot go.
uint32_t QbbDeleteNode(QbbTree* tree, QbbNode* node);
uint32_t QbbDeleteSelected(QbbTree* tree);
QbbNode* QbbSelected(const QbbTree* tree);  // the root for the tree itself
// The node's texts into the buffers given (each null or large enough for its text and the
// terminator) and up to entrySize bytes of its entry; kQbbFailed for the tree itself.
uint32_t QbbGetNodeTexts(const QbbTree* tree, const QbbNode* node, char* field, char* op, char* value,
                         void* entry, uint32_t entrySize);
// Depth first: the first node for a null cursor, else the one after it; null at the end.
QbbNode* QbbNextNode(QbbTree* tree, QbbNode* cursor);
uint32_t QbbNodeCount(const QbbTree* tree);
// The node moved or copied by the drag flags into the target before the given child (null: at the
// end); the node made or moved, null when refused (into its own subtree with the subtree, or
// moved before itself).
QbbNode* QbbMoveNode(QbbTree* tree, QbbNode* node, QbbNode* before, QbbNode* target);

// The rows and columns a matrix of the tree needs.
uint32_t QbbSize(QbbTree* tree, uint32_t* rows, uint32_t* columns);
// Form 1 the criteria language's form, any other the SQL form; the text that fitted is kept
// when the next piece does not (kQbbFailed).
uint32_t QbbRenderText(QbbTree* tree, uint32_t form, char* buffer, uint32_t size);
// Fills a matrix made with at least QbbSize's rows and columns and none in use.
uint32_t QbbToMatrix(QbbTree* tree, uint32_t matrix);
// A node for every criteria entry of the matrix, under the entry of the row above in its column
// or, when that is empty, the nearest to its left; no texts yet.
uint32_t QbbFromMatrix(QbbTree* tree, uint32_t matrix);

// The tree's attached matrix, read and changed through the tree (kQbbFailed when the matrix call
// fails); a cell of type 4 is set from a whole criteria entry.
uint32_t QbbAttachMatrix(QbbTree* tree, uint32_t matrix);
uint32_t QbbDetachMatrix(QbbTree* tree);
uint32_t QbbCreateMatrix(uint32_t tag, uint32_t* handle, uint32_t rows, uint32_t columns);
uint32_t QbbMatrixInfo(const QbbTree* tree, uint32_t* tag, uint32_t* rows, uint32_t* columns);
uint32_t QbbCellInfo(const QbbTree* tree, uint32_t row, uint32_t column, uint32_t* type, uint32_t* length);
uint32_t QbbGetCell(const QbbTree* tree, uint32_t row, uint32_t column, uint32_t size, uint32_t* type,
                    void* buffer, uint32_t* length);
uint32_t QbbSetCell(QbbTree* tree, uint32_t row, uint32_t column, uint32_t type, const void* data,
                    uint32_t length);
uint32_t QbbAddRow(QbbTree* tree);
uint32_t QbbAddColumn(QbbTree* tree);
// The node's entry read from the matrix at its row and column, into the entry's buffers.
uint32_t QbbNodeEntry(const QbbNode* node, uint32_t matrix, DQACritEntry* entry);
