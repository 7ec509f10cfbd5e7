// Asking for the picture file of the picture command.
#include "draw/drcreatepicture.h"

#include "draw/drpicture.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkvalue.h"
#include "platform/win32/w32commdlg.h"
#include "platform/win32/w32window.h"
#include "resources/drawstringids.h"

#include <string>

namespace {

// A text of the tool, or empty.
std::string Text(uint32_t id)
{
    uint16_t length = 0;
    const char* text = TKLoadString(id, &length);
    std::string copy = text ? text : "";
    if (text) TKResourceRelease(text);
    return copy;
}

// The kinds of picture files as the dialog lists them: description and pattern pairs, parted
// by '|' in the text, by 0 in the dialog's form.
std::string Filter()
{
    std::string filter = Text(kStrPictureFilter);
    for (char& c : filter)
        if (c == '|') c = 0;
    filter.push_back(0);
    filter.push_back(0);
    return filter;
}

}  // namespace

bool DRAskPictureFile(TKValue* args)
{
    char file[MAX_PATH] = {};
    const std::string filter = Filter(), title = Text(kStrPictureTitle);
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = GetActiveWindow();
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = title.c_str();
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameA(&ofn)) return false;
    const DWORD kinds = kDRPictureLastType - kDRPictureFirstType + 1;
    const auto type =
        int16_t(kDRPictureFirstType +
                (ofn.nFilterIndex >= 1 && ofn.nFilterIndex <= kinds ? ofn.nFilterIndex - 1 : 0));
    TKValueClear(&args[0]);
    TKValueSetString(&args[0], file, 0);
    TKValueSet(&args[1], uint32_t(type), kTKValLong);
    return true;
}
