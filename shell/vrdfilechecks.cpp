// What the file dialog does with the names the user chose: the format of each from its
// extension (or the files that exist under the name), the confirmation of up to 32 names, and
// the ordered checks of each file against its format, the dialog's kind, target and options,
// the documents already open, its password and whether it opens read-only.
#include "shell/vrdfiledialog.h"

#include "framework/ids/ids.h"
#include "shell/base/vrderror.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrdappl.h"
#include "shell/vrdcommdlg.h"
#include "shell/vrdfilecommand.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmenus.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknameindex.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwmsgbox.h"

#include "platform/codepage/cplibrary.h"
#include "platform/win32/w32button.h"
#include "platform/win32/w32dialog.h"
#include "platform/win32/w32listbox.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32window.h"

#include <strings.h>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr TKCodePage kInterfaceCodePage = 1;
constexpr TKCodePage kPlatformCodePage = 2;
constexpr TKCodePage kFileSystemCodePage = 3;
constexpr uint32_t kConvertFlags = 0x42;
// VRDAskPassword cuts longer input to this length before the test, so characters past the
// fifteenth never count.
constexpr uint32_t kPasswordChars = 15;
constexpr uint16_t kParseChosen = 0xC007;
constexpr uint16_t kParseDisplay = 0xA007;

// Owns a name for one scope. An entry's own name is a bare pointer instead, because the entry
// keeps it until ReleaseEntries destroys it.
struct NameDeleter {
    void operator()(VRDFileName* n) const { VRDFileNameDtor(n, 1); }
};
using OwnedName = std::unique_ptr<VRDFileName, NameDeleter>;

VRDFileName* NewName(const char* text, uint16_t flags) { return VRDNewFileNameWith(text, flags); }

// A code without a record falls back to record 1, so callers can read the options without a null
// test; record 1 must therefore exist.
const VRDFileFormat& Format(uint8_t code)
{
    const VRDFileFormat* f = VRDFormatRecord(code);
    return f ? *f : *VRDFormatRecord(1);
}

bool NeedsQuestion(const VRDFileFormat& f) { return !(f.options & kVRDFormatNoModeQuestion); }

bool Checked(VRDFileDialog* d, int32_t id)
{
    return d->window && IsDlgButtonChecked(d->window, id) == BST_CHECKED;
}

// The focus goes to the control of the dialog; a dialog without it (one answered without being
// shown) leaves the focus where it is.
void FocusOn(VRDFileDialog* dialog, int32_t control)
{
    if (HWND item = GetDlgItem(dialog->window, control)) SetFocus(item);
}

// Refuses the newest entry with the code reported against its display name, or against the
// insert given.
uint32_t Refuse(VRDFileDialog* dialog, VRDChosenFile* entry, uint32_t code,
                int32_t control = kVRDItemFileName, const char* insert = nullptr)
{
    // Code 0 refuses without a message, for a question the user has just declined. The result is 0
    // either way, the refusal value of VRDCheckChosenFile, so a check can return this call
    // directly.
    if (code) {
        char shown[kVRDDialogText] = {};
        entry->name->GetDisplayText(shown, sizeof shown);
        VRDFileDialogReport(dialog, code, insert ? insert : shown, control);
    }
    dialog->state = kVRDStateNone;
    return 0;
}

// Format 0 of a list stands for format 1.
bool InKindList(VRDFileDialog* dialog, uint8_t format)
{
    const VRDFileTables* t = VRDFileDialogInit();
    for (uint32_t i = 0; i < dialog->kind->typeCount; ++i) {
        const uint8_t listed = dialog->kind->typeList[i] ? dialog->kind->typeList[i] : 1;
        if (listed == format) return true;
        // The list has been compared above, so this pass adds only format 0: with 1 in the list
        // and a table entry of format 0, that entry is read as 1 and format 0 is accepted.
        for (uint32_t e = 0; e < kVRDExtensionCount; ++e) {
            const VRDFileExtension& x = t->extensions[e];
            if ((x.format ? x.format : 1) == listed && x.format == format) return true;
        }
    }
    return false;
}

