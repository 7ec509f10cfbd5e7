// What the tools read of the desktop preferences: the font, colours, sizes, folders, extension
// and two-digit-year window taken afresh from the live fields, so that changes and their undo
// show at once.
#include "shell/base/vrdprefobject.h"
#include "shell/vrddeskprefs.h"

#include <cstdio>

namespace {

constexpr unsigned kFitRowHeightBit = 12;
constexpr unsigned kSystemColorsBit = 22;

PREFcDeskPrefs* gPublished = nullptr;
VRDPreferenceObject gRecord{};

template <size_t N>
void Copy(char (&field)[N], const char* text)
{
    std::snprintf(field, N, "%s", text ? text : "");
}

const VRDPreferenceObject* Current()
{
    const PREFcDeskPrefs* p = gPublished;
    if (!p) return nullptr;
    VRDPreferenceObject& r = gRecord;
    Copy(r.fontName, p->fontName);
    r.fontSize = p->fontSize;
    r.textColor = p->textColor;
    r.fillColor = p->backColor;
    r.optionByte = (p->TKDeskPrefs::flags >> kSystemColorsBit) & 1 ? kVRDPrefSystemColors : 0;
    r.flagByte = (p->TKDeskPrefs::flags >> kFitRowHeightBit) & 1 ? kVRDPrefRowHeightFromFont : 0;
    r.rowHeightChars = p->rowHeight;
    r.columnWidthChars = p->columnWidth;
    r.zoom = int32_t(p->zoom);
    Copy(r.workingFolder, p->workingFolder);
    Copy(r.templateFolder, p->templateFolder);
    Copy(r.addinFolder, p->addinFolder);
    Copy(r.currentWorkingFolder, p->workingFolder);
    Copy(r.defaultExtension, p->defaultExtension);
    // Months, short months, days and short days of the user's locale.
    for (unsigned i = 0; i < 4; ++i) r.fillLists[i] = p->names[i];
    // UseSlidingYear turns on the window the loader derived from the year range.
    r.yearWindow = (p->TKDeskPrefs::flags >> PREFFlagBitOf(kPREFPropUseSlidingYear)) & 1;
    r.yearPivot = p->yearWindowStart;
    r.yearOffset = p->yearWindowCentury;
    return &r;
}

}  // namespace

void PREFPublish(PREFcDeskPrefs* prefs)
{
    gPublished = prefs;
    VRDSetPreferenceSource(Current);
}

void PREFWithdraw(PREFcDeskPrefs* prefs)
{
    if (gPublished != prefs) return;
    gPublished = nullptr;
    VRDSetPreferenceSource(nullptr);
}
