// The preview's name index: its kind texts loaded once from the tool's strings.
#include "print/prpreviewindex.h"

#include "print/prdevice.h"
#include "resources/printstringids.h"

PRcPreviewNameIndex::PRcPreviewNameIndex(TKcNRoot* model) : TKcNameIndexObj(model, kTKModeBase)
{
    classTag = "PRPI";
    TKConstructed(static_cast<TKcNRoot*>(this), 0);
}

const char* PRcPreviewNameIndex::GetEntryName(int which)
{
    if (which < 0 || which > 2) return "";
    std::string& name = names_[which];
    if (name.empty()) name = PRLoadText(kStrPrintPreviewIndex + uint32_t(which));
    return name.c_str();
}
