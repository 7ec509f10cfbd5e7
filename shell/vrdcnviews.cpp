// The windows of a document container: their numbers, default captions and names, and the
// container's index of them.
#include "shell/vrdframeworktool.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkviewdata.h"
#include "framework/windows/tkwframe.h"
#include "shell/vrdpropset.h"
#include "shell/vrdstreamrecords.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

namespace {

constexpr uint32_t kCaptionPrefix = 0x003F010A;
constexpr uint32_t kReservedCaption = 850;
constexpr uint32_t kEntryNames[] = {0x003F0107, 0x003F0108, 0x003F0109};

// Loaded once and kept for the process.
const std::string& Prefix()
{
    static std::string prefix;
    if (prefix.empty()) prefix = VRDToolText(kCaptionPrefix);
    return prefix;
}

// The default caption of a number into buffer: the prefix and the number, or the prefix
// alone when both do not fit.
void DefaultCaption(uint16_t number, char* buffer, size_t size)
{
    if (!size) return;
    const std::string text = Prefix() + std::to_string(number);
    std::snprintf(buffer, size, "%s", (text.size() < size ? text : Prefix()).c_str());
}

VRDcCNVardle* DocumentOf(TKcNRoot* owner) { return TKCastTo<VRDcCNVardle>(owner, kVRDcCNVardleId); }

// The smallest positive number no other view of the document's class carries.
uint16_t FreeNumber(VRDcCNVDS* self)
{
    std::set<uint16_t> used;
    if (TKcList* views = TKViewListOf(self->owner))
        for (TKListLink* l = views->First(); l != &views->sentinel; l = l->next) {
            auto* view = TKCastTo<TKcObject>(l->object, kVRDcCNVDSId);
            if (view && view != self) used.insert(static_cast<VRDcCNVDS*>(view)->number);
        }
    uint16_t number = 1;
    while (used.count(number)) ++number;
    return number;
}

// The open window's normal rectangle (also while it is maximised or minimised) as the
// record's placement; each field unset when the window has no placement to tell.
void WindowPlacement(TKcWindow* window, VRDWindowRecord* record)
{
    record->left = record->top = record->width = record->height = int32_t(kVRDUnplaced);
    if (TKcFrame* frame = TKAsFrame(window))
        frame->sizeState.RestoredRect(&record->left, &record->top, &record->width, &record->height);
}

VRDcStreamArchive* RecordArchive(TKcArchive* archive)
{
    auto* records = dynamic_cast<VRDcStreamArchive*>(archive);
    if (!records) {
        TKReportError(kTKErrNotSupported, nullptr, nullptr, nullptr, 0, 0);
        TKThrow(kTKErrNotSupported);
    }
    return records;
}

}  // namespace

void VRDcCNVDS::Save(TKArchiveRecord* record)
{
    VRDcStreamArchive* archive = RecordArchive(record->saving);
    // The document it shows is the one being saved: the view keeps no reference to it.
    TKcSafeObj* shown = viewed.object;
    viewed.object = nullptr;
    const TKCaught failed = TKCatch([&] { TKcViewDataSave(this, record); });
    viewed.object = shown;
    if (failed) TKThrow(failed.code);
    VRDWindowRecord window{rect[0], rect[1], rect[2], rect[3], number, {}};
    if (frame) WindowPlacement(frame, &window);
    if (title) std::snprintf(window.caption, sizeof window.caption, "%s", title);
    VRDWriteWindowRecord(archive, window);
}

void VRDcCNVDS::Load(TKArchiveRecord* record)
{
    VRDcStreamArchive* archive = RecordArchive(record->loading);
    TKcViewDataLoad(this, record);
    // The view shows the document it was saved with, which its save leaves out.
    if (!Viewed() && owner) TKPtrAssign(&viewed, owner);
    VRDcCNVardle* doc = DocumentOf(owner);
    VRDWindowRecord window{};
    VRDReadWindowRecord(archive, doc ? doc->streamVersion : kVRDContainerVersion, &window);
    // The placement read is kept (not reset to unset): the window opens where it was.
    rect[0] = window.left;
    rect[1] = window.top;
    rect[2] = window.width;
    rect[3] = window.height;
    if (window.caption[0]) SetName(window.caption);
    number = window.number;
    AssignNumber();
}

void VRDcCNVDS::GetName(char* buffer, size_t size)
{
    if (!size) return;
    if (title)
        std::snprintf(buffer, size, "%s", title);
    else
        DefaultCaption(number, buffer, size);
}

void VRDcCNVDS::SetName(const char* text)
{
    const size_t length = text ? std::strlen(text) : 0;
    char* copy = static_cast<char*>(TKMemAlloc(kTKGeneralPool, uint32_t(length + 1), 0, 0));
    std::memcpy(copy, text ? text : "", length + 1);
    TKMemFree(title);
    title = copy;
    number = 0;
}

bool VRDcCNVDS::MatchName(const char* text, const char** rest)
{
    if (rest) *rest = nullptr;
    if (!text) return false;
    if (title) return std::strcmp(text, title) == 0;
    const std::string& prefix = Prefix();
    if (std::strncmp(text, prefix.c_str(), prefix.size()) != 0) return false;
    char caption[kTKNameBytes];
    DefaultCaption(number, caption, sizeof caption);
    return std::strcmp(text, caption) == 0;
}

TKcNameIndex* VRDcCNVDS::GetNameIndex()
{
    VRDcCNVardle* doc = DocumentOf(owner);
    return doc ? doc->ViewIndex() : nullptr;
}

void VRDcCNVDS::InitAfterCreate()
{
    AssignNumber();
    for (int32_t& field : rect) field = int32_t(kVRDUnplaced);
}

void VRDcCNVDS::AssignNumber()
{
    if (title || number) return;
    uint16_t candidate = FreeNumber(this);
    auto* index = static_cast<VRDcCNViewIDX*>(GetNameIndex());
    if (index) {
        char caption[kTKNameBytes];
        for (;; ++candidate) {
            DefaultCaption(candidate, caption, sizeof caption);
            if (index->IsNameFree(caption)) break;
        }
    }
    number = candidate;
    if (index && !indexed) {
        index->GetEntry(this, kTKEntryAdd, 0);
        indexed = true;
    }
}

const char* VRDcCNViewIDX::GetEntryName(int which)
{
    static std::string names[3];
    if (which < 0 || which > 2) return nullptr;
    if (names[which].empty()) names[which] = VRDToolText(kEntryNames[which]);
    return names[which].c_str();
}

bool VRDcCNViewIDX::ValidateName(const char* name)
{
    if (!TKcNameIndexObj::ValidateName(name)) return false;
    return VRDToolText(kReservedCaption) != name;
}

bool VRDcCNViewIDX::AcceptsId(uint32_t kindId) { return kindId == kVRDDocWindows; }

VRDcCNViewIDX* VRDcCNVardle::ViewIndex()
{
    if (!viewIndex) viewIndex = new (kTKAllocUnmanaged, kTKGeneralPool) VRDcCNViewIDX(nullptr, 0);
    return viewIndex;
}
