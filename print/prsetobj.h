// Print settings (PRcSetObj, %PrintSet): copies and page range, paper, orientation and
// margins, header and footer texts, print titles, what to print and the print range, and the
// option bits. The working settings of a document, named settings and the print manager's
// defaults are all of this class; their members are served by id (prsetmembers.cpp) and
// stored as records 1024 and 1025 (prsetrecord.h).
#pragma once

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkptrcell.h"
#include "print/prsetfind.h"

#include <cstddef>
#include <cstdint>

class PRcDevice;
class PRcMgmtDSet;
class TKcTool;

// Kinds of settings: only a document's working settings pass changes on.
enum : uint8_t { kPRKindWorking = 0, kPRKindNamed = 1, kPRKindDefault = 2 };

// The page numbers by index, as their members (kPRPropCopies + index) read them.
enum : uint8_t { kPRCopies, kPRPagesFrom, kPRPagesTo, kPRPagesStart, kPRScale, kPRPaper, kPRPageNumbers };
// The measures by index (twips), as their members (kPRPropTopMargin + index) read them.
enum : uint8_t {
    kPRTopMargin,
    kPRBottomMargin,
    kPRLeftMargin,
    kPRRightMargin,
    kPRPaperHeight,
    kPRPaperWidth,
    kPRPaperHeightMin,
    kPRPaperHeightMax,
    kPRPaperWidthMin,
    kPRPaperWidthMax,
    kPRMeasures
};
inline constexpr int kPRTexts = 6;  // header left, centre, right, footer left, centre, right
inline constexpr int kPRStyles = 9;  // the six texts', formulas', scripts' and cell comments'
inline constexpr uint32_t kPRTextMost = 255;  // bytes of a header or footer text
inline constexpr size_t kPRNameBytes = 195;  // at most 64 characters
inline constexpr uint32_t kPRNameChars = 64;
inline constexpr size_t kPRDescriptionBytes = 723;  // at most 240 characters
inline constexpr uint32_t kPRDescriptionChars = 240;

// Option bits that cannot be set: the paper is the printer's own.
inline constexpr uint32_t kPROptionPaperSizeCustom = 1u << 12;
// Set only while a print run goes to a file (OutputToFile).
inline constexpr uint32_t kPROptionOutputToFile = 1u << 13;
// AllPagesPrint, ChartsPicturesAndDrawPrint, ButtonsPrint, SheetDataPrint, FitLargestHeader,
// FitLargestFooter and CollectionsOnSeparatePages.
inline constexpr uint32_t kPRDefaultOptions = 0x1 | 0x10 | 0x20 | 0x100 | 0x10000 | 0x20000 | 0x40000;
inline constexpr uint32_t kPROptionFitLargestHeader = 1u << 16;
inline constexpr uint32_t kPROptionFitLargestFooter = 1u << 17;
inline constexpr uint32_t kPROptionSeparatePages = 1u << 18;

// Flags of the settings object.
enum : uint32_t {
    kPRSetPaperStale = 0x01,  // the paper measures must be read from the printer again
    kPRSetScriptRun = 0x02,
    kPRSetHeightsSet = 0x04,  // HeaderHeight or FooterHeight was set through its property
    kPRSetSeparateSet = 0x08,  // CollectionsOnSeparatePages was set through its property
    kPRSetTextReplaced = 0x10,
    kPRSetMarginsChecked = 0x20,
};

// Values of the 16-bit choices.
inline constexpr uint16_t kPRPortrait = 256, kPRLandscape = 257, kPRSimplex = 256;
inline constexpr uint16_t kPRPrintWhatSelection = 256, kPRPrintWhatSheet = 257, kPRPrintWhatDocument = 258,
                          kPRPrintWhatCurrent = 259;
inline constexpr uint16_t kPRFitNone = 256, kPRFitLast = 260;  // FitToPage keeps 256..260

// Whether a change in the undo mode is to be logged: the mode is the undo zone's and a log runs.
bool PRUndoLogs(uint16_t undoMode);
// Saves the bytes of a field to the undo log when the change is logged.
void PRUndoSave(void* field, size_t bytes, uint16_t undoMode);

// The option bit of a property id, or -1 for another id.
int32_t PROptionBit(uint32_t id);

class PRcSetObj final : public TKcNRoot {
public:
    // The defaults of the tables; the preference store's come with PRSettingsLoadDefaults.
    PRcSetObj(TKcTool* tool, TKcNRoot* owner, uint16_t mode);
    ~PRcSetObj() override;  // the texts, the paper name and every cell

