// The settings manager's commands and properties by id (%PrintSetMgmt): the named settings
// made, applied, redefined, renamed and deleted, the application's defaults stored and
// applied, another file's settings retrieved, and the current settings and their names.
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwcollection.h"
#include "print/prmgmt.h"
#include "print/prsetmgmt.h"
#include "print/prsetobj.h"

#include <cmath>
#include <string>

namespace {

// PROptionBit takes kPRPropAllPagesPrint off again, so Option with this id tests bit 11 of the
// settings' options.
constexpr uint32_t kPrintRangeSaved = kPRPropAllPagesPrint + 11;

// Null stands for an argument that is absent, empty, missing or not text; Invoke hands that null
// on to the manager as the name.
const char* TextArgument(const TKMemberCall& call, uint32_t at)
{
    if (at >= call.count) return nullptr;
    const TKValue& value = call.args[at];
    if (value.flags & (kTKValEmpty | kTKValMissing) || value.type != kTKValText) return nullptr;
    return TKValueText(&value);
}

// An argument that is absent, empty or missing counts as false.
bool FlagArgument(const TKMemberCall& call, uint32_t at)
{
    if (at >= call.count) return false;
    const TKValue& value = call.args[at];
    if (value.flags & (kTKValEmpty | kTKValMissing)) return false;
    // A real is compared as a real, so 0.25 is true without first becoming a whole number.
    if (value.type == kTKValReal) return TKValueReal(&value) != 0;
    return TKValueLong(&value) != 0;
}

// Null when the value is absent, empty or holds no object; NewNamed then starts from the working
// settings, and a property set reports that it cannot convert.
PRcSetObj* SettingsArgument(const TKValue* value)
{
    if (!value || value->flags & (kTKValEmpty | kTKValMissing)) return nullptr;
    if (value->type != kTKValObject && value->type != kTKValIdentity) return nullptr;
    return PRSettingsOf(reinterpret_cast<TKcObject*>(value->payload));
}

void AnswerText(TKValue* value, const char* text)
{
    TKValueClear(value);
    TKValueSetString(value, text, 0);
}

void AnswerObject(TKValue* value, TKcObject* object)
{
    TKValueClear(value);
    // A null object leaves the value cleared, which is how a refused NewNamed is answered.
    if (object) TKValueSet(value, reinterpret_cast<uintptr_t>(object), kTKValObject);
}

// The current named settings' name, or an empty number without a value.
void AnswerCurrentName(PRcSetMgmt* manager, TKValue* value)
{
    char name[kPRNameBytes] = {};
    if (PRcSetObj* current = manager->Current()) current->GetName(name, sizeof name);
    // GetName leaves an empty string for settings of the working kind, so those also end in the
    // missing value below.
    if (*name) return AnswerText(value, name);
    TKValueClear(value);
    TKValueSet(value, 0, kTKValLong);
    // The flag tells this 0 from a real number; the argument readers above test the same flag.
    value->flags |= kTKValMissing;
}

}  // namespace

