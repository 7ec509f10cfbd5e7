// The file command: the file operations' properties, the dialog object of one command with its
// set-up from the kind's properties and its controls, the command that runs it and acts on the
// chosen files, and the save of a document to the file a save kind chose.
#include "shell/vrdfilecommand.h"

#include "framework/ids/ids.h"
#include "shell/base/vrderror.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrdappl.h"
#include "shell/vrdcommdlg.h"
#include "shell/vrdcontainerops.h"
#include "shell/vrddocprops.h"
#include "shell/vrdfileaccess.h"
#include "shell/vrdfiledialog.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmenus.h"
#include "shell/vrdnewdoc.h"
#include "shell/vrdopendoc.h"
#include "shell/vrdrecentfiles.h"

#include "framework/kernel/tkappsvc.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkframemgr.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tksched.h"

#include "platform/win32/w32button.h"
#include "platform/win32/w32combobox.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32file.h"
#include "platform/win32/w32listbox.h"
#include "platform/win32/w32message.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32path.h"
#include "platform/win32/w32profile.h"
#include "platform/win32/w32window.h"

#include <strings.h>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kCurrentDirText = 2307;
constexpr uint32_t kCombineLabel = 308;
constexpr uint16_t kTaskCommandBit = 0x8000;
// Both arrays run in step: the command for each of four button states and the number of empty
// arguments it is called with. The largest count, 8, is also the size of the argument array in
// VRDFileCommand.
constexpr uint32_t kCmdCancelled[4] = {0x019C0304, 0x019C0305, 0x019C0500, 0x019C0501};
constexpr uint32_t kCancelledArgs[4] = {0, 0, 8, 7};
constexpr uint32_t kSeparatorChars = 3;

// An id below the first property wraps to a huge unsigned number, so the one comparison with
// kVRDFilePropertyCount turns away ids on both sides of the range.
uint32_t Index(uint32_t id) { return id - kVRDPropFileOptions; }

// Decides where a property lives: the ids listed here in texts, the rest in numbers. Get and Set
// both ask it, so they agree on the place.
bool IsText(uint32_t id)
{
    switch (id) {
    case kVRDPropChosenSecond:
    case 0x01001403:
    case 0x01001406:
    case kVRDPropChosenName:
    case 0x0100140B:
    case kVRDPropWorkingFolder:
    case kVRDPropImportSeparator:
        return true;
    default:
        return false;
    }
}

bool Present(const TKValue& v) { return !(v.flags & (kTKValEmpty | kTKValMissing)); }

const char* TextOf(const TKValue& v) { return Present(v) && v.type == kTKValText ? TKValueText(&v) : ""; }

VRDcCNVardle* AsDocument(TKcObject* object) { return TKCastTo<VRDcCNVardle>(object, kVRDcCNVardleId); }

void Enable(VRDFileDialog* d, int32_t id, bool on)
{
    if (d->window) EnableWindow(GetDlgItem(d->window, id), on);
}

bool Checked(VRDFileDialog* d, int32_t id)
{
    return d->window && IsDlgButtonChecked(d->window, id) == BST_CHECKED;
}

// The text of a directory property, read from whoever serves it.
void ReadProperty(VRDcAppl* app, uint32_t id, char* buffer, size_t size)
{
    // Emptied first, so a failed read or a value that is not text leaves an empty buffer; the
    // error itself ends here.
    buffer[0] = 0;
    TKValue value;
    TKValueInitRecord(&value);
    TKCatch([&] {
        TKQuietSection quiet;
        TKGetById(app, 0, id, &value);
        if (value.type == kTKValText && value.payload) std::snprintf(buffer, size, "%s", TKValueText(&value));
    });
    TKValueClear(&value);
}

// Drive, directory and name of a typed text, missing parts from the current directory.
constexpr uint16_t kParseTyped =
    kVRDParseCompletion | kVRDParseCurrentDir | kVRDParseDrive | kVRDParseDirectory | kVRDParseName;

bool KnownExtension(const char* text)
{
    const VRDFileTables* t = VRDFileDialogInit();
    for (uint32_t i = 0; i < kVRDExtensionCount; ++i)
        if (strcasecmp(t->extensions[i].text, text) == 0) return true;
    return false;
}

