// The hyperlink record: its kind and destination, their property handlers and record 929.
#include "shell/base/vrdhyperlinkdata.h"

#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkstring.h"
#include "framework/kernel/tkundo.h"

#include <strings.h>

#include <cstring>

namespace {

constexpr uint8_t kStringKind = 1;

VRDHyperlinkPressFn gPress = nullptr;

TKcString* Destination(VRDcHyperlink* link)
{
    if (!link->destination) {
        auto* made = new TKcDynString(0);
        // Undo has to note the null pointer before the new string replaces it.
        TKUndoSaveWord(&link->destination, kTKUndoMode);
        link->destination = made;
    }
    return link->destination;
}

}  // namespace

VRDcHyperlink::VRDcHyperlink(TKcNRoot* holder) : owner(holder) {}

VRDcHyperlink::~VRDcHyperlink() { delete destination; }

bool VRDHyperlinkSave(VRDcHyperlink* link, TKcArchive* archive, uint16_t format)
{
    // Comes before the format test: a script link has nothing to store, so an old stream loses
    // nothing and true is answered.
    if (link->kind == kVRDLinkScript) return true;
    if (format < kVRDHyperlinkMinFormat) return false;
    archive->BeginRecord(kVRDHyperlinkTag);
    // Low byte first, whatever the machine's order: 257 is stored as 1, 1.
    const uint8_t kind[2] = {uint8_t(link->kind & 0xFF), uint8_t(link->kind >> 8)};
    TKArchivePutBytes(archive, kind, sizeof kind);
    // Destination makes the string if need be, so the record holds one even for a link that never
    // had a text.
    TKArchiveSaveString(archive, Destination(link));
    archive->EndRecord();
    return true;
}

void VRDHyperlinkLoad(VRDcHyperlink* link, TKcArchive* archive)
{
    uint16_t tag = 0;
    if (!archive->Peek(&tag, nullptr) || tag != kVRDHyperlinkTag) return;
    archive->BeginRecord(kVRDHyperlinkTag);
    uint8_t kind[2] = {};
    TKMemStreamRead(archive, kind, sizeof kind);
    auto* read = new TKcDynString(0);
    // The new string belongs to nobody yet, so a failed load has to delete it before the error
    // goes on. The link is changed only further down and keeps its old kind and destination.
    const TKCaught failed = TKCatch([&] { TKArchiveLoadString(archive, read); });
    if (failed) {
        delete read;
        TKThrow(failed.code);
    }
    archive->EndRecord();
    link->kind = uint16_t(kind[0] | kind[1] << 8);
    TKUndoSaveWord(&link->destination, kTKUndoMode);
    delete link->destination;
    link->destination = read;
}

TKcString* VRDHyperlinkSet(VRDcHyperlink* link, uint16_t kind, const char* text)
{
    link->kind = kind;
    TKcString* destination = Destination(link);
    const char* source = text ? text : "";
    TKStringSetText(destination, source, uint32_t(std::strlen(source) + 1), kStringKind);
    return destination;
}

const char* VRDHyperlinkText(const VRDcHyperlink* link)
{
    return link->destination && link->destination->Text() ? link->destination->Text() : "";
}

void VRDHyperlinkDestinationAccess(VRDcHyperlink* link, TKValue* value, uint16_t mode)
{
    // Done before the mode is looked at, so even reading the property makes the string.
    TKcString* destination = Destination(link);
    if (mode == 16) {
        TKValueSetString(value, VRDHyperlinkText(link), 0);
        return;
    }
    // Null, a value of another type or one without payload empties the destination.
    const char* text = value && value->type == kTKValText && value->payload ? TKValueText(value) : "";
    TKStringSetText(destination, text, uint32_t(std::strlen(text) + 1), kStringKind);
}

void VRDHyperlinkTypeAccess(VRDcHyperlink* link, TKValue* value, uint16_t mode)
{
    if (mode == 16) {
        TKValueSet(value, link->kind, kTKValShort);
        return;
    }
    const auto kind = uint16_t(value ? value->payload : 0);
    // Setting the same kind again must not reach the code below, which would empty the
    // destination.
    if (kind == link->kind) return;
    TKUndoSaveShort(&link->kind, kTKUndoMode);
    link->kind = kind;
    TKValue empty;
    TKValueInitRecord(&empty);
    TKValueSetString(&empty, "", 0);
    // Mode 32 is taken as setting, like any mode but 16.
    VRDHyperlinkDestinationAccess(link, &empty, 32);
    TKValueClear(&empty);
}

bool VRDIsWebPagePath(const char* text)
{
    // Only the last dot counts: "a.htm.txt" and "page.htm#top" fail, "Index.HTML" passes.
    const char* dot = text ? std::strrchr(text, '.') : nullptr;
    return dot && (strcasecmp(dot, ".htm") == 0 || strcasecmp(dot, ".html") == 0);
}

void VRDSetHyperlinkPress(VRDHyperlinkPressFn press) { gPress = press; }

bool VRDFollowHyperlink(VRDcHyperlink* link)
{
    if (!gPress) return false;
    gPress(link);
    return true;
}