// The companion file of a format that keeps its formatting apart: its extension entry.
const char* CompanionExtension(uint8_t format)
{
    // The extensions are taken by their place in the table, so moving table entries changes the
    // companions without any error here. Null means the format has no companion to look at.
    const VRDFileTables* t = VRDFileDialogInit();
    switch (format) {
    case 8:
        return t->extensions[9].text;
    case 10:
    case 43:
        return t->extensions[11].text;
    case 44:
        return t->extensions[55].text;
    default:
        return nullptr;
    }
}

bool ReadOnlyOrLocked(VRDFileName* name) { return name->IsReadOnly() || name->IsLocked(); }

// The open-mode question of a read-only or locked file: 256 opens read-only, 258 declines.
uint32_t AskOpenModeQuestion(VRDChosenFile* entry)
{
    char shown[kVRDDialogText] = {};
    entry->name->GetDisplayText(shown, sizeof shown);
    const uint8_t answer =
        TKMessageBox(kVRDAskReadOnly, 0, kTKBoxOkCancel, shown, nullptr, nullptr, 0, 0, kTKIconQuestion);
    return answer == kTKResultOk ? kVRDOpenReadOnly : kVRDOpenReadWrite;
}

}  // namespace

// Returns the length of the converted text, and 0 for a missing window, an empty field or a failed
// read.
uint32_t VRDGetDlgText(VRDFileDialog* dialog, int32_t control, char* buffer, uint32_t size)
{
    // Size 0 must leave first: the writes to buffer[0] and buffer[size - 1] would both fall
    // outside the buffer.
    if (!size) return 0;
    buffer[0] = 0;
    char raw[kVRDDialogText * 3] = {};
    if (!dialog->window || !GetDlgItemTextA(dialog->window, control, raw, sizeof raw)) return 0;
    uint32_t n = size;
    // When the conversion fails, the unconverted text is used, cut to the buffer, so the user's
    // input is not lost.
    if (TKCharConvert(raw, -1, kPlatformCodePage, buffer, &n, kConvertFlags, kInterfaceCodePage, nullptr) !=
        0)
        std::snprintf(buffer, size, "%s", raw);
    buffer[size - 1] = 0;
    return uint32_t(std::strlen(buffer));
}

void VRDSetDlgText(VRDFileDialog* dialog, int32_t control, const char* text)
{
    if (dialog->window) VRDDlgSetItemText(dialog->window, control, text, 0);
}

void VRDFileDialogReport(VRDFileDialog* dialog, uint32_t code, const char* text, int32_t control)
{
    TKReportError(code, text, nullptr, nullptr, 0, kTKReportReturn);
    if (!dialog->window) return;
    // EnableWindow sends its messages before it returns, so the flag is up for just the time in
    // which the button reacts.
    dialog->busy = true;
    EnableWindow(GetDlgItem(dialog->window, IDOK), TRUE);
    dialog->busy = false;
    FocusOn(dialog, control ? control : kVRDItemFileName);
}