// The 1-based place of the format in the kind's type list, 0 when it is not there.
uint32_t TypePosition(const VRDFileDialog* d, uint8_t format)
{
    for (uint32_t i = 0; i < d->kind->typeCount; ++i)
        if (d->kind->typeList[i] == format) return i + 1;
    return 0;
}

uint8_t SelectedFormat(VRDFileDialog* d)
{
    // The filter index counts from 1: index 3 picks typeList[2]. An index of 0 or past the list
    // gives format 1.
    const uint32_t index = d->kind->filterIndex;
    return index >= 1 && index <= d->kind->typeCount ? d->kind->typeList[index - 1] : 1;
}

}  // namespace

// --- The file operations' properties ---

VRDcFileIface::~VRDcFileIface()
{
    for (char*& t : texts) {
        TKMemFree(t);
        t = nullptr;
    }
}

// The pointer leads into the object's own storage; it holds until the next SetText of the same
// property, which may overwrite or free the block.
const char* VRDcFileIface::Text(uint32_t id) const
{
    const uint32_t i = Index(id);
    return i < kVRDFilePropertyCount && texts[i] ? texts[i] : "";
}

void VRDcFileIface::SetText(uint32_t id, const char* text)
{
    const uint32_t i = Index(id);
    if (i >= kVRDFilePropertyCount) return;
    const size_t n = std::strlen(text ? text : "") + 1;
    // A block that is large enough is used again. Otherwise the new one is obtained before the old
    // one is freed, so an allocation that throws leaves the old text in place.
    if (!texts[i] || TKMemSize(texts[i]) < n) {
        char* block = static_cast<char*>(TKMemAlloc(kTKGeneralPool, n, 0, 0));
        TKMemFree(texts[i]);
        texts[i] = block;
    }
    std::memcpy(texts[i], text ? text : "", n);
}

void VRDcFileIface::Get(uint32_t id, TKValue* value)
{
    const uint32_t i = Index(id);
    if (i >= kVRDFilePropertyCount) return;
    if (IsText(id))
        TKValueSetString(value, Text(id), 0);
    else
        TKValueSet(value, numbers[i], kTKValShort);
}

void VRDcFileIface::Set(uint32_t id, const TKValue* value)
{
    const uint32_t i = Index(id);
    // Two ids can be read but not set; an attempt is dropped without an error, like an id out of
    // range.
    if (i >= kVRDFilePropertyCount || id == 0x01001401 || id == 0x01001405) return;
    if (IsText(id)) {
        const char* text = TextOf(*value);
        if (id == kVRDPropImportSeparator && std::strlen(text) > kSeparatorChars)
            TKReportError(kVRDErrSeparatorTooLong, text, nullptr, nullptr, 0, 1);
        SetText(id, text);
    } else {
        // Numbers keep only 16 bits: 65537 is stored as 1.
        numbers[i] = uint16_t(value->payload);
    }
}

void VRDcFileIface::Invoke(TKMemberCall& call)
{
    switch (call.reason) {
    case kTKCallGet:
        Get(call.id, call.value);
        break;
    case kTKCallSet:
        Set(call.id, call.value);
        break;
    case kTKCallCommand:
        // The file dialog takes any number of arguments and fills in the missing ones; the other
        // commands do nothing when too few arrive.
        if (call.id == kVRDCmdFileDialog) {
            VRDFileCommand(app, call.args, call.count, call.value);
        } else if (call.id == kVRDCmdNewDocument && call.count >= kVRDNewDocumentArgs) {
            VRDNewDocument(this, nullptr, call.args);
        } else if (call.id == kVRDCmdOpenRecent && call.count > 0) {
            VRDAppOpenRecent(app, uint32_t(call.args[0].payload) & 0xFFFF);
        } else if (call.id == kVRDCmdOpenFile && call.count > 0) {
            VRDFileName* name = VRDNewFileName(TextOf(call.args[0]));
            struct Drop {
                VRDFileName* n;
                ~Drop() { VRDFileNameDtor(n, 1); }
            } drop{name};
            if (!name) TKThrow(kTKErrOutOfMemory);
            name->SetTypeCode(name->LookupTypeCode());
            VRDFileOpenFile(app, name, call.args, call.count);
        }
        break;
    default:
        break;
    }
}

// --- The dialog object of one command ---

