// The criteria tree painted through its native device: the tree's background, every node's
// box (its face, its group area with the AND label, its border and its label) and the OR labels
// between siblings; the connector bitmaps are shared by the trees of the process and counted.
#include "framework/kernel/tkresource.h"
#include "platform/win32/w32gdi.h"
#include "platform/win32/w32metrics.h"
#include "platform/win32/w32module.h"
#include "platform/win32/w32region.h"
#include "platform/win32/w32text.h"
#include "query/qbbview.h"
#include "resources/querystringids.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kAndBitmap = 1010, kOrBitmap = 1012;

bool Intersect(RECT* out, const RECT& a, const RECT& b)
{
    *out = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
    return out->left < out->right && out->top < out->bottom;
}

// The connector bitmaps: loaded on first use, deleted with the last tree that uses them.
struct Connectors {
    HBITMAP andBitmap = 0, orBitmap = 0;
    uint32_t uses = 0;
} gShared;

HBITMAP Bitmap(bool isAnd)
{
    HBITMAP& cell = isAnd ? gShared.andBitmap : gShared.orBitmap;
    if (!cell) {
        auto module = HINSTANCE(uintptr_t(TKGetToolResModule(kDQToolId)));
        cell = LoadBitmapA(module, MAKEINTRESOURCEA(isAnd ? kAndBitmap : kOrBitmap));
    }
    return cell;
}

// The bitmap drawn with white as its transparent colour, stretched to the box when it is more
// than 2 pixels smaller; answers the box the word goes in.
SIZE DrawTransparent(HDC dc, HBITMAP bitmap, bool isAnd, SIZE box, int32_t x, int32_t y, int32_t wordLength)
{
    BITMAP info{};
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return box;
    int32_t bw = info.bmWidth, bh = info.bmHeight;
    HDC source = CreateCompatibleDC(dc), inverse = CreateCompatibleDC(dc), mask = CreateCompatibleDC(dc);
    HDC work = CreateCompatibleDC(dc), save = CreateCompatibleDC(dc);
    HBITMAP inverseBits = CreateBitmap(bw, bh, 1, 1, nullptr), maskBits = CreateBitmap(bw, bh, 1, 1, nullptr);
    HBITMAP workBits = CreateCompatibleBitmap(dc, bw, bh), saveBits = CreateCompatibleBitmap(dc, bw, bh);
    HGDIOBJ olds[5] = {SelectObject(source, bitmap), SelectObject(inverse, inverseBits),
                       SelectObject(mask, maskBits), SelectObject(work, workBits),
                       SelectObject(save, saveBits)};
    SetMapMode(source, GetMapMode(dc));
    BitBlt(save, 0, 0, bw, bh, source, 0, 0, SRCCOPY);
    COLORREF background = SetBkColor(source, RGB(255, 255, 255));
    BitBlt(mask, 0, 0, bw, bh, source, 0, 0, SRCCOPY);
    SetBkColor(source, background);
    BitBlt(inverse, 0, 0, bw, bh, mask, 0, 0, NOTSRCCOPY);
    BitBlt(work, 0, 0, bw, bh, dc, x, y, SRCCOPY);
    BitBlt(work, 0, 0, bw, bh, mask, 0, 0, SRCAND);
    BitBlt(source, 0, 0, bw, bh, inverse, 0, 0, SRCAND);
    BitBlt(work, 0, 0, bw, bh, source, 0, 0, SRCPAINT);
    if (bw < box.cx - 2 || bh < box.cy - 2) {
        if (!isAnd && wordLength == 2) box.cx -= 1, box.cy += 3;
        StretchBlt(dc, x, y, box.cx, box.cy, work, 0, 0, bw, bh, SRCCOPY);
    } else {
        BitBlt(dc, x, y, bw, bh, work, 0, 0, SRCCOPY);
    }
    BitBlt(source, 0, 0, bw, bh, save, 0, 0, SRCCOPY);
    HDC contexts[5] = {source, inverse, mask, work, save};
    for (int i = 0; i < 5; ++i) SelectObject(contexts[i], olds[i]);
    for (HDC c : contexts) DeleteDC(c);
    for (HBITMAP b : {inverseBits, maskBits, workBits, saveBits}) DeleteObject(b);
    return box;
}

