// The criteria tree's look measured: the connector labels of the process, label widths, node
// heights, the layout of every box, and the scroll bars that keep the selected node in view.
#include "framework/kernel/tkresource.h"
#include "platform/win32/w32gdi.h"
#include "platform/win32/w32scrollbar.h"
#include "platform/win32/w32text.h"
#include "platform/win32/w32timer.h"
#include "platform/win32/w32window.h"
#include "query/qbbview.h"
#include "resources/querystringids.h"

#include <algorithm>
#include <string>

namespace {

// Made once per process, for the first tree: {AND width, AND height, OR width, OR height}.
int32_t gConnectors[4] = {};
bool gConnectorsMade = false;

// Width and height of a text in the tree's bold font; false without a window.
bool Extent(const QbbTree* tree, const std::string& text, int32_t* width, int32_t* height, int32_t* average)
{
    if (!tree->window || !tree->window->nativeWindow || !tree->boldFont) return false;
    HDC dc = GetDC(tree->window->nativeWindow);
    if (!dc) return false;
    HGDIOBJ old = SelectObject(dc, tree->boldFont);
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), INT(text.size()), &size);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(tree->window->nativeWindow, dc);
    *width = size.cx, *height = size.cy, *average = metrics.tmAveCharWidth;
    return true;
}

void LabelWidth(const QbbTree* tree, QbbNode* node)
{
    int32_t width = 0, height = 0, a = 0;
    if (!Extent(tree, node->label, &width, &height, &a)) return;
    node->labelWidth = std::max(50, node->label.empty() ? a : a + width + a);
}

void Rows(QbbTree* tree, QbbNode* node)
{
    for (QbbNode* child : node->children) {
        child->row = uint16_t(node->row + 1);
        tree->deepestRow = std::max<uint32_t>(tree->deepestRow, child->row);
        Rows(tree, child);
    }
}

void Sizes(QbbTree* tree, QbbNode* node)
{
    bool isTree = node == &tree->root;
    if (!isTree) LabelWidth(tree, node);
    node->childrenWidth = 0, node->childrenHeight = 0;
    for (QbbNode* child : node->children) {
        Sizes(tree, child);
        node->childrenWidth += child->width;
        node->childrenHeight = child->height;
    }
    if (int32_t e = int32_t(node->children.size()))
        node->childrenWidth = 5 * e + (e - 1) * gConnectors[2] +
                              std::max(isTree ? 0 : node->labelWidth, node->childrenWidth) + 17;
    node->width = node->children.empty() ? node->labelWidth : std::max(node->childrenWidth, node->labelWidth);
    if (!isTree) node->height = QbbNodeHeight(tree, node->row);
}

void Places(QbbTree* tree, QbbNode* node)
{
    int32_t x = 6, y = node == &tree->root ? 5 : tree->textHeight + gConnectors[1];
    for (QbbNode* child : node->children) {
        Places(tree, child);
        x += 5;
        child->x = x, child->y = y;
        x += child->width + gConnectors[2];
    }
}

// One direction of the scroll bars (0 across, 1 down): visible extent, selected box, label
// extent, total.
void Direction(QbbTree* tree, int d, int32_t visible, int32_t nearEdge, int32_t extent, int32_t label,
               int32_t total, int32_t* amount)
{
    *amount = 0;
    if (visible >= total || visible / 10 == 0) {
        tree->position[d] = 0, tree->range[d] = 0;
        return;
    }
    tree->lineStep[d] = visible / 10, tree->pageStep[d] = visible;
    int32_t o = 0;
    if (!(nearEdge > 0 && nearEdge + extent < visible)) {
        int32_t c = nearEdge + (extent + 1) / 2;
        o = visible >= label ? c - (visible + 1) / 2 : c - (label + 1) / 2 - 5;
    }
    tree->position[d] = o;
    *amount = -o;
    tree->range[d] = visible + o < total ? total - visible : std::abs(o);
}

}  // namespace

