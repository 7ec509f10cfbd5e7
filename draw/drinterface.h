// The drawing interface's operations as the application's other libraries call them: the
// insertions of lines and box-shaped objects from an argument vector (its rectangle or two
// points as four integers, the new object's proxy written into the record after them),
// selecting the objects inside a rectangle, the text styles of text blocks and labels, and the
// model's own operations that they share: clamping and checking points, adding an object, and
// attaching the objects to the model's views.
#pragma once

#include "platform/gfx/gfxtypes.h"

#include <cstdint>

class DRcDrawMViewDSet;
class DRcDrawObject;
struct TKValue;

// #1924, #1779, #1808: a line without, with one and with two arrowheads between the points;
// a point outside the model's extent raises 0x803FC12E.
DRcDrawObject* DRInsertLine(DRcDrawMViewDSet* model, TKValue* args);
DRcDrawObject* DRInsertArrow(DRcDrawMViewDSet* model, TKValue* args);
DRcDrawObject* DRInsertDoubleArrow(DRcDrawMViewDSet* model, TKValue* args);
// #1968, #1979, #1778, #1814: a box-shaped object at the rectangle, clamped into the extent.
DRcDrawObject* DRInsertRectangle(DRcDrawMViewDSet* model, TKValue* args);
DRcDrawObject* DRInsertRoundRect(DRcDrawMViewDSet* model, TKValue* args);
DRcDrawObject* DRInsertArc(DRcDrawMViewDSet* model, TKValue* args);
DRcDrawObject* DRInsertEllipse(DRcDrawMViewDSet* model, TKValue* args);
// #2026, #1923: a text block or a button, a small rectangle taking the kind's default size.
DRcDrawObject* DRInsertTextBlock(DRcDrawMViewDSet* model, TKValue* args);
DRcDrawObject* DRInsertButton(DRcDrawMViewDSet* model, TKValue* args);

// #1931: the top-level objects whose transformed bounds lie wholly inside the rectangle of the
// vector's two points, and that may be selected alone, become the selection.
void DRSelectInRect(DRcDrawMViewDSet* model, const TKValue* args);
// #2417: every text block among the top collection's own members takes the text style.
void DRForEachTextBlock(DRcDrawMViewDSet* model, uint16_t style);
// #2010: the text style of a text block or button, or of a framed object's label; nothing for
// another object.
void SetTextStyle(DRcDrawObject* object, uint16_t style);
// #1880: the text of a text block or button, or a framed object's label; null for none.
const char* GetLabel(DRcDrawObject* object);

// #1787: the point clamped into the model's extent.
WGLPOINT DRModelClampPoint(DRcDrawMViewDSet* model, WGLPOINT point);
// Whether the point lies in the model's extent; a point outside is reported (0x803FC12E).
bool DRCheckPointInExtent(DRcDrawMViewDSet* model, WGLPOINT point);
// #1772: added to the top collection (kept first with its kind), named and repainted.
void DRModelAddObject(DRcDrawMViewDSet* model, DRcDrawObject* object, uint16_t zone);
// #2372: every object of the model, members of groups too, in every view that shows the model.
void DRReattachAllViews(DRcDrawMViewDSet* model);
