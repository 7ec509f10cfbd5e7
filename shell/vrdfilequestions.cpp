// What the checks of chosen files ask of a file and of the user: a file's protection and
// whether a password opens it, the password question for a protected file that a save would
// replace, the password text, a name from a nested dialog, the previews of the selected file's
// description and title, and the open document of a file.
#include "shell/vrdfilecommand.h"

#include "shell/base/vrderror.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrdappl.h"
#include "shell/vrdcontainerfile.h"
#include "shell/vrdfiledialog.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdmenus.h"
#include "shell/vrdopendoc.h"
#include "shell/vrdpropset.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknameindex.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkstorage.h"
#include "framework/windows/tkwmsgbox.h"

#include "platform/win32/w32dialog.h"
#include "platform/win32/w32edit.h"
#include "platform/win32/w32message.h"
#include "platform/win32/w32msgbox.h"
#include "platform/win32/w32window.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint16_t kPasswordDialog = 1610;
constexpr int32_t kPasswordField = 101;
constexpr int32_t kPasswordFileText = 102;
constexpr uint32_t kPasswordBytes = 16;

struct PasswordAsk {
    const char* shown;
    char* buffer;
    uint32_t size;
};

// The question being asked: one modal password dialog at a time.
PasswordAsk* asking = nullptr;