void DrawConnector(const QbbTree* tree, HDC dc, int32_t x, int32_t y, bool isAnd)
{
    const int32_t* sizes = QbbConnectorSizes();
    SIZE box{isAnd ? sizes[0] : sizes[2], isAnd ? sizes[1] : sizes[3]};
    uint16_t length = 0;
    const char* word = TKLoadString(isAnd ? kDQTextTreeAndLabel : kDQTextTreeOrLabel, &length);
    int32_t n = word ? int32_t(std::strlen(word)) : 0;
    box = DrawTransparent(dc, Bitmap(isAnd), isAnd, box, x, y, n);
    if (word) {
        RECT r{x + 2, isAnd ? y : y - 2, x + box.cx, y + box.cy};
        HGDIOBJ old = SelectObject(dc, tree->font);
        SetBkMode(dc, TRANSPARENT);
        DrawTextA(dc, word, n, &r, DT_LEFT | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
        SelectObject(dc, old);
        TKResourceRelease(word);
    }
}

// The OR labels between the children of a node, its box at (ox, oy).
void OrLabels(const QbbTree* tree, HDC dc, const QbbNode* node, int32_t ox, int32_t oy)
{
    for (size_t i = 0; i + 1 < node->children.size(); ++i) {
        const QbbNode* child = node->children[i];
        DrawConnector(tree, dc, ox + child->x + child->width, oy + child->y + 1, false);
    }
}

// A face brush: solid, or the white backward hatch on light grey when highlighted.
HBRUSH Face(HDC dc, uint32_t highlight, COLORREF solid)
{
    if (highlight != 6) return CreateSolidBrush(solid);
    SetBkColor(dc, RGB(192, 192, 192));
    SetBkMode(dc, OPAQUE);
    return CreateHatchBrush(HS_BDIAGONAL, RGB(255, 255, 255));
}

void Border(HDC dc, const RECT& box, uint32_t highlight)
{
    auto brush = HBRUSH(GetStockObject(highlight == 6 ? WHITE_BRUSH : DKGRAY_BRUSH));
    int32_t W = box.right - box.left, H = box.bottom - box.top;
    const RECT strips[] = {{0, 0, 1, H},         {1, 0, 2, H - 1},     {1, H - 1, W, H},
                           {2, H - 2, W, H - 1}, {W - 1, 1, W, H - 2}, {W - 2, 2, W - 1, H - 2},
                           {1, 0, W, 1},         {1, 0, W - 1, 2}};
    for (RECT r : strips) {
        RECT at{r.left + box.left, r.top + box.top, r.right + box.left, r.bottom + box.top};
        FillRect(dc, &at, brush);
    }
}

void Label(const QbbTree* tree, HDC dc, const QbbNode* node, const RECT& box)
{
    if (node->label.empty()) return;
    RECT r{box.left, box.top + 1, box.right, box.bottom - 3};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    HGDIOBJ old = SelectObject(dc, node == tree->selected ? tree->boldFont : tree->font);
    DrawTextA(dc, node->label.c_str(), INT(node->label.size()), &r,
              DT_CENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
    SelectObject(dc, old);
}

// A node's box, then its children's, each clipped to the boxes it lies in.
void PaintNode(const QbbTree* tree, HDC dc, const QbbNode* node, RECT clip)
{
    RECT box = QbbNodeRect(tree, node);
    RECT inside{};
    if (node->display == 3 || !Intersect(&inside, box, clip)) return;
    int saved = SaveDC(dc);
    IntersectClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
    HBRUSH face = Face(dc, node->highlight, GetSysColor(COLOR_BTNFACE));
    HGDIOBJ oldBrush = SelectObject(dc, face), oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, box.left, box.top, box.right, box.bottom);
    SelectObject(dc, oldBrush), SelectObject(dc, oldPen);
    DeleteObject(face);
    int32_t h = tree->textHeight;
    if (!node->children.empty()) {
        RECT group{box.left + 6, box.top + h + 1, box.right - 6, box.bottom - 5};
        FillRect(dc, &group, GetSysColorBrush(COLOR_BTNSHADOW));
        DrawConnector(tree, dc, box.left + 9, box.top + h + 1, true);
        OrLabels(tree, dc, node, box.left, box.top);
    }
    Border(dc, box, node->highlight);
    Label(tree, dc, node, box);
    RestoreDC(dc, saved);
    for (const QbbNode* child : node->children) PaintNode(tree, dc, child, inside);
}

}  // namespace

void QbbTakeConnectors() { ++gShared.uses; }

void QbbGiveConnectors()
{
    if (gShared.uses && --gShared.uses) return;
    for (HBITMAP* cell : {&gShared.andBitmap, &gShared.orBitmap}) {
        if (*cell) DeleteObject(*cell);
        *cell = 0;
    }
}

uint32_t QbbConnectorUses() { return gShared.uses; }

void QbbPaint(QbbTree* tree, HDC dc)
{
    if (tree->root.display == 3) return;
    QbbTreeWindow* w = tree->window;
    RECT all{0, 0, w->width, w->height};
    HBRUSH face = Face(dc, tree->root.highlight, RGB(192, 192, 192));
    FillRect(dc, &all, face);
    DeleteObject(face);
    OrLabels(tree, dc, &tree->root, tree->shift[0], tree->shift[1]);
    for (const QbbNode* child : tree->root.children) PaintNode(tree, dc, child, all);
}

void QbbPaintDropTarget(QbbTree* tree, QbbNode* node, bool on)
{
    if (tree->mode != 4 || !node || node == &tree->root) return;
    HDC dc = GetDC(tree->window->nativeWindow);
    if (!dc) return;
    RECT at = QbbNodeRect(tree, node);
    Border(dc, at, on ? 6 : 5);
    ReleaseDC(tree->window->nativeWindow, dc);
}
