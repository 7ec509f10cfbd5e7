// The date-time object: its DateTime members read through its owner's date member by id, the
// leap-year rule of the serial numbers and the difference of two dates in seconds.
#include "script/sbdattim.h"

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknew.h"
#include "framework/kernel/tkvalue.h"

#include <cmath>

namespace {

constexpr uint32_t kSecondsOfDay = 86400;
constexpr uint32_t kReadFlags = 4;

void SetReal(TKValue* value, double number)
{
    TKValueClear(value);
    TKValueSetReal(value, number);
    value->flags = 0;
}

}  // namespace

// Whole days since serial 1 are reduced to a place in the 1461-day cycle, and places 0 to 365 are
// the leap year. Serial 366 gives 365, true; 367 gives 366, false; 1462 gives 0, true again.
bool SBIsLeapYear(double serial)
{
    const double n = std::trunc(serial - 1);
    const double q = n / 1461;
    const double f = q - std::trunc(q);
    // The division can leave f slightly off a whole day, so f * 1461 is rounded before the
    // comparison; without that, place 365 could come out just above 365 and miss the leap year.
    return std::lround(f * 1461) <= 365;
}

SBcDattim::SBcDattim(TKcObject* owner, uint32_t memberId, const SBIdMap* map, uint16_t mode)
    : SBcSubObject(owner, memberId, kVRDDateTimeClass, map, kTKModeBase)
{
    TKConstructed(this, mode);
}

const SBIdMap* SBDateMapOf(uint32_t sourceMember)
{
    // The pairs are static because the date-time object keeps the pointer; {0, 0} ends the search
    // in SBFindId.
    static constexpr SBIdMap kCreation[] = {{kVRDSeconds, kVRDDocCreationDateVal}, {0, 0}};
    static constexpr SBIdMap kModified[] = {{kVRDSeconds, kVRDDocModifiedDateVal}, {0, 0}};
    if (sourceMember == kVRDTraitHasDaTimeObj) return kCreation;
    if (sourceMember == kVRDTraitHasDaTimeObj + 1) return kModified;
    return nullptr;
}

void* SBcDattim::CastTo(TKClassId id)
{
    if (id == kSBTraitDateTime) return static_cast<TKcMemberIface*>(&date_);
    return SBcSubObject::CastTo(id);
}

double SBcDattim::Value(uintptr_t source)
{
    const SBIdMap* bound = BindingOf(kVRDSeconds);
    TKValue v;
    TKValueInitRecord(&v);
    // A failed read is caught so that v is cleared before the error is thrown on.
    const TKCaught caught =
        TKCatch([&] { TKInvokeById(Owner(), source, bound ? bound->application : 0, &v, kReadFlags); });
    // A value that is not real is taken as a signed 32-bit day number, without a time of day.
    const double d = v.type == kTKValReal ? TKValueReal(&v) : double(int32_t(v.payload));
    TKValueClear(&v);
    if (caught) TKThrow(caught.code);
    return d;
}

void SBcDattim::DatePart::Invoke(TKMemberCall& call)
{
    if (call.reason == kTKCallCommand) {
        if (call.id != kSBCmdTimeDifference) return;  // the Adjust and Set methods change nothing
        const double a = object_->Value(call.argument);
        TKcObject* other = call.count && !(call.args[0].flags & (kTKValEmpty | kTKValMissing))
                               ? reinterpret_cast<TKcObject*>(call.args[0].payload)
                               : nullptr;
        other = TKCastTo<TKcObject>(other, 0);
        TKValue b;
        TKValueInitRecord(&b);
        // The other date is asked by member id, so it need not be an SBcDattim; one that is
        // answers from its own owner through Value.
        const TKCaught caught = TKCatch([&] { TKInvokeById(other, 0, kSBPropKVLocalTime, &b, kReadFlags); });
        const double later = b.type == kTKValReal ? TKValueReal(&b) : double(int32_t(b.payload));
        TKValueClear(&b);
        if (caught) TKThrow(caught.code);
        if (call.value) {
            TKValueClear(call.value);
            // Positive when this object's date is the later one: 2.5 against 2.0 gives 0.5 * 86400
            // = 43200. Rounding takes up the binary error of the day fraction.
            TKValueSet(call.value, uintptr_t(uint32_t(int32_t(std::lround((a - later) * kSecondsOfDay)))),
                       kTKValLong);
            call.value->flags = 0;
        }
        return;
    }
    if (call.reason == kTKCallSet) {
        if (call.id != kSBPropKVGMTTime && call.id != kSBPropKVLocalTime && call.id != kVRDSeconds) return;
        const SBIdMap* bound = object_->BindingOf(kVRDSeconds);
        // All three settable members write the one bound owner member, so no shift is made between
        // GMT and local time.
        TKSetById(object_->Owner(), call.argument, bound ? bound->application : 0, call.value,
                  call.flags | kTKCallQuiet);
        return;
    }
    switch (call.id) {
    case kSBPropKVGMTTime:
    case kSBPropKVLocalTime:
    case kVRDSeconds:
        SetReal(call.value, object_->Value(call.argument));
        return;
    case kSBPropIsLeapYear: {
        const bool leap = SBIsLeapYear(object_->Value(call.argument));
        TKValueClear(call.value);
        TKValueSet(call.value, leap ? uintptr_t(0xFFFFFFFFu) : 0, kTKValBool);  // true is -1
        call.value->flags = 0;
        return;
    }
    case kSBPropTimeZone:
        TKValueClear(call.value);
        TKValueSet(call.value, 0, kTKValShort);
        call.value->flags = 0;
        return;
    default:
        return;  // GMTTime and LocalTime: no value
    }
}
