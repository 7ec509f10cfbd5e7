// The date-time object of the scripting objects (SBcDattim, class 0x01A20400): a sub-object
// bound to one member of its owner that holds a date serial number (days from 1900, the time as
// the fraction). It reads the owner's member at every access and gives the date as a number, a
// leap-year flag and the difference to another date in seconds; a number set writes the owner's
// member.
#pragma once

#include "framework/ids/ids.h"
#include "script/sbobj.h"

class SBcDattim final : public SBcSubObject {
public:
    // For the source member of owner, reading and setting the date through map's TVYNSeconds pair.
    SBcDattim(TKcObject* owner, uint32_t memberId, const SBIdMap* map, uint16_t mode);
    void* CastTo(TKClassId id) override;  // its DateTime part, then the sub-object's
    uint32_t GetOleClassTag() override { return 0x2913005C; }

    // The owner's date value, read through the member bound to TVYNSeconds (an object without
    // one reads member 0, which dispatch refuses).
    double Value(uintptr_t source);

private:
    class DatePart final : public TKcMemberIface {
    public:
        explicit DatePart(SBcDattim* object) : object_(object) {}
        void Invoke(TKMemberCall& call) override;

    private:
        SBcDattim* object_;
    };
    DatePart date_{this};
};

// The map a plain date-time object takes from its source member: a document's CreationDate and
// ModifiedDate onto its date values; null for any other member.
const SBIdMap* SBDateMapOf(uint32_t sourceMember);
// Whether the date serial lies in a leap year: the first year of each 1461-day cycle counted
// from serial 1 (1900 included).
bool SBIsLeapYear(double serial);
