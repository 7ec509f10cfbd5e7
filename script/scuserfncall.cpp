// Calls of user functions: formula arguments taken from the evaluator stack by the procedure's
// parameter types, the procedure called through the runtime, and its result pushed back; subs
// called with argument records.
#include "script/scuserfn.h"

#include "cellengine/cedoc.h"
#include "cellengine/cerange.h"
#include "cellengine/cerefholder.h"
#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmaddr.h"
#include "core/cellmgr/cmref.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmstack.h"
#include "core/system/cmpool.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkscript.h"
#include "framework/kernel/tkvalue.h"
#include "script/idemodule.h"
#include "script/scbridge.h"
#include "script/sctask.h"
#include "script/wkvitool.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kDirectCall = 16;

// What the arguments and the call gave a formula: the one entry the call pushes.
struct Outcome {
    bool err = false;
    bool na = false;
};

// Whatever the record held is released before the new text goes in, and a null text is stored as
// an empty one, so the parameter still receives a text.
void TakeText(TKValue* record, const char* text)
{
    TKValueClear(record);
    TKValueSetString(record, text ? text : "", 0);
}

// A range argument as a range object of its file; false when none can be made.
bool TakeRange(TKValue* record)
{
    // The reference leaves the stack in this first step, before any check, so a caller that gets
    // false has nothing left to drop for this argument.
    const CMRefRecord* reference = CMRefGet(FMNStackPopPointer());
    CMRefRecord block{};
    if (!reference || CMRefResolve(reference, &block, 2) != 0) return false;
    CEDocument* doc = CEFindFileByNumber(int16_t(CMSheetFileIndex(CMAddrSheet(block.first))));
    if (!doc || !doc->folder) return false;
    // Corner order is column, row, sheet of the first cell, then the same three of the last.
    const uint16_t extent[6] = {uint16_t(CMAddrColumn(block.first)), uint16_t(CMAddrRow(block.first)),
                                uint16_t(CMAddrSheet(block.first)),  uint16_t(CMAddrColumn(block.last)),
                                uint16_t(CMAddrRow(block.last)),     uint16_t(CMAddrSheet(block.last))};
    CEcRefHolder holder;
    holder.SetFromExtent(extent, doc);
    RGcRange* range = CENewRangeObject(doc->folder, &holder);
    if (!range) return false;
    TKValueClear(record);
    TKValueSet(record, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(range)), kTKValObject);
    return true;
}

// The stack's top taken as the argument of a parameter of the type code; ERR or NA noted.
void TakeArgument(uint32_t code, TKValue* record, Outcome* outcome)
{
    // The top entry's tag decides everything below. Each case takes that entry off the stack
    // itself, also where it only notes an error.
    uint8_t tag = FMNStackClassifyTop();
    const auto drop = [] { FMNStackDrop(); };
    // The reference is popped and the cell's value pushed in its place, so the tag has to be read
    // again. The ERR and NA test comes afterwards because the cell itself may hold either. A
    // kSESigAny parameter skips this step and receives the whole range as an object.
    if (tag == kFMTagRange && code != kSESigAny) {
        // A range stands for the value of its first cell.
        if (CMPushRefCellValue(FMNStackPopPointer(), 0) != 0) {
            outcome->err = true;
            return;
        }
        tag = FMNStackClassifyTop();
    }
    if (tag == kFMTagErr || tag == kFMTagNA) {
        drop();
        (tag == kFMTagErr ? outcome->err : outcome->na) = true;
        return;
    }
    // A bit test, not a comparison: a tag that carries the string bit together with others still
    // counts as text.
    const bool text = tag & kFMTagString;
    switch (code) {
    case kSESigAny:
        if (text) {
            char* popped = FMNStackPopString();
            TakeText(record, popped);
            // The popped string has to be given back to the string pool here, after the record has
            // been filled from it.
            if (popped) CMStrPoolFreeString(popped);
        } else if (tag == kFMTagBlank) {
            drop();
            TakeText(record, "");
        } else if (tag == kFMTagRange) {
            if (!TakeRange(record)) outcome->err = true;
        } else {
            double x = 0;
            FMNStackPopValue(&x);
            TKValueSetReal(record, x);
        }
        return;
    case kSESigShort:
    case kSESigLong: {
        // Only a number entry is checked for range; other tags use 0, which passes, and leave the
        // conversion to FMNStackPopInt.
        const double x = tag == kFMTagNumber ? FMNStackAt(0)->number : 0;
        const double low = code == kSESigShort ? -32768.0 : -2147483648.0;
        const double high = code == kSESigShort ? 32767.0 : 2147483647.0;
        // Written as a negated test so that NaN, which fails both comparisons, also gives ERR. The
        // fraction counts too: 40000 or 32767.5 is refused for a short parameter, while both pass
        // for a long one.
        if (!(x >= low && x <= high)) {
            drop();
            outcome->err = true;
            return;
        }
        const int32_t n = FMNStackPopInt();
        TKValueClear(record);
        // The cast through uint32_t keeps the sign from spreading into the upper half of a wider
        // payload: -1 is stored as 0xFFFFFFFF.
        TKValueSet(record, uintptr_t(uint32_t(n)), code == kSESigShort ? kTKValShort : kTKValLong);
        return;
    }
    case kSESigReal:
        if (tag == kFMTagNumber) {
            double x = 0;
            FMNStackPopValue(&x);
            TKValueSetReal(record, x);
        } else {
            drop();
            outcome->err = true;
        }
        return;
    case kSESigText:
        if (text) {
            char* popped = FMNStackPopString();
            TakeText(record, popped);
            if (popped) CMStrPoolFreeString(popped);
        } else if (tag == kFMTagBlank) {
            drop();
            TakeText(record, "");
        } else {
            drop();
            outcome->err = true;
        }
        return;
    // A type code without a case cannot be filled, but its argument is still dropped so that the
    // next parameter finds its own entry on top.
    default:
        drop();
        outcome->err = true;
        return;
    }
}