VRDFileDialog::VRDFileDialog(uint32_t kindNumber, const char* directoryText, const char* nameText,
                             uint32_t number1, uint32_t number2, TKcObject* targetObject)
    : kind(VRDFileDialogKindFor(kindNumber, uint32_t(GetProfileIntA("intl", "iCountry", 1)))),
      numbers{number1, number2},
      target(targetObject)
{
    // The kind is looked up by number and country; without one there are no options to read, so
    // the constructor fails here.
    if (!kind) TKThrow(kTKErrBadArgument);
    typeIndex = kind->filterIndex;
    std::snprintf(directory, sizeof directory, "%s", directoryText ? directoryText : "");
    std::snprintf(fileText, sizeof fileText, "%s", nameText ? nameText : "");
    VRDFileDialogInit();
}

VRDFileDialog::~VRDFileDialog()
{
    ReleaseEntries();
    if (pending) {
        VRDFileInfo info{};
        // The attribute is added to those the file has, so 0x20 becomes 0x22 and the others are
        // kept. A file whose information cannot be read is left alone.
        if (pending->GetFileInfo(&info) == 0)
            SetFileAttributesA(pending->GetPath(), info.attributes | FILE_ATTRIBUTE_HIDDEN);
        VRDFileNameDtor(pending, 1);
    }
}

// Bit 0 of the flags also frees the storage; without it only the destructor runs and the caller
// keeps the memory. VRDFileDialogDelete passes 3 and so does both.
void VRDFileDialogObjDtor(VRDFileDialog* dialog, uint32_t flags)
{
    if (!dialog) return;
    if (flags & 1)
        delete dialog;
    else
        dialog->~VRDFileDialog();
}

void VRDFileDialogDelete(VRDFileDialog* dialog) { VRDFileDialogObjDtor(dialog, 3); }

void VRDFileDialog::ReleaseEntries()
{
    // All slots are visited, not just the first count, and each is set to null, so a second call,
    // as from the destructor after a refused confirmation, finds nothing to free.
    for (VRDChosenFile*& e : chosen) {
        if (!e) continue;
        VRDFileNameDtor(e->name, 1);
        // The password is wiped before its memory goes back to the pool.
        VRDClearText(e->second, sizeof e->second);
        TKMemFree(e);
        e = nullptr;
    }
    count = 0;
}

uint8_t VRDFileDialog::Flag(uint32_t byte, uint32_t bit) const
{
    // Bytes 1 and 2 pick their own option byte, any other value the third. Bits count from 0 at
    // the low end, so Flag(1, 6) tests 0x40 of options.
    const uint8_t b = byte == 1 ? kind->options : byte == 2 ? kind->options2 : kind->options3;
    return (b >> bit) & 1;
}

// Fills in what the command left open, in an order that matters: the target first, since the
// document can give the proposed name and format, then directory, name, format and place in the
// type list. A directory or name passed by the caller wins over the properties.
void VRDFileDialogSetup(VRDFileDialog* d)
{
    VRDcAppl* app = VRDGetApp();
    if (!d->target && app) d->target = TKAppGetActiveDocument(app);
    if (d->kind->directoryProperty && app && !*d->directory) {
        ReadProperty(app, d->kind->directoryProperty, d->directory, sizeof d->directory);
        // The property may hold a fixed wording instead of a path; when it equals that text, the
        // real current directory takes its place.
        char current[64] = {};
        if (VRDDialogText(kCurrentDirText, current, sizeof current) &&
            std::strcmp(d->directory, current) == 0)
            GetCurrentDirectoryA(sizeof d->directory, d->directory);
    }
    VRDcCNVardle* doc = AsDocument(d->target);
    // An untitled document's generated name is no name of a file: it proposes none.
    const bool unsaved =
        !doc || !doc->fileName || doc->fileName->IsPlaceholder() || (doc->flags & kVRDDocFlagEmbedded);
    if (d->kind->defaultNameProperty == kVRDDocShortName) {
        // unsaved is also true when there is no document or no name, so doc->fileName can be read
        // here and below without another test.
        if (!unsaved && !*d->fileText) doc->fileName->CopyPath(d->fileText, sizeof d->fileText);
        if (d->kind->kind == 15) d->format = 36;
    } else if (d->kind->defaultNameProperty && app && !*d->fileText) {
        ReadProperty(app, d->kind->defaultNameProperty, d->fileText, sizeof d->fileText);
    }
    uint8_t format = SelectedFormat(d);
    if (d->Flag(2, 5)) {
        // A titled document proposes its own type. 255, set here for an unsaved one, and 240 both
        // lead to the default file type property, and if that is missing to the native type.
        int32_t code = unsaved ? 255 : doc->fileName->GetTypeCode();
        if (code == 255 || code == 240) {
            TKValue v;
            TKValueInitRecord(&v);
            TKCatch([&] {
                TKQuietSection quiet;
                TKGetById(app, 0, kVRDDefaultFileType, &v);
            });
            code = Present(v) ? int32_t(v.payload) : kVRDTypeNative;
            TKValueClear(&v);
        }
        format = uint8_t(code);
    }
    uint32_t position = TypePosition(d, format);
    // A format the kind does not list gives way to format 1. When the list lacks that too, the
    // position stays 0 and the kind's filter index is used instead.
    if (!position) {
        format = 1;
        position = TypePosition(d, format);
    }
    d->format = format;
    d->typeIndex = position ? position : d->kind->filterIndex;
    // The dialog starts in the directory of the kind with the default name.
    std::snprintf(d->initialDir, sizeof d->initialDir, "%s", d->directory);
    std::snprintf(d->file, sizeof d->file, "%s", d->fileText);
}

