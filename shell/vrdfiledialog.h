// The application's open and save dialogs: the dialog kinds with their filters and type lists,
// the shared tables of file formats and extensions, the dialog object that runs the platform's
// common file dialog with the application's hook, the texts and name completion of its items,
// and the checks of every chosen file (format, target, options, already open, password, open
// mode) before the file command acts on them. User-interface thread only.
#pragma once

#include "platform/win32/w32commdlg.h"
#include "platform/win32/w32gdi.h"
#include "platform/win32/w32types.h"

#include <cstddef>
#include <cstdint>

class TKcObject;
class VRDFileName;
struct VRDFileClock;
struct VRDFileDate;

// Items of the dialog template.
enum : int32_t {
    kVRDItemFileName = 258,
    kVRDItemPlatformTypes = 262,
    kVRDItemFileList = 266,
    kVRDItemHelp = 267,
    kVRDItemReadOnly = 269,
    kVRDItemDirectory = 270,
    kVRDItemTypes = 300,
    kVRDItemInfoLine = 4099,
    kVRDItemDescription = 4102,
    kVRDItemHelp2 = 4103,
    kVRDItemCombine = 4104,
    kVRDItemButtonA = 4106,
    kVRDItemButtonB = 4107,
    kVRDItemPicture = 4109,
    kVRDItemSecondOption = 4111,
    kVRDItemRange = 4112,
    kVRDItemButtonC = 4113,
    kVRDItemButtonD = 4114,
    kVRDItemTarget = 4115,
    kVRDItemTitle = 4117,
    kVRDItemTextFormat = 4121,
};

// Option states of a dialog.
enum : uint8_t {
    kVRDStateOpen = 0,
    kVRDStateSave = 1,
    kVRDStateCombine = 3,
    kVRDStateSecond = 6,
    kVRDStateNone = 10,
};

// Option flags of a format record.
enum : uint32_t {
    kVRDFormatOpens = 0x001,
    kVRDFormatCombines = 0x002,
    kVRDFormatNoModeQuestion = 0x004,
    kVRDFormatSecondOption = 0x008,
    kVRDFormatTarget = 0x010,
    kVRDFormatImportOptions = 0x020,
    kVRDFormatDescription = 0x040,
    kVRDFormatReadOnlyBox = 0x400,
    kVRDFormatKind15 = 0x1000,
};

// The file-dialog warnings (tool 0); they take the file's display name.
// X(name, code)
#define VRD_FILE_DIALOG_CODES(X) \
    X(kVRDWarnAlreadyOpen, 0x4000C100) /* the file is open already */ \
    X(kVRDWarnNoSuchFile, 0x4000C101) /* no file of the format under that name */ \
    X(kVRDWarnCannotOpen, 0x4000C102) /* the format cannot be opened here */ \
    X(kVRDWarnSecondNotNow, 0x4000C103) /* the second option is not possible now */ \
    X(kVRDWarnOpenRefused, 0x4000C104) /* an open dialog was given a format it cannot open */ \
    X(kVRDWarnModeQuestion, 0x4000C105) /* the format needs the open-mode question */ \
    X(kVRDWarnCannotCombine, 0x4000C106) /* the format cannot be combined */ \
    X(kVRDWarnCombineOne, 0x4000C107) /* only one file can be combined */ \
    X(kVRDWarnNoSecond, 0x4000C108) /* the second option is not available */ \
    X(kVRDWarnNoTarget, 0x4000C109) /* the format cannot be used with the target */ \
    X(kVRDWarnTooManyFiles, 0x4000C110) /* more than 32 files: the first 32 are kept */ \
    X(kVRDWarnCheckRefused, 0x4000C112) /* the check command refused the file */ \
    X(kVRDWarnNotThisKind, 0x4000C113) /* the format is not one this dialog accepts */ \
    X(kVRDErrDriveNotReady, 0x803FC115) /* the file's drive is not ready */ \
    X(kVRDErrSeparatorTooLong, 0x8000C118) /* a text-import separator of more than 3 characters */

enum VRDFileDialogCode : uint32_t {
#define VRD_FILE_DIALOG_ENUM(name, code) name = code,
    VRD_FILE_DIALOG_CODES(VRD_FILE_DIALOG_ENUM)
#undef VRD_FILE_DIALOG_ENUM
};

inline constexpr uint32_t kVRDMaxChosen = 32;
inline constexpr uint32_t kVRDDialogText = 778;
inline constexpr uint32_t kVRDOpenReadOnly = 256;
inline constexpr uint32_t kVRDOpenReadWrite = 258;
inline constexpr uint32_t kVRDOpenDefault = 259;

// A file format: its option flags, its second word (bit 1: password mode 1) and its name.
struct VRDFileFormat {
    uint8_t code;
    uint32_t options;
    uint32_t word2;
    const char* name;
};
// An extension: the file type code it gives and the format it belongs to.
struct VRDFileExtension {
    int32_t typeCode;
    uint8_t format;
    const char* text;
};
// A name of a format in one of the three families; bit 0 of flags: the format can be written.
struct VRDFormatNameRecord {
    const char* name;
    uint8_t format;
    uint32_t flags;
};
inline constexpr uint32_t kVRDFormatCount = 49;
inline constexpr uint32_t kVRDExtensionCount = 57;