// The procedure's return value pushed as one entry; false when it gives ERR (nothing pushed).
bool PushResult(WKVIcTool* tool, const SCValue& value)
{
    // The mask removes flag bits for the type comparisons; kSCEnumerated is therefore tested on
    // value.type itself further down.
    const uint16_t type = value.type & kSCTypeMask;
    std::string text;
    bool isText = false;
    if (type == kSCString) {
        // The payload of a script string is a number by which the runtime instance finds the text,
        // not a pointer.
        text = tool->instance ? tool->instance->TextOfString(uint32_t(value.payload)) : "";
        isText = true;
    } else if (type == kSCLong && (value.type & kSCEnumerated)) {
        // An enumerated long reaches the formula as the constant's name. If the lookup throws or
        // finds no name, the result is ERR and not the bare number.
        const char* name = nullptr;
        if (TKCatch([&] { name = TKScriptConstantText(uint32_t(value.payload)); }) || !name) return false;
        text = name;
        isText = true;
    }
    if (isText) {
        // The limit is inclusive: 512 bytes are pushed, 513 give ERR. The text is refused, never
        // shortened.
        if (text.size() > kSCUserTextMax) return false;
        FMNStackPushString(text.c_str());
        return true;
    }
    // Types not handled above go through the general conversion, and the type of the converted
    // record selects the push.
    TKValue result;
    TKValueInitRecord(&result);
    SCValueFromScript(tool->bridge, &result, &value, 0);
    bool pushed = true;
    switch (result.type) {
    case kTKValText:
        if (const char* t = TKValueText(&result); t && std::strlen(t) <= kSCUserTextMax)
            FMNStackPushString(t);
        else
            pushed = false;
        break;
    case kTKValLong:
        FMNStackPushLong(TKValueLong(&result));
        break;
    case kTKValShort:
        FMNStackPushShort(TKValueLong(&result));
        break;
    case kTKValReal: {
        const double x = TKValueReal(&result);
        FMNStackPushNumber(&x);
        break;
    }
    case kTKValBool:
        result.payload ? FMNStackPushOne() : FMNStackPushZero();
        break;
    // A result with no case here, such as an object, has no form on the evaluator stack and ends
    // as ERR in the caller.
    default:
        pushed = false;
        break;
    }
    // Cleared only after the push, because the text case reads its pointer from this record.
    TKValueClear(&result);
    return pushed;
}

// The tool's add-in call word for the length of a call, given back on every path.
class CallWord {
public:
    // The destructor writes 0 and not the earlier value. It also runs when the runtime call
    // throws, so no word is left standing after a failed call.
    CallWord(WKVIcTool* tool, uint32_t value) : tool_(tool) { tool_->addinCallWord = value; }
    ~CallWord() { tool_->addinCallWord = 0; }
    CallWord(const CallWord&) = delete;
    CallWord& operator=(const CallWord&) = delete;

private:
    WKVIcTool* tool_;
};

void FreeRecords(std::vector<TKValue>& records)
{
    for (TKValue& record : records) TKValueClear(&record);
}

}  // namespace