void VRDStoreChosenDirectory(VRDFileDialog* d)
{
    VRDcAppl* app = VRDGetApp();
    // The folder is read from the first entry, so at least one must have been accepted; with
    // several files it stands for them all.
    if (!app || !d->count || !d->kind->directoryProperty) return;
    char folder[kVRDPathBuffer] = {};
    std::snprintf(folder, sizeof folder, "%s", d->chosen[0]->name->GetDirectoryPath(true));
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSetString(&v, folder, 0);
    // A failure to store the folder is dropped: the value is still cleared and the caller goes on.
    TKCatch([&] { TKSetById(app, 0, d->kind->directoryProperty, &v, 0); });
    TKValueClear(&v);
}

void VRDFillTypeList(VRDFileDialog* d)
{
    if (!d->window || !d->request) return;
    HWND own = GetDlgItem(d->window, kVRDItemTypes);
    HWND platform = GetDlgItem(d->window, kVRDItemPlatformTypes);
    for (const char* p = d->request->lpstrFilter; p && *p;) {
        const LRESULT at = SendMessageA(own, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p));
        // Each item remembers the index of the same text in the platform's list, or -1, so a
        // choice in one can be found in the other even when the orders differ.
        const LRESULT same =
            platform ? SendMessageA(platform, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(p))
                     : -1;
        SendMessageA(own, CB_SETITEMDATA, WPARAM(at), LPARAM(same));
        // The filter holds pairs of label and pattern. For Text and *.TXT the first step moves 5
        // bytes past the label, the second 6 past the pattern, to the next pair or the zero that
        // ends the list.
        p += std::strlen(p) + 1;
        p += std::strlen(p) + 1;
    }
    // typeIndex counts from 1, the combo box from 0.
    SendMessageA(own, CB_SETCURSEL, WPARAM(d->typeIndex - 1), 0);
}

void VRDFileDialogInitOptions(VRDFileDialog* d)
{
    d->activeView = TKAppActiveObject();
    const VRDFileFormat* f = VRDFormatRecord(d->format);
    if (d->Flag(2, 5) && d->Flag(3, 0) && f && (f->options & kVRDFormatSecondOption) &&
        (f->options & kVRDFormatNoModeQuestion)) {
        // CheckDlgButton sends no click to the dialog, so the state that a click would set has to
        // be set by hand.
        CheckDlgButton(d->window, kVRDItemSecondOption, BST_CHECKED);
        d->state = kVRDStateSecond;
    }
}

void VRDFileDialogTypeChanged(VRDFileDialog* d)
{
    const VRDFileFormat* f = VRDFormatRecord(d->format);
    if (!f) return;
    VRDcAppl* app = VRDGetApp();
    // Combining needs an active document, so the box is enabled only while there is one; kind 20
    // leaves the box as it is.
    const bool documentOpen = app && TKAppGetActiveDocument(app);
    if (d->kind->kind != 20) Enable(d, kVRDItemCombine, (f->options & kVRDFormatCombines) && documentOpen);
    if (f->options & kVRDFormatSecondOption) {
        Enable(d, kVRDItemSecondOption, true);
        if (f->options & kVRDFormatNoModeQuestion)
            CheckDlgButton(d->window, kVRDItemSecondOption, BST_CHECKED);
    } else {
        Enable(d, kVRDItemSecondOption, false);
        // Kind 21 keeps its state; elsewhere it returns to saving, so the second state does not
        // outlive the option that allowed it.
        if (d->kind->kind != 21) d->state = kVRDStateSave;
    }
    Enable(d, kVRDItemReadOnly, f->options & kVRDFormatReadOnlyBox);
}

