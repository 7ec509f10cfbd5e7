// The criteria tree in a window: a control with a native window of its own that lays its nodes
// out as boxes (a node's children in one row below its label, OR labels in the gaps, an AND
// label over its group), paints them through its native device, follows the selected node with
// its scroll bars, and lets the user press, drag and drop nodes to move or copy them; the zoom
// animation shows a press and a drop when the profile asks for it. Its owner hears it through
// notices of value kQbbNotice, the class bit the code and the data the node or the tree.
#pragma once

#include "framework/windows/tkwcontrol.h"
#include "query/qbbtree.h"

#include <cstdint>

inline constexpr uint16_t kQbbNotice = 1035;
// Notice codes.
enum : uint32_t {
    kQbbNodePressed = 11,
    kQbbNodeDestroyed = 12,
    kQbbNodeDoubleClicked = 13,
    kQbbNodeCreated = 14,
    kQbbTreePressed = 15,
    kQbbTreeDestroyed = 16,
    kQbbTreeCreated = 17,
    kQbbNodeCopied = 18,
};
// The tree's scroll notices (WM_COMMAND ids to the owner's native window).
enum : uint32_t { kQbbScrolledAcross = 2501, kQbbScrolledDown = 2502 };

class QbbTreeWindow : public TKcControlWindow {
public:
    QbbTreeWindow(TKcWindow* parent, int32_t x, int32_t y, int32_t width, int32_t height, QbbTree* tree);
    ~QbbTreeWindow() override;
    uint32_t OnPaint(TKEventRecord* event) override;
    uint32_t OnMouseDown(TKEventRecord* event) override;
    uint32_t OnMouseUp(TKEventRecord* event) override;
    uint32_t OnMouseMove(TKEventRecord* event) override;
    uint32_t OnDoubleClick(TKEventRecord* event) override;
    LRESULT WindowProc(TKMessageRecord* record) override;  // timers and scroll bars

    QbbTree* tree;
};

// A tree in a window inside the parent (null: the focus window) at the rectangle, with the
// fonts given (they become the tree's; 0: made by the tree); null when the rectangle is empty
// or there is no parent.
QbbTree* QbbCreateWindow(TKcWindow* parent, HFONT font, HFONT boldFont, const RECT* rect);
// The window of a tree closed (its fonts deleted, its use of the connector bitmaps given back);
// QbbDestroy calls it.
void QbbCloseWindow(QbbTree* tree);

void QbbSelect(QbbTree* tree, QbbNode* node, bool redraw);  // the root for the tree itself
// 1 show, 2 show and lay out again, 3 and 4 hide, 5 and 6 the highlight; answers the previous
// display state (the highlight for 5 and 6).
uint32_t QbbSetDisplay(QbbTree* tree, uint32_t kind);
uint32_t QbbGetDisplay(const QbbTree* tree, uint32_t which);  // 1 the highlight, 2 the display
// A change of the tree's nodes: laid out again at once, or (deferred) by the relayout timer.
void QbbTreeChanged(QbbTree* tree, bool deferred);
// A node made, made as a copy, or about to go: the owner hears it.
void QbbNodeMade(QbbTree* tree, QbbNode* node, bool copied);
void QbbNodeGoing(QbbTree* tree, QbbNode* node);

// The look, measured in the tree's bold font.
int32_t QbbNodeHeight(const QbbTree* tree, uint32_t row);
void QbbLayout(QbbTree* tree, bool deferScrollBars);
void QbbUpdateScrollBars(QbbTree* tree);
// The connector labels of the process: {AND width, AND height, OR width, OR height}.
const int32_t* QbbConnectorSizes();
// The live uses of the shared connector bitmaps (one per tree in a window).
uint32_t QbbConnectorUses();
// The node box under a point of the tree's client area (the root for none).
QbbNode* QbbNodeAt(QbbTree* tree, int32_t x, int32_t y);
// A node's box in the tree's client area.
RECT QbbNodeRect(const QbbTree* tree, const QbbNode* node);

// The zoom animation: on when the profile's "QbbAnimation" is a number other than 0, read at
// the first tree of the process.
bool QbbZoomOn();
void QbbZoom(const RECT& from, const RECT& to);  // screen coordinates