    // The settings part, the find-and-replace part, the class and the named root's parts.
    void* CastTo(TKClassId id) override;
    void* QueryIface(TKClassId id) override { return CastTo(id); }
    TKClassId GetClassId() override { return kPRcSetObjId; }
    uint32_t GetOleClassTag() override { return 0x2913000E; }
    TKcObject* GetNamedObject() override { return nullptr; }
    // The header, the list of embedded ranges, record 1024 and six records 1025 (prsetrecord.h).
    void Save(TKArchiveRecord* record) override;
    void Load(TKArchiveRecord* record) override;
    // The name of named and default settings; working settings answer "".
    void GetName(char* buffer, size_t size) override;
    void SetName(const char* text) override;  // at most 64 characters; null or "" unnames

    bool Option(uint32_t id) const;  // an option bit by its property id
    const char* Text(int index) const { return texts[index]; }  // null when empty
    // Replaces a header or footer text (null or "" empties it), cut to 255 bytes at a
    // character; with the undo mode the old text is freed only when the record goes.
    void SetText(int index, const char* text, uint16_t undoMode);
    void SetDescription(const char* text);  // at most 240 characters

    // Gets and sets by id (prsetmembers.cpp).
    class SetPart final : public TKcMemberIface {
    public:
        explicit SetPart(PRcSetObj* settings) : settings_(settings) {}
        void Invoke(TKMemberCall& call) override;
        PRcSetObj* Settings() const { return settings_; }

    private:
        PRcSetObj* settings_;
    };

    TKcTool* tool;
    SetPart setPart{this};
    PRcSetFindPart findPart{this};
    uint16_t pages[kPRPageNumbers] = {1, 1, 9999, 1, 100, 1};
    int32_t measures[kPRMeasures] = {720, 720, 720, 720};
    char* texts[kPRTexts] = {};  // general pool; null when empty
    int32_t headerHeight = 675;
    int32_t footerHeight = 675;
    uint16_t styles[kPRStyles] = {};  // named-style ids of the document, 0 for none
    uint32_t options = kPRDefaultOptions;
    TKPtrCell source;
    TKPtrCell printSelection;
    TKPtrCell printRange;
    TKPtrCell columnTitles;  // watched: a title range dies out of the settings
    TKPtrCell rowTitles;
    TKPtrCell wholeArea;  // one range per sheet of a source over several sheets, or empty
    TKPtrCell headerRefs[kPRTexts];  // the ranges that texts beginning with a backslash name
    uint16_t fitToPage = kPRFitNone;
    uint16_t fitDrawnObject = kPRFitNone;
    uint16_t orientation = kPRPortrait;
    uint16_t printWhat = kPRPrintWhatCurrent;
    uint16_t printWhatScript = kPRPrintWhatSelection;
    uint16_t duplex = kPRSimplex;
    char name[kPRNameBytes] = {};
    char description[kPRDescriptionBytes] = {};
    char* paperName = nullptr;  // general pool
    uint32_t flags = kPRSetPaperStale;
    uint32_t collatedPasses = 1;
    uint8_t kind = kPRKindNamed;
    uint32_t whichHeaderFooter = 1;
    uint32_t textIndex = 0;
};

// The settings that serve %PrintSet on the object (settings, their manager or a document,
// whose manager is made on the first ask), or null.
PRcSetObj* PRSettingsOf(TKcObject* object);
// The defaults of new settings from the preference store ("Print Preferences"): each value
// present replaces the table's default; absent values leave the defaults. The orientation and
// paper are the printer's when a ready one is given.
void PRSettingsLoadDefaults(PRcSetObj* settings, PRcDevice* device);
// Writes the manager's default settings to the preference store as the defaults of new settings.
void PRSettingsSaveDefaults(PRcMgmtDSet* manager);
// The paper measures, its id, name and custom bit read again from the printer (undo-logged);
// without a device nothing but the log.
void PRSettingsRefreshPaper(PRcSetObj* settings, PRcDevice* device);
// The lines of a header or footer text: 1 plus its carriage returns not followed by exactly one
// last character (so a final CR-LF adds no line, a final CR does).
uint32_t PRTextLines(const char* text);
// HeaderHeight from the three header texts under FitLargestHeader (or when fit is 0), likewise
// FooterHeight: size x lines x 30 + 405 with fit, size x 75 without (size at least 8 points).
void PRSettingsHeaderHeights(PRcSetObj* settings, bool fit, uint16_t undoMode);
