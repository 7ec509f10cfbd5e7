// The worksheet view's outline bars: shown and hidden with the current sheet's outline
// options, and resized when the outline's highest level changes.
#pragma once

class SHWorksheetViewBase;
struct SHOutlineSizeMessage;

// The row bar (id 10) and the column bar (id 11) shown while the current sheet's options ask
// for them and the view keeps no options of its own, removed otherwise, and placed at the size
// of the levels; the symbols loaded.
void SHViewLayoutOutlineBars(SHWorksheetViewBase* view);
// kSHMsgColumnOutlineSize (columns) and kSHMsgRowOutlineSize: the bar of the direction takes
// the size of the levels (the headings and cells laid out again beside it) and invalidates the
// record's frame.
void SHViewOutlineSizeChanged(SHWorksheetViewBase* view, bool columns, const SHOutlineSizeMessage* m);