INT_PTR PasswordProc(HWND window, UINT message, WPARAM first, LPARAM)
{
    PasswordAsk* ask = asking;
    switch (message) {
    case WM_INITDIALOG:
        if (!ask) return FALSE;
        SetDlgItemTextA(window, kPasswordFileText, ask->shown);
        SendDlgItemMessageA(window, kPasswordField, EM_LIMITTEXT, kPasswordBytes - 1, 0);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(first) == IDOK && ask) {
            GetDlgItemTextA(window, kPasswordField, ask->buffer, int32_t(ask->size));
            EndDialog(window, IDOK);
            return TRUE;
        }
        if (LOWORD(first) == IDCANCEL) {
            EndDialog(window, IDCANCEL);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

// The header of the file's workbook value read with the text (null: none): 0 when it opens,
// the wrong-password warning when a password guards it; other failures are raised.
uint32_t ReadHeader(VRDFileName* name, const char* text)
{
    const int32_t type = name->GetTypeCode();
    const char* valueName = nullptr;
    const char* typeName = nullptr;
    if (!VRDWorkbookValue(uint8_t(type), &valueName, &typeName)) return 0;
    auto* storage = new (kTKAllocUnmanaged, kTKGeneralPool) TKcBentoRootStorage(0);
    auto* archive = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcStreamArchive(0);
    auto* check = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcFileCheck(0);
    check->fileType = uint8_t(type);
    uint32_t answer = 0;
    const TKCaught caught = TKCatch([&] {
        TKcStorageRoot* root = storage->Attach(name, kTKAccessRead);
        storage->Open(false, true);
        archive->Open(root->OpenStream(valueName, typeName), kTKArchiveReading);
        VRDStreamHeader header{};
        answer = VRDReadStreamHeader(archive, &header, check, text);
    });
    archive->cipher = nullptr;
    delete archive;
    delete check;
    delete storage;
    if (caught) TKThrow(caught.code);
    return answer;
}

}  // namespace

VRDcProtectionRecord::VRDcProtectionRecord(uint16_t mode) : TKcBasicObject(kTKModeBase)
{
    TKConstructed(this, mode);
}

bool VRDReadProtection(VRDcProtectionRecord* record, VRDFileName* name, uint32_t)
{
    record->isProtected = 0;
    std::memset(record->attributes, 0, sizeof record->attributes);
    if (!name->Exists()) return false;
    if (!name->IsReadOnly()) record->attributes[0] |= 0x02;
    // A probe: a file that cannot be read is reported by its open, once, with its name.
    TKQuietSection quiet;
    const TKCaught caught =
        TKCatch([&] { record->isProtected = ReadHeader(name, nullptr) == kVRDWarnWrongPassword; });
    return caught ? false : record->isProtected != 0;
}

bool VRDTestPassword(VRDcProtectionRecord* record, VRDFileName* name, const char* text)
{
    if (!record->isProtected) return false;
    uint32_t answer = kVRDWarnWrongPassword;
    TKQuietSection quiet;
    TKCatch([&] { answer = ReadHeader(name, text); });
    return answer == 0;
}

uint32_t VRDAskFilePassword(VRDFileDialog* dialog, VRDFileName* name, uint8_t* answer, uint32_t mode)
{
    *answer = 2;
    if (!name->Exists()) return 0;
    VRDcProtectionRecord protection(0);
    if (!VRDReadProtection(&protection, name, 0)) return 0;
    char shown[kVRDDialogText] = {};
    name->GetDisplayText(shown, sizeof shown);
    const uint8_t kind = mode == 1 ? kTKBoxYesNoCancel : kTKBoxYesNo;
    const uint8_t reply =
        TKMessageBox(kVRDAskKeepPassword, 0, kind, shown, nullptr, nullptr, 0, 0, kTKIconQuestion);
    if (reply == kTKResultCancel) {
        *answer = 3;
        return 100;
    }
    if (reply != kTKResultYes) return 0;
    VRDChosenFile* entry = dialog->count ? dialog->chosen[dialog->count - 1] : nullptr;
    if (!entry) return 0;
    if (!VRDAskPasswordText(dialog, name, entry->second, sizeof entry->second, dialog->target)) {
        *answer = 3;
        return 100;
    }
    *answer = 1;
    return 0;
}

uint32_t VRDAskPasswordText(VRDFileDialog* dialog, VRDFileName* name, char* buffer, uint32_t size, TKcObject*)
{
    char shown[kVRDDialogText] = {};
    name->GetDisplayText(shown, sizeof shown);
    if (VRDcAppl* app = VRDGetApp()) app->file.SetText(kVRDPropChosenName, shown);
    char typed[kPasswordBytes] = {};
    PasswordAsk ask{shown, typed, sizeof typed};
    PasswordAsk* previous = asking;
    asking = &ask;
    const INT_PTR result = DialogBoxParamA(HINSTANCE(TKGetMainModule()), MAKEINTRESOURCEA(kPasswordDialog),
                                           dialog && dialog->window ? dialog->window : GetActiveWindow(),
                                           PasswordProc, reinterpret_cast<LPARAM>(&ask));
    asking = previous;
    const bool entered = result == IDOK;
    if (entered) std::snprintf(buffer, size, "%s", typed);
    VRDClearText(typed, sizeof typed);
    return entered;
}

uint32_t VRDAskFileName(char* buffer, uint32_t size)
{
    auto* dialog = new VRDFileDialog(17, nullptr, buffer, 0, 0, nullptr);
    uint32_t run = 100;
    const TKCaught caught = TKCatch([&] {
        VRDFileDialogSetup(dialog);
        run = VRDFileDialogRun(dialog);
    });
    if (!caught && run == 0 && dialog->count)
        dialog->chosen[0]->name->CopyPath(buffer, size);
    else if (size)
        buffer[0] = 0;
    VRDFileDialogDelete(dialog);
    if (caught) TKThrow(caught.code);
    return run;
}

void VRDReadSummaryTitle(VRDFileDialog* dialog)
{
    char selected[kVRDDialogText] = {}, text[769] = {};
    VRDGetDlgText(dialog, kVRDItemFileName, selected, sizeof selected);
    VRDFileName* name = nullptr;
    TKCatch([&] { name = VRDNewFileName(selected); });
    if (name && name->Exists()) TKFileReadDocProperty(name, text, sizeof text, 0);
    VRDFileNameDtor(name, 1);
    VRDSetDlgText(dialog, kVRDItemDescription, text);
}

void VRDShowTitlePreview(VRDFileDialog* dialog)
{
    char selected[kVRDDialogText] = {}, text[769] = {};
    VRDGetDlgText(dialog, kVRDItemFileName, selected, sizeof selected);
    VRDFileName* name = nullptr;
    TKCatch([&] { name = VRDNewFileName(selected); });
    if (name && name->Exists()) TKFileReadDocProperty(name, text, sizeof text, 1);
    VRDFileNameDtor(name, 1);
    VRDSetDlgText(dialog, kVRDItemTitle, text);
}

bool VRDIsPasswordFileType(int32_t t)
{
    switch (t) {
    case 1:
    case 2:
    case 3:
    case 6:
    case 36:
    case 7:
    case 8:
    case 10:
    case 31:
    case 32:
    case 33:
    case 35:
    case 38:
    case 43:
    case 44:
        return true;
    default:
        return false;
    }
}

bool VRDIsNativeOrCompound(int32_t t) { return t == 1 || t == 2 || t == 3 || t == 6 || t == 36 || t == 7; }

void VRDClearText(char* text, uint32_t size)
{
    volatile char* p = text;
    while (size--) *p++ = 0;
}

TKcObject* VRDFindOpenFile(VRDcAppl* app, VRDFileName* name)
{
    TKcNameIndexObj* index = VRDAppGetFileIndex(app);
    if (!index) return nullptr;
    for (TKListLink* l = index->entries->First(); l && l->object; l = l->next) {
        auto* doc = TKCastTo<VRDcCNVardle>(l->object, kVRDcCNVardleId);
        if (doc && doc->fileName &&
            (doc->fileName->Compare(name, 0) == 1 || doc->fileName->CompareFurther(name) == 1))
            return doc;
    }
    return nullptr;
}

namespace {

template <typename Make>
VRDFileName* Made(Make&& make)
{
    void* memory = TKMemAlloc(kTKObjectsPool, sizeof(VRDFileName), 0, kTKCleanupNone);
    if (!memory) TKThrow(kTKErrOutOfMemory);
    VRDFileName* name = nullptr;
    const TKCaught caught = TKCatch([&] { name = make(memory); });
    if (caught) {
        TKMemFree(memory);
        TKThrow(caught.code);
    }
    return name;
}

}  // namespace

VRDFileName* VRDNewFileNameWith(const char* text, uint16_t flags)
{
    return Made([&](void* m) { return ::new (m) VRDFileName(text, 0, flags); });
}

VRDFileName* VRDNewFileNameIn(const char* directory, const char* file, uint16_t flags)
{
    return Made([&](void* m) { return ::new (m) VRDFileName(directory, file, 0, flags); });
}

VRDFileName* VRDNewFileNameCopy(const VRDFileName* other)
{
    return Made([&](void* m) { return ::new (m) VRDFileName(*other); });
}
