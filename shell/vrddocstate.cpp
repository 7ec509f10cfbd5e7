// The container's state switches: changed or saved, for itself and for its embedding, each
// together with the cell engine's sheet marks of its file.
#include "shell/vrddocstate.h"

#include "shell/vrddocprops.h"
#include "shell/vrdframeworktool.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkundo.h"

namespace {

constexpr uint32_t kNoUndoStep = 0x400;

// Only a document with content has a cell engine to ask: asking would make one.
bool EngineMarked(VRDcCNVardle* doc, uint32_t id)
{
    if (!doc->streamObject) return false;
    TKValue v;
    TKValueInitRecord(&v);
    // The result of the catch is dropped on purpose of the test: a failing query raises nothing,
    // and the value is judged as it stands and then cleared.
    TKCatch([&] {
        TKQuietSection quiet;
        TKGetById(doc, 0, id, &v);
    });
    const bool marked = !(v.flags & (kTKValEmpty | kTKValMissing)) && v.payload != 0;
    TKValueClear(&v);
    return marked;
}

void EngineClear(VRDcCNVardle* doc, uint32_t id)
{
    if (!doc->streamObject) return;
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSet(&v, 0, kTKValBool);
    TKCatch([&] {
        TKQuietSection quiet;
        TKSetById(doc, 0, id, &v, kTKCallQuiet | kNoUndoStep);
    });
    TKValueClear(&v);
}

// A flag of 0 sets the bit and any other value clears it. Setting a bit that is already set
// returns early and logs nothing. Clearing has no such shortcut, because the engine's sheet marks
// can be on while the bit is off.
void Switch(VRDcCNVardle* doc, uint32_t bit, uint32_t flag, uint32_t zone, uint32_t engineId)
{
    const auto mode = uint16_t(zone);
    if (flag == 0) {
        if (doc->flags & bit) return;
        TKUndoSaveMasked(&doc->flags, bit, mode);
        doc->flags |= bit;
        return;
    }
    TKUndoSaveWord(&doc->flags, mode);
    doc->flags &= ~bit;
    // Without this the document would still count as changed after a save, since the tests below
    // also ask the engine.
    EngineClear(doc, engineId);
}

}  // namespace

void VRDcCNVardle::NoteModified(uint32_t flag, uint32_t zone)
{
    // The embedding's state follows each change and each save, but MarkOleState can also be called
    // alone, which leaves the document's own changed bit untouched.
    Switch(this, kVRDDocFlagChanged, flag, zone, kCEPropSheetsChanged);
    MarkOleState(flag, zone);
    TKcCONTAINER::NoteModified(flag, zone);
}

void VRDcCNVardle::MarkOleState(uint32_t flag, uint32_t zone)
{
    Switch(this, kVRDDocFlagOleChanged, flag, zone, kCEPropSheetsChanged2);
}

bool VRDcCNVardle::IsOleClean()
{
    return !(flags & kVRDDocFlagOleChanged) && !EngineMarked(this, kCEPropSheetsChanged2);
}

bool VRDDocIsChanged(VRDcCNVardle* doc)
{
    if (doc->flags & kVRDDocFlagSubKind5) return false;
    // The engine is asked only when the bit is off.
    return (doc->flags & kVRDDocFlagChanged) || EngineMarked(doc, kCEPropSheetsChanged);
}