uint32_t SCcUserFunctions::CallUserFunction(const char* text, uint32_t length, uint32_t count)
{
    SCUserEntryRef entry;
    // The name comes with a length, so exactly that many bytes are copied to give Resolve a
    // terminated string.
    const std::string call = text ? std::string(text, length) : std::string();
    // An exception from Resolve leaves entry empty and is then treated like a name that did not
    // resolve.
    TKCatch([&] { entry = Resolve(call.c_str(), kSCUseFormula, nullptr); });
    const uint32_t parameters = entry ? entry->Parameters() : 0;
    // All refusals come before the first pop, so an answer of 0 leaves the caller's stack as it
    // was.
    if (!entry || parameters != count || FMNStackDepth() < parameters) return 0;

    std::vector<TKValue> records(parameters + 1);
    for (TKValue& record : records) {
        TKValueInitRecord(&record);
        record.flags |= kTKValMissing;
    }
    Outcome outcome;
    // From here on the arguments leave the stack: whatever happens, one entry takes their place.
    const TKCaught caught = TKCatch([&] {
        // The last argument lies on top, so parameters are filled backwards: with three, the order
        // is 2, 1, 0. An ERR or NA does not stop the loop, since the arguments below it must leave
        // the stack as well.
        for (uint32_t i = parameters; i-- > 0;)
            TakeArgument(entry->signature.parameters[i], &records[i], &outcome);
    });
    // ERR outranks NA: with one argument of each kind the formula gets ERR. In both cases the
    // procedure is not called.
    if (caught || outcome.err) {
        FMNStackPushErr();
    } else if (outcome.na) {
        FMNStackPushNA();
    } else if (TKCatch([&] { CallProcedure(records, kSCUseFormula, entry); })) {
        FMNStackPushErr();
    }
    // Exceptions were caught above, so each branch arrives here and the records are released once.
    FreeRecords(records);
    return 1;
}

uint32_t SCcUserFunctions::CallProcedure(std::vector<TKValue>& records, uint32_t kind,
                                         const SCUserEntryRef& entry)
{
    const uint32_t parameters = entry->Parameters();
    std::vector<SCValue> values(parameters);
    const TKCaught converted = TKCatch([&] {
        for (uint32_t i = 0; i < parameters && i < records.size(); ++i)
            SCValueToScript(owner->bridge, &records[i], &values[i]);
    });
    if (converted) {
        // A sub has no stack entry to carry the error, so the caught code is thrown on to its
        // caller.
        if (kind != kSCUseFormula) TKThrow(converted.code);
        FMNStackPushErr();
        return 0;
    }
    // The entry keeps a plain pointer that may outlast its document, so it is checked before use.
    // When it is no longer live, runtime stays null and answer keeps kSCNoUsableProcedure.
    IDEcMViewDSet* document = IDEModuleIsLive(owner, entry->document) ? entry->document : nullptr;
    if (document) IDEAttachRuntime(document);
    SERuntime* runtime = document ? owner->runtime : nullptr;
    uint16_t answer = kSCNoUsableProcedure;
    if (runtime && kind == kSCUseFormula) {
        TKScriptCall depth;
        // The word starts at 1, or at 2 once the entry has failed. A rise above the start turns an
        // answer of 0 into a refusal: from 1 to 2 counts, while a word still at 2 after starting
        // there does not.
        const uint32_t start = entry->failed ? 2 : 1;
        CallWord word(owner, start);
        answer = runtime->CallSigned(IDEModuleWord(document), entry->moduleHandle, &entry->signature,
                                     parameters, values.data(), kDirectCall);
        // The word must be read inside this block, because the destructor of CallWord sets it back
        // to 0 at the closing brace.
        if (answer == 0 && owner->addinCallWord > start) {
            entry->failed = true;
            answer = kSCAddinRefused;
        }
    } else if (runtime) {
        answer = runtime->CallSigned(IDEModuleWord(document), entry->moduleHandle, &entry->signature,
                                     parameters, values.data(), kDirectCall);
    }
    if (kind != kSCUseFormula) return 1;
    // Answers 0 and 3 both go on to the result. A null runtime cannot get past this test, since
    // answer is then still kSCNoUsableProcedure, so LastValue below may be called without another
    // check.
    if (answer != 0 && answer != 3) {
        entry->failed = true;
        entry->valid = false;
        FMNStackPushErr();
        return 1;
    }
    SCValue last;
    runtime->LastValue(&last);
    // PushResult pushes nothing when it returns false, so this ERR keeps the count at one entry.
    // The entry stays valid, because the call itself succeeded.
    if (!PushResult(owner, last)) FMNStackPushErr();
    return 1;
}

uint32_t SCcUserFunctions::CallSub(std::vector<TKValue>& records, const SCUserEntryRef& entry)
{
    if (entry->Parameters()) return CallProcedure(records, kSCUseSub, entry);
    // As in CallProcedure, the stored pointer is checked first, and the module handle is then
    // looked up by its serial. If either is gone, nothing runs and the answer is still 1.
    IDEcMViewDSet* document = IDEModuleIsLive(owner, entry->document) ? entry->document : nullptr;
    VHandle* handle = document ? document->handles.Find(entry->moduleHandle) : nullptr;
    if (handle) WKVIRunProcedure(owner, document, handle, entry->name.c_str(), 0, kSCRunByName);
    return 1;
}