// Looks up the extension of name in the table and gives back the format, while fill receives the
// type code and any extension tried. 0 lets the caller go on, another value is the code to report.
// A save kind passes checkExistence as false.
uint32_t VRDDetectFileType(VRDFileDialog*, VRDFileName* name, uint8_t selected, VRDFileName* fill,
                           uint8_t* format, bool checkExistence, bool requireExisting)
{
    const VRDFileTables* t = VRDFileDialogInit();
    *format = selected;
    char extension[kVRDPathBuffer] = {};
    const bool hasExtension = name->GetExtension(extension, sizeof extension) == 0 && *extension;
    const VRDFileExtension* found = nullptr;
    if (hasExtension) {
        for (uint32_t i = 0; i < kVRDExtensionCount && !found; ++i)
            if (strcasecmp(t->extensions[i].text, extension) == 0) found = &t->extensions[i];
        if (found) {
            *format = found->format;
            fill->SetTypeCode(found->typeCode);
            // One extension can stand under several formats, so a later entry of the selected
            // format overrides the first. If the first entry gives format 1 and a later one 8, a
            // user who selected 8 gets 8.
            for (const VRDFileExtension* e = found + 1; e < t->extensions + kVRDExtensionCount; ++e)
                if (strcasecmp(e->text, extension) == 0 && e->format == selected) {
                    *format = selected;
                    fill->SetTypeCode(e->typeCode);
                    break;
                }
        } else if (checkExistence) {
            // The texts of further extensions that only some formats know.
            const struct {
                uint32_t id;
                uint8_t format;
            } extra[] = {{329, 22}, {362, 21}, {367, 45}, {370, 45}};
            for (const auto& x : extra) {
                char text[32] = {};
                if (VRDDialogText(x.id, text, sizeof text) && strcasecmp(text, extension) == 0) {
                    *format = x.format;
                    // Only a mark that the extension is known: nothing of this table entry is read
                    // afterwards, and fill keeps the type code it had.
                    found = &t->extensions[0];
                    break;
                }
            }
        }
    }
    // With a known extension just this one name is tried. Accessibility comes first, so a drive
    // that is not ready gets its own code instead of a report of a missing file.
    if (found && requireExisting) {
        if (!name->IsAccessible()) return kVRDErrDriveNotReady;
        if (!name->Exists()) return kVRDWarnNoSuchFile;
        return 0;
    }
    if (!found && checkExistence && requireExisting) {
        if (!name->IsAccessible()) return kVRDErrDriveNotReady;
        if (name->Exists()) {
            if (!*format) *format = 1;
            return 0;
        }
        // Every extension of the selected format in turn, the first added, the others set.
        char original[kVRDPathBuffer] = {};
        fill->CopyPath(original, sizeof original);
        bool first = true;
        for (uint32_t i = 0; i < kVRDExtensionCount; ++i) {
            const VRDFileExtension& e = t->extensions[i];
            // With nothing selected each extension of the table is tried; otherwise an entry
            // qualifies by its type code or its format.
            if (selected && e.typeCode != selected && e.format != selected) continue;
            if (first)
                fill->AddExtension(e.text);
            else
                fill->SetExtension(e.text);
            first = false;
            // A hit leaves the extension in fill, so the entry's name becomes that of the file
            // found.
            if (fill->Exists()) {
                fill->SetTypeCode(e.typeCode);
                *format = e.format;
                return 0;
            }
        }
        // Without a hit fill still carries the last extension tried, so the original path is put
        // back before the refusal.
        fill->SetPath(original);
        return kVRDWarnNoSuchFile;
    }
    // For a save, a name whose extension the table does not know gets the one of the selected
    // format; a known extension stays and has already decided the format.
    if (!found && !checkExistence)
        if (const char* own = VRDFormatExtension(selected)) fill->AddExtension(own);
    return 0;
}