void VRDFileDialogFixExtension(VRDFileDialog* d)
{
    char typed[kVRDDialogText] = {};
    const char* extension = VRDFormatExtension(d->format);
    // Nothing is changed when the format has no extension, the field is empty or the user typed a
    // pattern such as *.TXT.
    if (!extension || !VRDGetDlgText(d, kVRDItemFileName, typed, sizeof typed) || std::strpbrk(typed, "*?"))
        return;
    struct Drop {
        VRDFileName* n;
        ~Drop() { VRDFileNameDtor(n, 1); }
    } name{VRDNewFileNameWith(typed, kParseTyped)};
    if (!name.n) return;
    char own[kVRDPathBuffer] = {};
    // An ending the table knows is replaced; one it does not know is treated as part of the name,
    // so the extension is added.
    if (name.n->GetExtension(own, sizeof own) == 0 && KnownExtension(own))
        name.n->SetExtension(extension);
    else
        name.n->AddExtension(extension);
    // A typed folder stays in the field; a bare name stays bare.
    const bool folder = std::strchr(typed + 1, '\\') != nullptr;
    VRDSetDlgText(d, kVRDItemFileName, folder ? name.n->GetPath() : VRDFileNameGetNameExt(name.n));
}

void VRDFileDialogCommand(VRDFileDialog* d, WPARAM first, LPARAM)
{
    const int32_t id = int32_t(first & 0xFFFF);
    const uint32_t notice = uint32_t(first >> 16);
    switch (id) {
    case IDOK:
        // With either box checked the state set by its click stands; otherwise it follows from the
        // kind, which also replaces a state left over from an earlier attempt.
        if (!Checked(d, kVRDItemCombine) && !Checked(d, kVRDItemSecondOption))
            d->state = d->kind->save ? kVRDStateSave : kVRDStateOpen;
        // Each call runs only if the ones before it returned false, and completing the name is
        // kept to kinds that do not save.
        if (!VRDDialogGoToParent(d) && !VRDDialogUnhideTyped(d) && !d->kind->save) VRDDialogCompleteName(d);
        break;
    case kVRDItemFileList:
        if (notice == LBN_SELCHANGE) {
            const LRESULT selected = SendDlgItemMessageA(d->window, kVRDItemFileList, LB_GETSELCOUNT, 0, 0);
            // With several files the combine box is cleared and disabled, and the lines that
            // describe one file are emptied. Going back to one file applies the type's rules
            // again.
            if (selected > 1) {
                d->state = kVRDStateNone;
                CheckDlgButton(d->window, kVRDItemCombine, BST_UNCHECKED);
                Enable(d, kVRDItemCombine, false);
                for (int32_t b : {kVRDItemButtonA, kVRDItemButtonB, kVRDItemReadOnly}) Enable(d, b, true);
                if (d->Flag(1, 3)) VRDSetDlgText(d, kVRDItemInfoLine, "");
                if (d->Flag(1, 2)) VRDSetDlgText(d, kVRDItemTitle, "");
                if (d->Flag(1, 1)) VRDSetDlgText(d, kVRDItemDescription, "");
            } else {
                VRDFileDialogTypeChanged(d);
                if (d->kind->options & 0x02) VRDReadSummaryTitle(d);
                if (d->kind->options & 0x04) VRDShowTitlePreview(d);
            }
        }
        break;
    case kVRDItemHelp:
    case kVRDItemHelp2:
        if (VRDcAppl* app = VRDGetApp()) TKCallHelp(app, d->window, nullptr, 1, d->kind->helpId);
        break;
    case kVRDItemTypes:
    case kVRDItemPlatformTypes:
        // Where the dialog has no list of its own, the platform's list is the one shown.
        if (notice == CBN_SELCHANGE) {
            const LRESULT at = SendDlgItemMessageA(d->window, id, CB_GETCURSEL, 0, 0);
            // CB_GETCURSEL gives -1 without a choice, which must not reach the list. The format is
            // set before the extension and the controls are updated, since both read it.
            if (at >= 0 && at < d->kind->typeCount) {
                d->format = d->kind->typeList[at];
                d->typeIndex = uint32_t(at) + 1;
            }
            if (id == kVRDItemTypes) VRDDlgCopyComboChoice(d->window);
            VRDFileDialogFixExtension(d);
            VRDFileDialogTypeChanged(d);
        }
        break;
    case kVRDItemCombine:
        if (Checked(d, kVRDItemCombine)) {
            d->state = kVRDStateCombine;
            for (int32_t b : {kVRDItemButtonA, kVRDItemButtonB, kVRDItemReadOnly}) Enable(d, b, false);
            // The caption is saved before the combine label replaces it; unchecking the box puts
            // it back from okLabel.
            GetWindowTextA(GetDlgItem(d->window, IDOK), d->okLabel, sizeof d->okLabel);
            char label[260] = {};
            VRDDialogText(kCombineLabel, label, sizeof label);
            VRDSetDlgText(d, IDOK, label);
            Enable(d, IDOK, true);
        } else {
            d->state = kVRDStateNone;
            for (int32_t b : {kVRDItemButtonA, kVRDItemButtonB, kVRDItemReadOnly}) Enable(d, b, true);
            SetWindowTextA(GetDlgItem(d->window, IDOK), d->okLabel);
            VRDFileDialogTypeChanged(d);
        }
        break;
    case kVRDItemSecondOption:
        if (Checked(d, kVRDItemSecondOption)) {
            d->state = kVRDStateSecond;
            for (int32_t b : {kVRDItemButtonC, kVRDItemButtonD, kVRDItemDescription}) Enable(d, b, false);
            SetFocus(GetDlgItem(d->window, kVRDItemRange));
        } else {
            d->state = kVRDStateSave;
        }
        break;
    case kVRDItemPicture:
        d->state = kVRDStateSecond;
        break;
    case kVRDItemButtonA:
    case kVRDItemButtonB:
    case kVRDItemButtonC:
    case kVRDItemButtonD:
        // The state tells VRDFileCommand which command to run once the dialog has ended. The
        // cancel is posted, not sent, so this handler finishes before it is handled.
        d->state = id == kVRDItemButtonA ? 4 : id == kVRDItemButtonB ? 5 : id == kVRDItemButtonC ? 7 : 8;
        PostMessageA(d->window, WM_COMMAND, IDCANCEL, 0);
        break;
    default:
        break;
    }
}