// The shared tables, built on the first dialog and kept to the end of the process.
struct VRDFileTables {
    const VRDFileFormat* formats;  // kVRDFormatCount, by code
    const VRDFileExtension* extensions;  // kVRDExtensionCount
    const VRDFormatNameRecord* families[3];
    uint32_t familySizes[3];
};
const VRDFileTables* VRDFileDialogInit();  // VRDFileDialogInit
const VRDFileFormat* VRDFormatRecord(uint32_t code);  // null beyond the table
// The format-name record of the family (0 opening, 1 saving, 2 importing), writable only when
// asked; null when none.
const VRDFormatNameRecord* VRDFormatName(const VRDFileTables* tables, uint32_t code, uint32_t family,
                                         bool writableOnly);
// The first extension text of the format; null when it has none.
const char* VRDFormatExtension(uint32_t code);

// A text of the file dialogs by its number (filters 256 to 285, titles 286 to 304 and the
// others); the module keeps them clear of the framework's texts below 512 that it also holds.
uint32_t VRDDialogText(uint32_t id, char* buffer, uint32_t size);

// A dialog kind: its template and the filter and type list the country gives.
struct VRDFileDialogKind {
    uint16_t kind;
    uint8_t save;
    uint16_t templateId;
    uint32_t helpId;
    uint32_t filterIndex;  // 1-based: the selected type
    uint8_t options;  // flag byte 1: bit 0 several files, 1 description, 2 title
    uint8_t options2;  // flag byte 2: bit 6 the after-open action
    uint8_t options3;  // flag byte 3: bit 0 the second option and item 4112
    uint8_t nameSource;
    uint32_t titleId;
    uint32_t directoryProperty;  // 0: none
    uint32_t defaultNameProperty;  // 0: none
    char filter[1198];  // description|pattern|... with its separator last
    uint8_t typeList[49];
    uint8_t typeCount;
};
// The kind's record for the country (the international setting 0x1740201); null for a kind
// beyond 21.
const VRDFileDialogKind* VRDFileDialogKindFor(uint32_t kind, uint32_t country);

// One accepted name of a dialog.
struct VRDChosenFile {
    VRDFileName* name;  // owned
    uint8_t format;
    uint32_t openMode;  // 256 read-only, 259 default
    uint32_t checkMode;  // the open mode of the current-document check
    uint8_t passwordAnswer;
    uint8_t replaceAnswer;  // the replace question's, for a save over an existing file
    uint16_t combine[2];
    uint16_t import[2];
    char separator[4];  // the text-import separator
    bool alreadyOpen;
    uint32_t number;  // the target's number, or the protected flag of the password check
    char text[769];  // the text of item 4102
    char second[863];  // the target's text, or the accepted password
    TKcObject* saveTarget;
};

// The common-dialog base: the dialog part and the 100 ms timer of its idle work.
class VRDcCommonDialog {
public:
    VRDcCommonDialog();  // VRDCommonDialogCtor: the current common dialog, the timer started
    virtual ~VRDcCommonDialog();  // VRDCommonDialogDtor
    VRDcCommonDialog(const VRDcCommonDialog&) = delete;
    VRDcCommonDialog& operator=(const VRDcCommonDialog&) = delete;
    static void* operator new(std::size_t size);  // objects pool
    static void operator delete(void* block);
    void StopTimer();  // VRDCommonDialogStopTimer
    HWND window = 0;  // the dialog window while it is up
    uint32_t words[5] = {};
    UINT_PTR timer = 0;
};
VRDcCommonDialog* VRDCurrentCommonDialog();

// The file dialog of one file command.
class VRDFileDialog : public VRDcCommonDialog {
public:
    // VRDFileDialogCtor: the kind's record, the texts given, the two numbers and the target.
    VRDFileDialog(uint32_t kind, const char* directory, const char* name, uint32_t number1, uint32_t number2,
                  TKcObject* target);
    ~VRDFileDialog() override;  // the entries; a pending hidden file gets its attribute back

    void ReleaseEntries();  // every chosen entry goes; count 0
    bool Multiple() const { return kind->options & 0x01; }
    uint8_t Flag(uint32_t byte, uint32_t bit) const;  // kind flag byte.bit

