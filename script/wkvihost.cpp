// The host messages the engine sends the scripting-interface tool.
#include "framework/kernel/tkappl.h"
#include "framework/kernel/tkcodepage.h"
#include "framework/kernel/tkcollate.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tksched.h"
#include "framework/kernel/tkscript.h"
#include "framework/kernel/tkwait.h"
#include "framework/windows/tkwapp.h"
#include "platform/win32/w32msgbox.h"
#include "script/scbridge.h"
#include "script/scerror.h"
#include "script/wkvitool.h"

#include <string>

namespace {

// Answers the requests the script engine makes of its host while scripts run. WKVIHostEntry
// recovers the tool from the engine instance, and WKVIHostCallback dispatches on the message
// number, reading and filling the caller's parameter structure in place. The returned code tells
// the engine how the request went. Between calls the state lives in the tool: the stop flag, the
// add-in call word that makes boxes refused, and the record of the last bound object.
constexpr int16_t kStopped = 12;
constexpr int16_t kGoOn = 2;
constexpr int16_t kNotAnswered = 3;
constexpr int16_t kNoGlobal = 17;
constexpr int16_t kGlobalReadOnly = 229;
constexpr int16_t kNoModule = 154;
constexpr uint32_t kEditorText = 0xF6400;
constexpr uint16_t kBoxTypeBits = 0xF;
constexpr uint16_t kLastBoxType = 5;

// Reading the flag also clears it, so one stop request stops once: with the flag set the first
// poll answers 12 and the next gives the caller's otherwise value.
int16_t StopPoll(WKVIcTool* tool, int16_t otherwise)
{
    if (!tool->stopFlag) return otherwise;
    tool->stopFlag = 0;
    return kStopped;
}

int16_t Global(WKVIcTool* tool, WKVIGlobalParams* p)
{
    if (!p) return kNoGlobal;
    // The application: no script module is current while modules are not built.
    if (p->number != 1 || !TKGetApp()) return kNoGlobal;
    // The constructor adds the handle to the tool's list, which deletes it if it is still there at
    // the end. The engine receives the serial below, not this pointer.
    auto* handle =
        new (kTKAllocTracked, kTKGeneralPool) VHandle(TKGetApp(), kVHApplication, &tool->handles, 0);
    p->value = SCValue{};
    p->value.type = kSCProduct;
    p->value.payload = handle->serial;
    p->value.second = handle->classId.words[0];
    return kSCDone;
}

// A box the engine asks for is refused while a formula calls a script.
void Refuse(WKVIcTool* tool, uint32_t text)
{
    // The strings returned by WKVIText are temporaries that live until the end of this statement,
    // so their c_str pointers hold for the whole call.
    tool->instance->RaiseError(kSCErrorNumberDefault, WKVIText(tool, text).c_str(), kSCErrorCaption,
                               WKVIText(tool, kSCErrorCaption).c_str());
}

}  // namespace

int16_t WKVIHostEntry(SEcInstance* instance, uint32_t message, const char* text, void* parameters)
{
    auto* tool = instance ? static_cast<WKVIcTool*>(instance->GetHost()) : nullptr;
    // A message for an instance that is null or has no host yet counts as done, with its
    // parameters untouched.
    return tool ? WKVIHostCallback(tool, message, text, parameters) : int16_t(kSCDone);
}

int16_t WKVIHostCallback(WKVIcTool* tool, uint32_t message, const char* text, void* parameters)
{
    switch (message) {
    case kWKVIHostBeep:
        TKBeep();
        return kSCDone;
    case kWKVIHostStopPoll:
        return StopPoll(tool, kGoOn);
    case 9:
    case 10:
    case 11:
        return kNotAnswered;
    case kWKVIHostYield:
        // The wait comes before the poll, so a stop requested while this task was waiting is
        // reported by the same message.
        if (TKcTask* running = TKTaskRunningHere(TKGetScheduler())) TKTaskWaitFor(running, nullptr, 0);
        return StopPoll(tool, kSCDone);
    case kWKVIHostGlobal:
    case kWKVIHostGlobalAlt:
        return Global(tool, static_cast<WKVIGlobalParams*>(parameters));
    case kWKVIHostSetGlobal:
    case kWKVIHostSetGlobalAlt:
        return kGlobalReadOnly;
    case kWKVIHostInputBox:
        if (tool->addinCallWord) Refuse(tool, kSCErrNoInputBox);
        return kSCDone;
    case kWKVIHostMessageBox: {
        auto* p = static_cast<WKVIMessageBoxParams*>(parameters);
        if (tool->addinCallWord) {
            Refuse(tool, kSCErrNoMessageBox);
        } else if (p) {
            uint16_t flags = p->flags;
            // A box type above 5 falls back to 0, a plain OK box, while the other bits stay: 0x36
            // becomes 0x30 and keeps its icon.
            if ((flags & kBoxTypeBits) > kLastBoxType) flags &= ~kBoxTypeBits;
            // MessageBoxA would title a box with a null caption "Error", so an empty string is
            // passed instead.
            p->result = int16_t(MessageBoxA(0, p->text ? p->text : "", p->caption ? p->caption : "", flags));
        }
        return kSCDone;
    }
    case kWKVIHostBind: {
        auto* p = static_cast<WKVIBindParams*>(parameters);
        TKScriptClassIdRecord wanted;
        TKScriptClassIdDefault(&wanted);
        // The tests run left to right, so the binder is called only with a bridge and a non-empty
        // name.
        if (!tool->bridge || !text || !*text ||
            SCBindObjectByName(tool->bridge, &tool->bindRecord, wanted.words[0], text, 1,
                               &tool->bindRecord.classId) != kSCDone)
            return kSCNoObject;
        // The caller gets a pointer into the tool, not a copy: the next bind request writes over
        // the same record.
        if (p) *p = WKVIBindParams{&tool->bindRecord, {0, 0}};
        return kSCDone;
    }
    case kWKVIHostTextTest: {
        int sign = 1;
        std::string editor = WKVIText(tool, kEditorText);
        // Equality needs both a finished comparison and a sign of 0; an editor text that could not
        // be loaded matches nothing.
        bool same = text && !editor.empty() &&
                    TKStrCompareByChar(text, -1, editor.c_str(), -1, &sign, 0, 1) == kTKTextDone && sign == 0;
        if (parameters) *static_cast<int32_t*>(parameters) = same ? 1 : 0;
        return kSCDone;
    }
    case kWKVIHostConstant: {
        auto* p = static_cast<WKVIConstantParams*>(parameters);
        // Constants are looked up with a "$" in front, so a script's name foo is sought as "$foo".
        // Code 0 means not found, and then the value is left as it was.
        uint32_t code = text ? TKScriptEnumByName((std::string("$") + text).c_str()) : 0;
        if (p) {
            p->found = code ? 1 : 0;
            if (code) p->value = SCValue{code, 0, uint16_t(kSCLong | kSCEnumerated)};
        }
        return kSCDone;
    }
    case kWKVIHostFindModule: {
        auto* p = static_cast<WKVIModuleParams*>(parameters);
        uintptr_t module = tool->instance->FindModule(text);
        if (p) *p = WKVIModuleParams{module, 0};
        return module ? kSCDone : kNoModule;
    }
    case kWKVIHostQuery36:
        // This answer is fixed and does not read or clear the stop flag.
        return kStopped;
    default:
        return kSCDone;
    }
}
