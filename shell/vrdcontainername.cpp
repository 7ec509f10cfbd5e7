// How a document container names itself in references: its name text, the match of a
// "<<file>>" reference against its file name, the application's file index that lists it,
// the file name it is given, the captions its object part makes of that name (a rename is
// refused), and its Description.
#include "shell/vrdframeworktool.h"

#include "shell/base/vrdfilename.h"
#include "shell/vrdappl.h"
#include "shell/vrddocprops.h"
#include "shell/vrdmenus.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tknotice.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkstring.h"

#include <cstdio>
#include <cstring>
#include <string>

void VRDcCNVardle::SetName(const char* text)
{
    char* copy = text ? TKStrDupIn(kTKGeneralPool, 0, kTKCleanupKeep, text) : nullptr;
    TKMemFree(substituteName);
    substituteName = copy;
}

bool VRDcCNVardle::MatchName(const char* text, const char** end)
{
    if (!fileName || !text || !*text) return false;
    // "<<name>>" spans the name and its four marks; any other text is a file name whole.
    const char* open = text[1] == '<' ? text + 1 : nullptr;
    const char* close = open ? std::strchr(open + 1, '>') : nullptr;
    std::string name = close ? std::string(text + 2, size_t(close - (text + 2))) : std::string(text);
    size_t span = close ? name.size() + 4 : name.size();
    if (close && std::strlen(text) < span) return false;
    // A text that cannot be a file name names no container.
    int same = 0;
    TKCatch([&] {
        VRDFileName other(name.c_str(), 0, kVRDParseAll);
        same = other.Compare(fileName, 0);
    });
    if (!same) return false;
    if (end) *end = text + span;
    return true;
}

TKcNameIndex* VRDcCNVardle::GetNameIndex()
{
    VRDcAppl* app = VRDGetApp();
    return app ? VRDAppGetFileIndex(app) : nullptr;
}

uint32_t VRDDocRefText(VRDcCNVardle* container, char* buffer, uint32_t size, bool bare)
{
    if (!size) return 0;
    char name[kVRDPathMaxChars + 1] = {};
    if (container->substituteName)
        std::snprintf(name, sizeof name, "%s", container->substituteName);
    else if (container->fileName)
        TKCatch([&] { container->fileName->GetDisplayText(name, sizeof name); });
    std::snprintf(buffer, size, bare ? "%s" : "<<%s>>", name);
    return uint32_t(std::strlen(buffer));
}

void VRDContainerSetFileName(VRDcCNVardle* container, VRDFileName* name, bool notify)
{
    VRDFileNameDtor(container->fileName, 1);
    container->fileName = name;
    if (!name) return;
    // The container no longer carries the storage of its old file.
    container->SetAttached(nullptr);
    if (notify) container->PostNotice(TKNoticeRenamed, 0);
}

void VRDcCNVardle::ObjectPart::GetCaption(TKCaptionRecord* record)
{
    TKValueClear(&record->value);
    VRDFileName* name = doc_->fileName;
    if (!name) return;
    char extension[kVRDPathBuffer] = {};
    switch (record->kind) {
    case 256:
    case 260:
        TKValueSetString(&record->value, VRDFileNameGetNameExt(name), 0);
        return;
    case 257:
    case 259:
        return;
    case 261:
        name->GetExtension(extension, sizeof extension);
        TKValueSetString(&record->value, extension, 0);
        return;
    default:
        TKValueSetString(&record->value, name->GetPath(), 0);
        return;
    }
}

void VRDcCNVardle::ObjectPart::Property(TKValue* value, uint32_t id, uint16_t mode)
{
    if (id == kTKPropName && mode != kTKModeRead) {
        TKReportError(kTKErrReadOnly, nullptr, nullptr, nullptr, 0, 0);
        TKThrow(kTKErrReadOnly);
    }
    TKcObjectIface::Property(value, id, mode);
}

void VRDcCNVardle::PersistentPart::Invoke(TKMemberCall& call)
{
    if (call.id != kVRDDocDescription || call.reason == kTKCallCommand) return;
    if (call.reason == kTKCallSet) {
        VRDDocProperty(doc_, call.value, kVRDDocDescription, 0);
        return;
    }
    TKValueClear(call.value);
    const std::string& text = doc_->info.texts[VRDDocTextSlot(kVRDDocDescription)];
    if (!text.empty()) TKValueSetString(call.value, text.c_str(), 0);
}