// Returns 0 when every name taken was accepted and 1 when one was refused, in which case no entry
// is left. Each name is parsed, given a format and passed to VRDCheckChosenFile before the next is
// looked at.
uint32_t VRDFileDialogConfirm(VRDFileDialog* dialog, OPENFILENAMEA* request)
{
    char* names = nullptr;
    const bool several = dialog->Multiple() && dialog->window &&
                         SendDlgItemMessageA(dialog->window, kVRDItemFileList, LB_GETSELCOUNT, 0, 0) > 1;
    if (several) names = VRDDlgMultiSelection(dialog->window);
    char saved[kVRDDialogText] = {};
    std::snprintf(saved, sizeof saved, "%s", request->lpstrFile);
    if (!names) {
        // A zero after the folder: the platform's own list of several names.
        const size_t first = std::strlen(request->lpstrFile);
        // In a list the name offset lies behind the first terminator. For C:\DATA, zero, A.X the
        // first string has 7 characters and the offset is 8, so it is a list; for C:\DATA\A.X the
        // length is 11 and the offset 8, so it is one path.
        const bool list =
            request->nFileOffset > first && first + 1 < request->nMaxFile && request->lpstrFile[first + 1];
        size_t total = first + 1;
        if (list)
            while (total < request->nMaxFile && request->lpstrFile[total])
                total += std::strlen(request->lpstrFile + total) + 1;
        // total counts each string with its terminator; the extra zero-filled byte adds the empty
        // string that ends the list. A path of 11 characters gives total 12 and a block of 13, so
        // the test for more names has a byte to read.
        names = static_cast<char*>(TKMemAlloc(kTKGeneralPool, total + 1, kTKMemZeroFill, 0));
        std::memcpy(names, request->lpstrFile, total);
    }
    struct Freer {
        char* block;
        ~Freer() { TKMemFree(block); }
    } freer{names};
    const char* next = names;
    // A second string means the first is the folder and the names follow; a string alone is a
    // complete path.
    const bool hasMore = next[std::strlen(next) + 1] != 0;
    const char* folder = hasMore ? next : nullptr;
    if (hasMore) next += std::strlen(next) + 1;
    bool refused = false;
    while (*next && dialog->count < kVRDMaxChosen && !refused) {
        const char* item = next;
        next += std::strlen(next) + 1;
        const TKCaught caught = TKCatch([&] {
            // Counted before anything can fail, because VRDCheckChosenFile finds the newest entry
            // at count - 1. If a throw comes before the slot is filled, ReleaseEntries skips its
            // null pointer.
            ++dialog->count;
            if (std::strlen(item) >= kVRDPathBuffer) TKThrow(kVRDWarnExtensionTooLong);
            char path[kVRDDialogText] = {};
            if (folder) {
                const size_t f = std::strlen(folder), n = std::strlen(item);
                // One byte is reserved for a separator and one for the terminator: C:\DATA with
                // A.X needs 7 + 1 + 3 + 1 = 12 bytes.
                if (f + 1 + n + 1 > sizeof path) TKThrow(kVRDWarnExtensionTooLong);
                const size_t separator = f && folder[f - 1] == '\\' ? 0 : 1;
                std::memcpy(path, folder, f);
                if (separator) path[f] = '\\';
                std::memcpy(path + f + separator, item, n + 1);
                dialog->multiFile = 1;
            } else {
                std::snprintf(path, sizeof path, "%s", item);
                const size_t n = std::strlen(path);
                if (n && path[n - 1] == '.') path[n - 1] = 0;
            }
            char system[kVRDDialogText * 3] = {};
            uint32_t size = sizeof system;
            // The round trip leaves the path in the form the file system's code page can hold. If
            // the first conversion fails, the path stays as it was.
            if (TKCharConvert(path, -1, kInterfaceCodePage, system, &size, kConvertFlags, kFileSystemCodePage,
                              nullptr) == 0) {
                size = sizeof path;
                TKCharConvert(system, -1, kFileSystemCodePage, path, &size, kConvertFlags, kInterfaceCodePage,
                              nullptr);
            }
            auto* entry = static_cast<VRDChosenFile*>(
                TKMemAlloc(kTKGeneralPool, sizeof(VRDChosenFile), kTKMemZeroFill, 0));
            // Stored as soon as it exists, so ReleaseEntries frees it when a later step throws.
            // The zero fill means no answer given, no password and no text.
            dialog->chosen[dialog->count - 1] = entry;
            // Two names from one path: the detection reads the extension and tests existence on
            // probe while it rewrites entry->name.
            OwnedName probe(NewName(path, kParseChosen));
            entry->name = NewName(path, kParseChosen);
            entry->openMode = kVRDOpenDefault;
            uint8_t format = 1;
            // Kind 2 skips the detection and keeps format 1.
            if (dialog->kind->kind != 2) {
                const uint32_t code = VRDDetectFileType(dialog, probe.get(), dialog->format, entry->name,
                                                        &format, !dialog->kind->save, dialog->Flag(1, 7));
                if (code) TKThrow(code);
            }
            entry->format = format;
            // The check has already reported what it had to; code 0 still counts as caught and
            // ends the loop, but brings no second message.
            if (!VRDCheckChosenFile(dialog, entry->name)) TKThrow(0);
        });
        if (caught) {
            refused = true;
            if (caught.code) {
                OwnedName shown(NewName(item, kParseDisplay));
                char text[kVRDDialogText] = {};
                shown->GetDisplayText(text, sizeof text);
                VRDFileDialogReport(dialog, caught.code, text, kVRDItemFileName);
            }
        }
    }
    if (refused) {
        // One refused name discards the accepted ones too, so the user confirms the whole
        // selection again. The state is then read back from the two boxes, since Refuse has reset
        // it.
        dialog->ReleaseEntries();
        if (dialog->multiFile) std::snprintf(request->lpstrFile, request->nMaxFile, "%s", saved);
        dialog->multiFile = dialog->textReplaced = 0;
        dialog->state = Checked(dialog, kVRDItemSecondOption) ? kVRDStateSecond
                        : Checked(dialog, kVRDItemCombine)    ? kVRDStateCombine
                                                              : kVRDStateNone;
        return 1;
    }
    dialog->textFormat = Checked(dialog, kVRDItemTextFormat);
    // Text is left only when the array is full: the names already accepted stay, and the rest are
    // dropped with a warning.
    if (*next) TKReportError(kVRDWarnTooManyFiles, nullptr, nullptr, nullptr, 0, 0);
    return 0;
}