const int32_t* QbbConnectorSizes() { return gConnectors; }

// The connector words and their label sizes, once per process.
void QbbPrepareConnectors(QbbTree* tree)
{
    if (gConnectorsMade) return;
    auto measure = [&](uint32_t id, int32_t* width, int32_t* height, int32_t extra) {
        uint16_t length = 0;
        const char* word = TKLoadString(id, &length);
        int32_t w = 0, h = 0, a = 0;
        bool measured = Extent(tree, word ? word : "", &w, &h, &a);
        if (word) TKResourceRelease(word);
        *width = w + 2, *height = h + extra;
        return measured;
    };
    gConnectorsMade = measure(kDQTextTreeOrLabel, &gConnectors[2], &gConnectors[3], 0) &&
                      measure(kDQTextTreeAndLabel, &gConnectors[0], &gConnectors[1], 3);
}

int32_t QbbNodeHeight(const QbbTree* tree, uint32_t row)
{
    int32_t h = tree->textHeight;
    return h + 5 + (int32_t(tree->deepestRow) - int32_t(row)) * (h + gConnectors[1] + 10);
}

void QbbLayout(QbbTree* tree, bool deferScrollBars)
{
    if (!tree || !tree->window || tree->root.display == 4) return;
    tree->deepestRow = 0;
    Rows(tree, &tree->root);
    Sizes(tree, &tree->root);
    Places(tree, &tree->root);
    tree->shift[0] = tree->shift[1] = 0;
    HWND hwnd = tree->window->nativeWindow;
    if (!deferScrollBars) {
        QbbUpdateScrollBars(tree);
        return;
    }
    if (tree->pending & 4) return;
    tree->pending |= 4;
    if (!SetTimer(hwnd, 3, 75, nullptr)) {
        tree->pending &= ~4u;
        tree->window->InvalidateRect(nullptr, 0);
        QbbUpdateScrollBars(tree);
    }
}

void QbbUpdateScrollBars(QbbTree* tree)
{
    if (!tree || !tree->window) return;
    QbbTreeWindow* w = tree->window;
    RECT box = QbbNodeRect(tree, tree->selected);
    int32_t label[2] = {tree->selected->labelWidth, tree->selected->height};
    int32_t total[2] = {tree->root.childrenWidth + 10, QbbNodeHeight(tree, 0)};
    int32_t visible[2] = {w->width, w->height};
    int32_t amount[2] = {};
    for (int d = 0; d < 2; ++d)
        Direction(tree, d, visible[d], d ? box.top : box.left,
                  d ? box.bottom - box.top : box.right - box.left, label[d], total[d], &amount[d]);
    tree->shift[0] += amount[0], tree->shift[1] += amount[1];
    for (int d = 0; d < 2; ++d) {
        SetScrollRange(w->nativeWindow, d ? SB_VERT : SB_HORZ, 0, tree->range[d], FALSE);
        SetScrollPos(w->nativeWindow, d ? SB_VERT : SB_HORZ, tree->position[d], TRUE);
    }
    w->InvalidateRect(nullptr, 0);
}

RECT QbbNodeRect(const QbbTree* tree, const QbbNode* node)
{
    int32_t x = tree->shift[0], y = tree->shift[1];
    for (const QbbNode* n = node; n && n != &tree->root; n = n->parent) x += n->x, y += n->y;
    if (node == &tree->root)
        return {0, 0, tree->window ? tree->window->width : 0, tree->window ? tree->window->height : 0};
    return {x, y, x + node->width, y + node->height};
}

QbbNode* QbbNodeAt(QbbTree* tree, int32_t x, int32_t y)
{
    QbbNode* at = &tree->root;
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (QbbNode* child : at->children) {
            RECT r = QbbNodeRect(tree, child);
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
                at = child, deeper = true;
                break;
            }
        }
    }
    return at;
}
