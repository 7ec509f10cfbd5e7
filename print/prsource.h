// What a document's print settings print (the print source): the document's selection, the
// sheet of the selection, the whole document or the print selection, as PrintWhat says.
#pragma once

#include <cstdint>
#include <string>

class PRcSetObj;
class TKcSafeObj;
class VRDcCNVardle;
struct CEDocument;

// The document container of the settings, or null (the print manager's default settings).
VRDcCNVardle* PRSettingsContainer(PRcSetObj* settings);
// The open file of the settings' document, or null (the print manager's default settings).
CEDocument* PRSettingsDocument(PRcSetObj* settings);
// The application's active view when it is an object of the settings' document; null for the
// default settings.
TKcSafeObj* PRDocSelection(PRcSetObj* settings);
// The used cells of the selection's first sheet (the first sheet without a worksheet range), as
// a new worksheet range of the document.
TKcSafeObj* PRSheetOfSelection(PRcSetObj* settings);
// The used cells of every sheet of the document, as one new worksheet range over its sheets.
TKcSafeObj* PRDocWholeArea(PRcSetObj* settings);

// What a print of the current selection prints: the print selection (256) for an object that is
// not a single cell, or the selection's sheet (257) for a single cell without a print range.
struct PRPrintWhatAnswer {
    uint16_t kind;
    TKcSafeObj* object;
};
PRPrintWhatAnswer PRResolvePrintWhat(PRcSetObj* settings);
// A range of the active document over the 12-byte extent stored in the preference value, or
// null when the value is absent, of another size, or there is no active document.
TKcSafeObj* PRRangeFromStored(uint16_t record);
// Header and footer texts that begin with a backslash take their text from the range they name.
// A lone backslash names the selection: a range of the settings' document over its cells, whose
// reference is appended to text; "A:A1" is appended and null answered when the selection is no
// worksheet range.
TKcSafeObj* PRAppendSourceRef(PRcSetObj* settings, std::string* text);
// The range of the settings' document that a reference text names, or null (also for the
// default settings).
TKcSafeObj* PRParseHeaderRef(PRcSetObj* settings, const char* reference);
// The range becomes the reference of the text of that index (null empties it).
void PRAttachHeaderRef(PRcSetObj* settings, TKcSafeObj* range, int index, uint16_t undoMode);
// The source for the current PrintWhat.
void PRSettingsResolve(PRcSetObj* settings, uint16_t undoMode);
// The source the settings resolved last, or null.
TKcSafeObj* PRGetSource(PRcSetObj* settings);