// Checks the newest entry and returns 1 to accept it or 0 to refuse it. Tests on the format come
// before those that ask the user or read the file, so an unsuitable format costs no question.
uint32_t VRDCheckChosenFile(VRDFileDialog* dialog, VRDFileName*)
{
    VRDChosenFile* entry = dialog->chosen[dialog->count - 1];
    const VRDFileFormat& f = Format(entry->format);
    const uint16_t kind = dialog->kind->kind;
    const uint8_t state = dialog->state;
    const bool combines = f.options & kVRDFormatCombines;
    const bool opens = f.options & kVRDFormatOpens;
    // The checks sit in a lambda so that each of their returns still passes through the code below
    // that enables OK again.
    const uint32_t accepted = [&]() -> uint32_t {
        if (!dialog->kind->save && !opens && !(combines && (state == kVRDStateCombine || kind == 12)))
            return Refuse(dialog, entry, kVRDWarnOpenRefused);
        // A save kind names the format this build cannot write, and the dialog stays up.
        if (dialog->kind->save && !VRDFormatName(VRDFileDialogInit(), entry->format, 1, true))
            return Refuse(dialog, entry, kVRDErrUnknownFormat, kVRDItemFileName, f.name);
        if (dialog->Flag(3, 3) && !InKindList(dialog, entry->format))
            return Refuse(dialog, entry, kVRDWarnNotThisKind);
        if (dialog->Flag(1, 6) && dialog->target && !(f.options & kVRDFormatTarget) && dialog->numbers[0])
            return Refuse(dialog, entry, kVRDWarnNoTarget);
        if (dialog->Flag(2, 3) && NeedsQuestion(f) && (f.options & kVRDFormatSecondOption) &&
            state == kVRDStateSave)
            return Refuse(dialog, entry, kVRDWarnSecondNotNow, kVRDItemSecondOption);
        if (state == kVRDStateSecond && !(f.options & kVRDFormatSecondOption))
            return Refuse(dialog, entry, kVRDWarnNoSecond);
        // Save state refuses a format that needs the mode question, with two exceptions: kind 19
        // altogether, and kind 15 with format 15 when its option bit is set.
        if (state == kVRDStateSave && NeedsQuestion(f) && kind != 19 &&
            !(kind == 15 && entry->format == 15 && (f.options & kVRDFormatKind15)))
            return Refuse(dialog, entry, kVRDWarnModeQuestion);
        if (dialog->Flag(2, 4)) {
            if (!opens && state != kVRDStateCombine) return Refuse(dialog, entry, kVRDWarnCannotOpen);
            if (state == kVRDStateCombine && !combines) return Refuse(dialog, entry, kVRDWarnCannotCombine);
        }
        if (dialog->kind->nameSource) {
            bool open = false;
            // Formats 23 and 24 in the second state are tested twice: mode 1 refuses a file open
            // in a document other than the active one, then mode 0 only finds out whether it is
            // open. They go on to the remaining checks, while other files flagged as open are
            // accepted at once.
            const bool special = (entry->format == 23 || entry->format == 24) && state == kVRDStateSecond;
            uint32_t code = VRDCheckAlreadyOpen(dialog, entry, special ? 1 : state, false, &open);
            if (special && !code && !open) code = VRDCheckAlreadyOpen(dialog, entry, 0, false, &open);
            if (code) return Refuse(dialog, entry, code);
            entry->alreadyOpen = open;
            if (open && !special) return 1;
        }
        if (dialog->kind->save && !entry->replaceAnswer &&
            VRDAskReplace(entry->name, &entry->replaceAnswer, (f.word2 & 0x2) ? 1 : 2))
            return Refuse(dialog, entry, 0);
        if (dialog->Flag(1, 5) &&
            VRDAskFilePassword(dialog, entry->name, &entry->passwordAnswer, (f.word2 & 0x2) ? 1 : 2))
            return Refuse(dialog, entry, 0);
        if (dialog->Flag(3, 2) && VRDAskFilePassword(dialog, entry->name, &entry->passwordAnswer, 0))
            return Refuse(dialog, entry, 0);
        if (dialog->Flag(1, 1) && (f.options & kVRDFormatDescription))
            VRDGetDlgText(dialog, kVRDItemDescription, entry->text, sizeof entry->text);
        if (dialog->Flag(2, 1) || dialog->Flag(2, 0)) {
            VRDcProtectionRecord protection(0);
            VRDReadProtection(&protection, entry->name, 0);
            if (dialog->Flag(2, 1)) {
                if (Checked(dialog, kVRDItemReadOnly)) {
                    entry->openMode = kVRDOpenReadOnly;
                } else {
                    entry->openMode = kVRDOpenDefault;
                    const int32_t type = entry->name->GetTypeCode();
                    // With the box unchecked, an existing file of these types whose attribute bit
                    // 0x02 is clear opens read-only without a question; the others go to
                    // VRDAskOpenMode, which returns 100 when the user declines.
                    if (entry->name->Exists() && !(protection.attributes[0] & 0x02) &&
                        (VRDIsNativeOrCompound(type) || type == 8))
                        entry->openMode = kVRDOpenReadOnly;
                    if (entry->openMode != kVRDOpenReadOnly && VRDAskOpenMode(dialog, entry))
                        return Refuse(dialog, entry, 0);
                }
            }
        }
        if (dialog->Flag(2, 0)) {
            const uint32_t code = VRDAskPassword(dialog, entry, true);
            if (code) return Refuse(dialog, entry, code == 100 ? 0 : code);
        }
        if (dialog->Flag(3, 1)) {
            char path[kVRDPathBuffer] = {};
            entry->name->CopyPath(path, sizeof path);
            TKValue args[1], result;
            TKValueInitRecord(&args[0]);
            TKValueInitRecord(&result);
            TKValueSetString(&args[0], path, 0);
            if (VRDcAppl* app = VRDGetApp()) TKExecuteCommand(app, &result, kVRDCheckCommand, args, 1, 0, 0);
            // The answer has to be read before the result is cleared; a zero payload means the
            // file is refused.
            const bool refused = !result.payload;
            TKValueClear(&args[0]);
            TKValueClear(&result);
            if (refused) return Refuse(dialog, entry, kVRDWarnCheckRefused);
        }
        return 1;
    }();
    if (dialog->window) {
        dialog->busy = true;
        EnableWindow(GetDlgItem(dialog->window, IDOK), TRUE);
        dialog->busy = false;
        FocusOn(dialog, kVRDItemFileName);
    }
    return accepted;
}