// --- The file command ---

uint32_t VRDFileCommand(VRDcAppl* app, const TKValue* args, uint32_t count, TKValue* result)
{
    // The argument is read as a signed 16-bit number: 0xFFFF is -1 and becomes kind 0, 0xFFFE is
    // -2 and becomes kind 6. A missing argument is kind 0 too.
    int32_t kind = count > 0 && Present(args[0]) ? int32_t(int16_t(args[0].payload)) : 0;
    if (kind == -1) kind = 0;
    if (kind == -2) kind = 6;
    const char* directory = count > 1 ? TextOf(args[1]) : "";
    const char* name = count > 2 ? TextOf(args[2]) : "";
    const uint32_t n1 = count > 3 && Present(args[3]) ? uint32_t(args[3].payload) : 0;
    const uint32_t n2 = count > 4 && Present(args[4]) ? uint32_t(args[4].payload) : 0;
    TKcObject* target = count > 5 && Present(args[5]) && args[5].type == kTKValObject
                            ? reinterpret_cast<TKcObject*>(args[5].payload)
                            : nullptr;
    uint32_t run = 100;
    // Kind 17 asks for a name without a dialog object; the property changes only when the answer
    // is 0.
    if (kind == 17) {
        char chosen[kVRDPathBuffer] = {};
        std::snprintf(chosen, sizeof chosen, "%s", app->file.Text(kVRDPropChosenName));
        run = VRDAskFileName(chosen, sizeof chosen);
        if (run == 0) app->file.SetText(kVRDPropChosenName, chosen);
    } else {
        if (!target) target = TKAppGetActiveDocument(app);
        auto* dialog = new VRDFileDialog(uint32_t(kind), directory, name, n1, n2, target);
        // Errors are held back until the dialog is deleted, then thrown on to the caller. Its
        // destructor frees the entries, so whatever the cases below take from them has to be used
        // or copied before that.
        const TKCaught caught = TKCatch([&] {
            VRDFileDialogSetup(dialog);
            run = VRDFileDialogRun(dialog);
            if (run == 0 && dialog->count) {
                switch (kind) {
                case 0:
                case 1:
                case 20:
                    if (app->scheduler && app->scheduler->current)
                        app->scheduler->current->state |= kTaskCommandBit;
                    VRDOpenChosenFiles(app, dialog, dialog->count);
                    break;
                case 4:
                    for (uint32_t i = 0; i < dialog->count && i < kVRDMaxChosen; ++i) {
                        TKValue arg;
                        TKValueInitRecord(&arg);
                        TKValueSetString(&arg, dialog->chosen[i]->name->GetPath(), 0);
                        TKExecuteCommand(app, nullptr, kVRDCmdRunCheck, &arg, 1, 0, 0);
                        TKValueClear(&arg);
                    }
                    break;
                case 6:
                case 7:
                case 18:
                case 21:
                    VRDSaveChosenFile(app, dialog, uint32_t(kind), dialog->target);
                    break;
                default:
                    // The remaining kinds open and save nothing here: they leave the first file's
                    // path and its second text in the properties.
                    app->file.SetText(kVRDPropChosenName, dialog->chosen[0]->name->GetPath());
                    app->file.SetText(kVRDPropChosenSecond, dialog->chosen[0]->second);
                    break;
                }
            } else if (run == 0 && dialog->state >= 4 && dialog->state <= 8 && dialog->state != 6) {
                // States 4, 5, 7 and 8 map to places 0 to 3: state 5 gives 5 - 4 = 1, state 7
                // gives 7 - 5 = 2, whose command gets 8 empty arguments. State 6 is kept out
                // above, as it would share place 1 with state 5.
                const uint32_t which = dialog->state <= 5 ? dialog->state - 4u : dialog->state - 5u;
                TKValue empty[8];
                for (TKValue& v : empty) TKValueInitRecord(&v);
                TKExecuteCommand(app, nullptr, kCmdCancelled[which], empty, kCancelledArgs[which], 0, 0);
            }
        });
        delete dialog;
        if (caught) TKThrow(caught.code);
    }
    if (result) TKValueSet(result, run, kTKValShort);
    return run;
}

