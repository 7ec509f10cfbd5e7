// The ZintMaster list dialog: its entries read once from the ZintMaster directory (a fixed
// first entry, then every file of the extension under its document title) and its answers to
// the component's item requests.
#include "framework/windows/tkwzintmaster.h"

#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/windows/tkwcollection.h"
#include "framework/windows/tkwplatform.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Answers a dialog's item requests from a list of files built on the first list request.
// NotifyItem sends that request to MakeEntries, which finds the directory, walks the matching
// files and stores each title with a running number as its value and the file name as its extra.
// The other answers go through ChosenFile, which turns the selection number back into a file name.
// Paths and document properties come through this borrowed pointer; while it is null the list gets
// the first entry alone and descriptions stay empty.
const TKZintMasterFileServices* gServices = nullptr;

// A text between the interface's code page (1) and the platform's (2), cut to size bytes.
std::string Converted(const char* text, TKCodePage from, TKCodePage to, uint32_t size)
{
    std::string out(size, '\0');
    uint32_t room = size;
    // The string starts at full size as the output buffer and is then cut at its first zero. A
    // result other than kTKTextDone gives an empty string, which MakeEntries takes as a failed
    // conversion.
    if (TKCharConvert(text, -1, from, out.data(), &room, 0x2, to, nullptr) != kTKTextDone) return {};
    out.resize(std::strlen(out.c_str()));
    return out;
}

// A string resource of the framework, or the empty text.
std::string Text(uint32_t id)
{
    const char* text = TKLoadString(id, nullptr);
    // Copied before the resource is released, so the result does not depend on the loaded text.
    std::string out = text ? text : "";
    if (text) TKResourceRelease(text);
    return out;
}

void PutText(TKcDialogIface* part, TKDlgItemRequest* item, const char* text)
{
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSetString(&value, text ? text : "", 0);
    TKDlgPutItemValue(part, item, &value);
    TKValueClear(&value);
}

void PutNumber(TKcDialogIface* part, TKDlgItemRequest* item, int32_t number)
{
    TKValue value;
    TKValueInitRecord(&value);
    TKValueSet(&value, uint32_t(number), kTKValLong);
    value.flags = 0;
    TKDlgPutItemValue(part, item, &value);
    TKValueClear(&value);
}

}  // namespace

void TKSetZintMasterFileServices(const TKZintMasterFileServices* services) { gServices = services; }
const TKZintMasterFileServices* TKGetZintMasterFileServices() { return gServices; }

ZintMasterListDialog::ZintMasterListDialog(TKcWindow* parent, TKcObject* owner, uint16_t mode)
    : UIMScDialog(parent, owner, kTKDlgModal, kTKModeBase)
{
    classTag = "ZMLD";
    TKConstructed(this, mode);
}

ZintMasterListDialog::~ZintMasterListDialog() { delete entries; }

const char* ZintMasterListDialog::ChosenFile() const
{
    // Before the list is built the selection is -1, and the fixed first entry has no file; both
    // give null, which PutText turns into an empty text.
    if (!entries || selection < 0 || uint32_t(selection) == firstEntry) return nullptr;
    // The selection is an entry's value, not its position, so the entries are searched for it.
    for (uint32_t i = 0; i < entries->Count(); ++i)
        if (entries->Item(int32_t(i))->value == selection) {
            const TKValue* name = TKCollectionGetExtra(entries, int32_t(i));
            return name && name->type == kTKValText ? TKValueText(name) : nullptr;
        }
    return nullptr;
}

