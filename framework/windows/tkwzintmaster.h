// The ZintMaster list dialog (ZintMasterListDialog): the base of the dialogs that list the
// ZintMaster files of the directory the preference ZintMasterPath names by their document
// titles, after a fixed first entry, and answer the component's questions about the chosen
// one (its description, file name and directory). The file names and document properties
// come from the file services the shell registers at start-up.
#pragma once

#include "framework/ids/ids.h"
#include "framework/windows/tkwdialog.h"

#include <cstdint>

class TKCollection;

// Texts of the framework: the fixed first entry, a file without a title, the ZintMaster
// extension.
inline constexpr uint32_t kTKTextZintFirst = 0x3F0140;
inline constexpr uint32_t kTKTextZintNoTitle = 0x3F0141;
inline constexpr uint32_t kTKTextZintExtension = 0x3F0142;
inline constexpr uint32_t kTKZintDirectoryBytes = 780;  // terminator included
inline constexpr uint32_t kTKZintShortTextBytes = 260;
inline constexpr uint32_t kTKZintPathBytes = 781;
inline constexpr uint32_t kTKZintPropertyBytes = 771;
// Document properties of a ZintMaster file.
inline constexpr uint16_t kTKZintDescription = 0;
inline constexpr uint16_t kTKZintTitle = 1;

// Items of the dialog.
enum : uint32_t {
    kTKZintItemList = 101,
    kTKZintItemDescription = 102,
    kTKZintItemFileName = 103,
    kTKZintItemDirectory = 104,
    kTKZintItemFirstEntry = 105,
    kTKZintItemShortText = 106,
};
// Flags of the fixed first entry and of the files' entries (bit 0: the item owns its name).
inline constexpr uint16_t kTKZintFirstFlags = 0x201;
inline constexpr uint16_t kTKZintFileFlags = 1;

// What the dialog asks of the file layer (the shell's file-name objects, file type 6).
struct TKZintMasterFileServices {
    // The full text of the name in the directory (every part parsed, missing parts from the
    // working folder), with the extension given when not null: false when no file name.
    bool (*path)(const char* directory, const char* name, const char* extension, char* out,
                 uint32_t size) = nullptr;
    // A document property of the ZintMaster file of the name in the directory: true with the
    // text (terminated) in the buffer.
    bool (*property)(const char* directory, const char* name, uint16_t number, char* buffer,
                     uint32_t size) = nullptr;
};
void TKSetZintMasterFileServices(const TKZintMasterFileServices* services);  // null withdraws them
const TKZintMasterFileServices* TKGetZintMasterFileServices();

class ZintMasterListDialog : public UIMScDialog {
public:
    // Modal (style 0x20), allocation mode 0x8000 for the base; nothing chosen.
    ZintMasterListDialog(TKcWindow* parent, TKcObject* owner, uint16_t mode);
    ~ZintMasterListDialog() override;  // the entries go with it
    // Items 101 to 106; the others through the framework's item notification.
    uint32_t NotifyItem(TKDlgItemRequest* item) override;
    // The entries from the directory, once per dialog: the fixed first entry, then a file each.
    void MakeEntries(TKDlgItemRequest* item);
    // The file name of the chosen entry, or null when nothing (or the first entry) is chosen.
    const char* ChosenFile() const;

    TKCollection* entries = nullptr;
    uint32_t firstEntry = 0;
    int32_t selection = -1;
    char directory[kTKZintDirectoryBytes] = {};
    char shortText[kTKZintShortTextBytes] = {};
};
