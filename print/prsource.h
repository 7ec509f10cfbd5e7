// What a document's print settings print (the print source): the document's selection, the
// sheet of the selection, the whole document or the print selection, as PrintWhat says.
#pragma once

#include <cstdint>
#include <string>

class PRcSetObj;
class TKcObject;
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
// The source for the current PrintWhat, and the print area of it.
void PRSettingsResolve(PRcSetObj* settings, uint16_t undoMode);
// What is printed: the print area when the source has one, else the source; null before the
// settings are resolved.
TKcSafeObj* PRGetSource(PRcSetObj* settings);
// The object becomes the source.
void PRSetSource(PRcSetObj* settings, TKcSafeObj* object, uint16_t undoMode);
// The first object up the owner chain from the object that can be printed, or null.
TKcSafeObj* PRFindPrintSource(PRcSetObj* settings, TKcObject* object);
// The print selection and the print range from an object: a worksheet range or a collection
// of ranges as copies in the settings' document (both cells), another object as the print
// selection only; without an object (or for the default settings) both are emptied. The print
// area follows.
void PRSetPrintRangeFrom(PRcSetObj* settings, TKcSafeObj* object, uint16_t undoMode);
// The print area of the source: one range per sheet for a range over several sheets unless
// CollectionsOnSeparatePages is set; none otherwise.
void PRGetPrintRange(PRcSetObj* settings, uint16_t undoMode);
// An object for the settings' own document: its own objects (and any object for the default
// settings) as they are, a range of another document as a range over the same extent here, or
// null when that document has fewer sheets.
TKcSafeObj* PRRangeForSettings(PRcSetObj* settings, TKcSafeObj* object);

// What a source is, as the dialogs tell it apart.
enum : uint16_t {
    kPRSourceNone = 0,  // nothing, or an object that is not printed
    kPRSourceOneSheet = 259,  // a range on one sheet, or a sheet
    kPRSourceMap = 260,
    kPRSourceChart = 261,
    kPRSourceDrawn = 262,  // a drawn object, or a map or chart over ranges
    kPRSourceLinked = 263,  // a database object, or a table over linked ranges
    kPRSourceEmbedded = 264,
    kPRSourceScriptRun = 266,
    kPRSourceSheets = 269,  // several ranges, or a range over several sheets
    kPRSourceWeb = 270,
};
uint16_t PRSourceKind(PRcSetObj* settings, TKcObject* object);