void VRDFileOpenFile(VRDcAppl* app, VRDFileName* name, TKValue* args, uint32_t count)
{
    // The file is noted only after the open, so one whose open throws does not enter the recent
    // list.
    VRDOpenDocument(app, name, args, count, 0);
    VRDNoteRecentFile(name);
}

void VRDSaveChosenFile(VRDcAppl*, VRDFileDialog* dialog, uint32_t kind, TKcObject* target)
{
    VRDcCNVardle* doc = AsDocument(target);
    if (!doc || !dialog->count) return;
    VRDChosenFile* entry = dialog->chosen[0];
    const VRDFormatNameRecord* format = VRDFormatName(VRDFileDialogInit(), entry->format, 1, true);
    VRDFileRequest request{};
    entry->name->CopyPath(request.path, sizeof request.path);
    request.typeCode = entry->name->GetTypeCode();
    request.formatName = format ? format->name : nullptr;
    // The password is a pointer into the entry, not a copy, and so is the text below, so the entry
    // must live until the save returns. It goes along only when the answer was 1 and a password is
    // there.
    request.password = entry->passwordAnswer == 1 && *entry->second ? entry->second : nullptr;
    request.flags = kVRDRequestNoDialog | kVRDRequestFixedFormat;
    request.subject.sheets = 1;
    if (!format) {
        const VRDFileFormat* chosen = VRDFormatRecord(entry->format);
        TKReportError(kVRDErrUnknownFormat, chosen ? chosen->name : request.path, nullptr, nullptr, 0, 0);
    }
    // Kinds 7 and 18 save a copy with the entry's text; the others save the document as the file.
    if (kind == 7 || kind == 18) {
        // VRDCheckChosenFile read this text from the description field; it stays empty when the
        // kind or the format has none.
        request.text = entry->text;
        VRDContainerSaveFile(doc, &request, true, false);
    } else {
        VRDContainerSaveFile(doc, &request, false, false);
    }
}