    const VRDFileDialogKind* kind;
    VRDChosenFile* chosen[kVRDMaxChosen] = {};
    uint32_t count = 0;
    uint8_t format = 1;  // the selected format
    uint32_t typeIndex = 1;  // its 1-based place in the kind's type list
    uint8_t state = kVRDStateNone;
    uint32_t multiFile = 0;
    uint32_t textReplaced = 0;
    char directory[776] = {};
    char fileText[776] = {};
    char thirdText[776] = {};
    char okLabel[776] = {};
    uint8_t convertFlag = 3;
    bool textFormat = false;  // item 4121 checked when the names were confirmed
    // The request of the platform's dialog and what the hook keeps.
    char initialDir[kVRDDialogText] = {};
    char file[kVRDDialogText] = {};
    char fileTitle[kVRDDialogText] = {};
    char okText[260] = {};
    char filter[1198 * 3] = {};
    char title[kVRDDialogText] = {};
    char defaultExtension[kVRDDialogText] = {};
    OPENFILENAMEA* request = nullptr;
    UINT messages[3] = {};  // share violation, file name OK, help
    WNDPROC savedOkProc = nullptr;
    HBRUSH faceBrush = 0;
    HBRUSH windowBrush = 0;
    HFONT font = 0;
    HBITMAP bitmap = 0;
    HBITMAP picture = 0;
    int32_t pictureSize[2] = {};
    bool busy = false;  // the dialog itself enables the OK button
    // The open-mode block: the caller's numbers and the target, the active view.
    uint32_t numbers[2] = {};
    TKcObject* target = nullptr;
    TKcObject* activeView = nullptr;
    uint32_t targetNumber = 0;
    char targetText[863] = {};
    VRDFileName* pending = nullptr;  // a typed hidden file, its attribute cleared
    bool keepsOptions = false;  // property 0x1007C14 of the target was set
};
VRDFileDialog* VRDCurrentFileDialog();
// The file dialog object destroyed with its entries and texts, its memory freed too when flag
// bit 0 is set; and deleted (flags 3) when there is one.
void VRDFileDialogObjDtor(VRDFileDialog* dialog, uint32_t flags);
void VRDFileDialogDelete(VRDFileDialog* dialog);

// --- The dialog window ---
OPENFILENAMEA* VRDFileDialogBuild(VRDFileDialog* dialog, const char* title, const char* filter);
uint32_t VRDFileDialogShow(VRDFileDialog* dialog, bool open);  // 1 when a name was chosen
// 0 when a name was chosen, 100 cancelled, 200 a dialog error.
uint32_t VRDFileDialogRun(VRDFileDialog* dialog);
UINT_PTR VRDFileDialogHook(HWND window, UINT message, WPARAM first, LPARAM second);
void VRDReadSummaryTitle(VRDFileDialog* dialog);  // into item 4102
void VRDShowTitlePreview(VRDFileDialog* dialog);  // into item 4117

// --- Texts and name completion ---
// The date and time in the international settings, in the platform code page (778 bytes).
void VRDFormatFileDateTime(const VRDFileClock* time, const VRDFileDate* date, char* output);
uint32_t VRDDialogGoToParent(VRDFileDialog* dialog);  // 1 when "..\" was taken
uint32_t VRDDialogUnhideTyped(VRDFileDialog* dialog);  // 1 when a hidden file was unhidden
uint32_t VRDDialogCompleteName(VRDFileDialog* dialog);  // 1 when the name was replaced

// --- Controls and checks ---
uint32_t VRDGetDlgText(VRDFileDialog* dialog, int32_t control, char* buffer, uint32_t size);
void VRDSetDlgText(VRDFileDialog* dialog, int32_t control, const char* text);
void VRDFileDialogCommand(VRDFileDialog* dialog, WPARAM first, LPARAM second);
void VRDFillTypeList(VRDFileDialog* dialog);
void VRDFileDialogInitOptions(VRDFileDialog* dialog);
void VRDFileDialogTypeChanged(VRDFileDialog* dialog);
// The typed name takes the extension of the selected format: a known extension is replaced,
// a name without one gets it; a type without an extension, a pattern or no name stays.
void VRDFileDialogFixExtension(VRDFileDialog* dialog);
void VRDFileDialogSetup(VRDFileDialog* dialog);  // directory, default name and format
void VRDStoreChosenDirectory(VRDFileDialog* dialog);
// Reports the warning with the text, enables OK and puts the focus on the control.
void VRDFileDialogReport(VRDFileDialog* dialog, uint32_t code, const char* text, int32_t control);
uint32_t VRDFileDialogConfirm(VRDFileDialog* dialog, OPENFILENAMEA* request);  // 1: stays open
uint32_t VRDDetectFileType(VRDFileDialog* dialog, VRDFileName* name, uint8_t selected, VRDFileName* fill,
                           uint8_t* format, bool checkExistence, bool requireExisting);
uint32_t VRDCheckChosenFile(VRDFileDialog* dialog, VRDFileName* name);  // 1 when accepted
// 0x4000C100 when the file is open where that is not allowed; *open tells whether it is.
uint32_t VRDCheckAlreadyOpen(VRDFileDialog* dialog, VRDChosenFile* entry, uint32_t mode, bool report,
                             bool* open);
uint32_t VRDAskOpenMode(VRDFileDialog* dialog, VRDChosenFile* entry);  // 0, or 100 refused
uint32_t VRDAskPassword(VRDFileDialog* dialog, VRDChosenFile* entry, bool report);  // 0, 100 or 0x4000C10B
// A name from a nested dialog of kind 17 into the buffer (emptied unless one was chosen); the
// dialog run's result.
uint32_t VRDAskFileName(char* buffer, uint32_t size);
