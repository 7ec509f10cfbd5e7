// A document's file name and first window, notices about objects to the application's hub, names with a counter.
#include "shell/vrdutil.h"

#include "shell/vrdframeworktool.h"
#include "shell/vrdviewdata.h"

#include "framework/kernel/tkappl.h"

#include <cstring>

namespace {

VRDcCNVardle* DocumentOf(TKcObject* object) { return TKCastTo<VRDcCNVardle>(object, kVRDcCNVardleId); }

}  // namespace

VRDFileName* VRDDocGetFileName(TKcObject* document)
{
    VRDcCNVardle* doc = DocumentOf(document);
    if (!doc) return nullptr;
    if (VRDcCNVardle* storage = DocumentOf(doc->GetAttached()); storage && storage->fileName)
        return storage->fileName;
    return doc->fileName;
}

TKcWindow* VRDDocFirstWindow(TKcObject* document)
{
    VRDcCNVardle* doc = DocumentOf(document);
    TKListLink* first = doc ? doc->views.First() : nullptr;
    auto* view = first ? TKCastTo<TKcViewData>(first->object, kTKcViewDataId) : nullptr;
    return view ? TKViewDataWindow(view) : nullptr;
}

void VRDNotifyObjectChanged(TKcObject* object, uint32_t notice)
{
    if (TKcAppl* app = TKGetApp()) app->PostNotice(notice, reinterpret_cast<uintptr_t>(object));
}

void VRDPostObjectNotice(TKcObject* object) { VRDNotifyObjectChanged(object, kVRDNoticeObjectMade); }

void VRDAppendNumber(char* destination, uint16_t room, const char* text, uint16_t number)
{
    char digits[6];
    int count = 0;
    do {
        digits[count++] = char('0' + number % 10);
        number = uint16_t(number / 10);
    } while (number);
    const size_t length = std::strlen(text);
    std::memmove(destination, text, length + 1);
    if (length + size_t(count) > room) return;
    for (int i = 0; i < count; ++i) destination[length + size_t(i)] = digits[count - 1 - i];
    destination[length + size_t(count)] = 0;
}