// Commands return from the first switch; the other reasons go on to the properties, which are read
// and set through call.value. Named settings are found by the manager, so this part keeps no state
// but its pointer.
void PRcSetMgmt::ManagerPart::Invoke(TKMemberCall& call)
{
    PRcSetMgmt* m = manager_;
    const uint16_t undo = call.undoMode;
    if (call.reason == kTKCallCommand) {
        // Retrieve is left out because a missing or damaged file must change nothing, and this
        // call can make the default-named settings and make them current.
        if (call.id != kPRCmdRetrievePrintSettings) m->EnsurePageSetup(undo);
        const char* name = TextArgument(call, 0);
        switch (call.id) {
        case kPRCmdUpdateDefaultPrintSettings:
            return m->UpdateDefault();
        case kPRCmdUseDefaultPrintSettings:
            return m->UseDefault(undo);
        case kPRCmdRetrievePrintSettings:
            return m->Retrieve(name, undo);
        case kPRCmdNewNamedPrintSettings: {
            // A failure while making the settings is caught so that the name argument can be
            // marked out of range; the same code is then thrown on to the caller.
            const TKCaught refused = TKCatch([&] {
                PRcSetObj* made =
                    m->NewNamed(name, FlagArgument(call, 1),
                                call.count > 2 ? SettingsArgument(&call.args[2]) : nullptr, undo);
                if (call.value) AnswerObject(call.value, made);
            });
            if (!refused) return;
            // Without arguments there is no args[0] to mark.
            if (call.count) call.args[0].flags |= kTKValOutOfRange;
            TKThrow(refused.code);
        }
        case kPRCmdDeleteNamedPrintSettings:
            return m->DeleteNamed(name, undo);
        case kPRCmdRenameNamedPrintSettings:
            return m->RenameNamed(name, TextArgument(call, 1));
        case kPRCmdUseNamedPrintSettings:
            return m->UseNamed(name, undo);
        case kPRCmdRedefineNamedPrintSettings:
            return m->RedefineNamed(name, FlagArgument(call, 1));
        default:
            TKReportError(kTKErrNoMember, nullptr, nullptr, nullptr, 0, 0);
            return;
        }
    }
    TKValue* value = call.value;
    if (!value) return;
    const bool get = call.reason == kTKCallGet;
    // A get with the choices flag asks for the names that can be picked, not for the present
    // value.
    const bool list = get && (call.flags & kTKCallChoices);
    switch (call.id) {
    case kPRPropCurrentPrintSettings:
    case kPRPropNamedPrintSettings:
        m->EnsurePageSetup(undo);
        // The current settings are answered as the working settings, which Working makes again if
        // a delete took them, and not as the named settings they were copied from.
        if (get && call.id == kPRPropCurrentPrintSettings) return AnswerObject(value, m->Working(undo));
        if (get) return AnswerObject(value, static_cast<TKcNRoot*>(m->NameIndex()));
        // Setting either property with a settings object applies it without its ranges.
        if (PRcSetObj* settings = SettingsArgument(value)) return m->MakeCurrent(settings, false, undo);
        TKReportError(kTKErrCannotConvert, nullptr, nullptr, nullptr, 0, 0);
        return;
    case kPRPropCurrentSettingsName:
    case kPRPropNamedSettingsNames:
        m->EnsurePageSetup(undo);
        // The names but the default are a list also to a plain read, as the dialogs read it.
        if (list || (get && call.id == kPRPropNamedSettingsNames)) {
            TKValueClear(value);
            // The low byte of the type says collection and the high byte marks it as owned by the
            // value. The default's name is in the list just for kPRPropCurrentSettingsName.
            TKValueSet(value,
                       reinterpret_cast<uintptr_t>(
                           static_cast<TKcPtrArrayBase*>(m->Names(call.id == kPRPropCurrentSettingsName))),
                       uint16_t(kTKValCollection | (kTKValOwned << 8)));
            return;
        }
        if (get) return AnswerCurrentName(m, value);
        {
            const char* name = value->type == kTKValText ? TKValueText(value) : nullptr;
            PRcSetObj* named = m->Named(name);
            if (!named) TKReportError(kTKErrNameInvalid, name, nullptr, nullptr, 0, 0);
            // Unlike the object form above, which passes false, the named settings' own bit 11
            // decides here whether the ranges are applied.
            return m->MakeCurrent(named, named->Option(kPrintRangeSaved), undo);
        }
    case kPRPropPrintBusy: {
        const PRcMgmtDSet* manager = PRGetManager();
        TKValueClear(value);
        // True while the print manager has a preview; without a print manager the answer is false.
        TKValueSet(value, manager && manager->preview ? 1 : 0, kTKValBool);
        value->flags = 0;
        return;
    }
    case kPRPropDefaultSettingsName:
        // The temporary string lives to the end of this statement, so its characters are valid
        // throughout AnswerText.
        return AnswerText(value, m->DefaultName().c_str());
    default:
        return;
    }
}