void ZintMasterListDialog::MakeEntries(TKDlgItemRequest* item)
{
    // The list is built once per dialog. The collection is set before the directory is read, so an
    // early return below leaves a list with just the first entry, and a later request does not try
    // again.
    if (entries) return;
    entries = new TKCollection(0, 0);
    int32_t counter = 0;
    firstEntry = uint32_t(counter);
    // The first entry takes number 0 and is selected; the counter moves to 1, the number of the
    // first file.
    selection = counter++;
    const std::string first = Text(kTKTextZintFirst);
    TKCollectionAdd(entries, first.c_str(), 0, kTKZintFirstFlags, 0);

    // The directory: the preference of the item's object, when it has a value.
    TKValue path;
    TKValueInitRecord(&path);
    // Reports are silenced and errors caught, because a missing preference is an accepted case:
    // the directory then keeps its present contents. As the error does not leave TKCatch, the
    // previous hook is put back either way.
    TKErrorReportHook previous = TKSetErrorReportHook(TKQuietReportHook);
    TKCatch([&] {
        if (TKcObject* object = TKDlgResolveObject(&iface, item->ObjectRef()))
            TKInvokeById(object, 0, kTKPropZintMasterPath, &path, 1);
    });
    TKSetErrorReportHook(previous);
    // The text is cut to 779 characters and a terminator.
    if (!(path.flags & kTKValEmpty) && path.type == kTKValText && TKValueText(&path))
        std::snprintf(directory, sizeof directory, "%s", TKValueText(&path));
    TKValueClear(&path);

    const TKZintMasterFileServices* files = gServices;
    char pattern[kTKZintPathBytes] = {};
    const std::string extension = Text(kTKTextZintExtension);
    // Every name with the extension: the file-name object keeps the dot of "*." in the name, so
    // the pattern's name is "*" alone.
    if (!files || !files->path(directory, "*", extension.c_str(), pattern, sizeof pattern)) return;
    const std::string platformPattern = Converted(pattern, 1, 2, kTKZintPathBytes);
    char found[kTKZintPathBytes] = {};
    HANDLE search =
        platformPattern.empty() ? 0 : TKFindFirstFile(platformPattern.c_str(), kTKFindFiles, found);
    if (!search) return;
    std::string noTitle;
    bool noTitleLoaded = false;
    do {
        const std::string name = Converted(found, 2, 1, kTKZintPathBytes);
        // In a do-while loop, continue goes to the condition, so the search still advances. The
        // skipped file uses up no number.
        if (name.empty()) continue;
        char title[kTKZintPropertyBytes] = {};
        const char* text = title;
        if (!files->property(directory, name.c_str(), kTKZintTitle, title, sizeof title) || !title[0]) {
            // Loaded at the first file without a title and then reused. The separate flag keeps an
            // empty resource text from being loaded again for each such file.
            if (!noTitleLoaded) noTitle = Text(kTKTextZintNoTitle);
            noTitleLoaded = true;
            text = noTitle.c_str();
        }
        TKCollectionAdd(entries, text, counter++, kTKZintFileFlags, 0);
        // The entry just added is taken to be the last: with the first entry and two files,
        // Count() is 3 and the name goes to item 2.
        TKValueSetString(TKCollectionGetExtra(entries, int32_t(entries->Count()) - 1), name.c_str(), 0);
    } while (TKFindNextFile(search, kTKFindFiles, found));
    TKFindClose(search);
}

uint32_t ZintMasterListDialog::NotifyItem(TKDlgItemRequest* item)
{
    switch (item->ItemId()) {
    case kTKZintItemList:
        if (item->WantsList()) {
            MakeEntries(item);
            TKValue list;
            TKValueInitRecord(&list);
            // The value carries the dialog's own collection and is not cleared here; the
            // destructor deletes the collection.
            TKValueSet(&list, uintptr_t(entries), kTKValCollection);
            list.flags = 0;
            TKDlgFillList(item, &list);
        } else {
            PutNumber(&iface, item, selection);
        }
        return 1;
    case kTKZintItemDescription: {
        const char* file = ChosenFile();
        char text[kTKZintPropertyBytes] = {};
        // Without a chosen file or services the zeroed buffer goes out as an empty text.
        if (file && gServices) gServices->property(directory, file, kTKZintDescription, text, sizeof text);
        PutText(&iface, item, text);
        return 1;
    }
    case kTKZintItemFileName:
        PutText(&iface, item, ChosenFile());
        return 1;
    case kTKZintItemDirectory:
        PutText(&iface, item, directory);
        return 1;
    case kTKZintItemFirstEntry:
        PutNumber(&iface, item, int32_t(firstEntry));
        return 1;
    case kTKZintItemShortText:
        PutText(&iface, item, shortText);
        return 1;
    default:
        return TKDlgItemNotify(&iface, item);
    }
}