// The mode decides what an open file means: 1 allows it only as the active document, 6 never, 0
// and 3 allow it and tell the caller through open. With other modes it is neither refused nor
// flagged.
uint32_t VRDCheckAlreadyOpen(VRDFileDialog*, VRDChosenFile* entry, uint32_t mode, bool report, bool* open)
{
    *open = false;
    VRDcAppl* app = VRDGetApp();
    TKcObject* found = app ? VRDFindOpenFile(app, entry->name) : nullptr;
    if (!found) return 0;
    uint32_t code = 0;
    switch (mode) {
    case 1: {
        TKcObject* active = TKAppGetActiveDocument(app);
        if (found != active) code = kVRDWarnAlreadyOpen;
        break;
    }
    case 6:
        code = kVRDWarnAlreadyOpen;
        break;
    case 0:
    case 3:
        *open = true;
        break;
    default:
        break;
    }
    if (code && report) {
        char shown[kVRDDialogText] = {};
        entry->name->GetDisplayText(shown, sizeof shown);
        TKReportError(code, shown, nullptr, nullptr, 0, 0);
    }
    return code;
}

uint32_t VRDAskOpenMode(VRDFileDialog*, VRDChosenFile* entry)
{
    const VRDFileFormat& f = Format(entry->format);
    bool restricted = ReadOnlyOrLocked(entry->name);
    if (!restricted)
        if (const char* companion = CompanionExtension(entry->format)) {
            // The companion's name is made on a copy, so the entry keeps its own extension. A
            // companion that does not exist restricts nothing.
            OwnedName other(VRDNewFileNameCopy(entry->name));
            other->SetExtension(companion);
            restricted = other->Exists() && ReadOnlyOrLocked(other.get());
        }
    if (!restricted) return 0;
    const uint32_t mode = (f.options & kVRDFormatReadOnlyBox) ? kVRDOpenReadOnly : AskOpenModeQuestion(entry);
    if (mode == kVRDOpenReadWrite) return 100;
    entry->openMode = mode;
    return 0;
}

// Returns 0 when nothing stands in the way: the type has no password, no protection was read, or
// the password fits. 100 is a cancelled question.
uint32_t VRDAskPassword(VRDFileDialog* dialog, VRDChosenFile* entry, bool report)
{
    if (!VRDIsPasswordFileType(entry->name->GetTypeCode())) return 0;
    VRDcProtectionRecord protection(0);
    if (!VRDReadProtection(&protection, entry->name, 0)) {
        VRDClearText(entry->second, sizeof entry->second);
        return 0;
    }
    for (;;) {
        // A password already in the entry is tried first without asking. After a failure it is
        // cleared, so the next round asks; with report set the loop ends only on a fitting
        // password or a cancel.
        if (!*entry->second &&
            !VRDAskPasswordText(dialog, entry->name, entry->second, sizeof entry->second, dialog->target))
            return 100;
        // Index 15 becomes the terminator: of 20 characters typed, the first 15 are tested and
        // kept.
        if (std::strlen(entry->second) > kPasswordChars) entry->second[kPasswordChars] = 0;
        if (VRDTestPassword(&protection, entry->name, entry->second)) {
            entry->number = 1;
            return 0;
        }
        VRDClearText(entry->second, sizeof entry->second);
        if (!report) return kVRDWarnWrongPassword;
        char shown[kVRDDialogText] = {};
        entry->name->GetDisplayText(shown, sizeof shown);
        TKReportError(kVRDWarnWrongPassword, shown, nullptr, nullptr, 0, 0);
    }
}
