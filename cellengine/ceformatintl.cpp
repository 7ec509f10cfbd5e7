// The international settings that parsing and formatting read, their change notices and the
// four-digit-year setting.
#include "cellengine/ceformatintl.h"

#include "framework/kernel/tklink.h"

#include <new>

namespace {

// Keeps one pointer to the settings in force and falls back to a built-in record while that
// pointer is null, so readers go through CEIntlSettings and need no null test. Setting the record
// or the four-digit-year flag sends no notice by itself; listeners hear of a change only when
// CEIntlSettingsChanged is called.
const CEIntlSettingsRecord kBuiltIn{};
const CEIntlSettingsRecord* gSettings = nullptr;
bool gSheetFourDigitYears = false;

const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
const char* const kShortMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// The day lists start at Monday, while the weekday in CEDateTimeParts starts at Sunday, so such a
// weekday needs shifting before it serves as an index: 0 becomes 6.
const char* const kDays[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const char* const kShortDays[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

class SettingsLinks final : public TKcBasicObject, public TKcLinkIface {
public:
    SettingsLinks() : TKcBasicObject(kTKModeNotNew) {}
    void* CastTo(TKClassId id) override
    {
        // The cast matters because the result travels as void*: the interface is a second base and
        // may lie at another address than the object.
        if (id == kTKTraitLinkIface) return static_cast<TKcLinkIface*>(this);
        return TKcBasicObject::CastTo(id);
    }
    TKcObject* GetNamedObject() override { return this; }
};

// Never destroyed: listeners may outlive every static object of the process.
SettingsLinks* Links()
{
    // Placement into static bytes registers no destructor, and the local static pointer makes
    // construction happen once, at the first call.
    alignas(SettingsLinks) static unsigned char storage[sizeof(SettingsLinks)];
    static SettingsLinks* links = ::new (storage) SettingsLinks();
    return links;
}

}  // namespace

const char* CEIntlName(const CEIntlNames& names, int kind, int i)
{
    static const char* const* const kEnglish[4] = {kMonths, kShortMonths, kDays, kShortDays};
    const char* const* own[4] = {names.months, names.shortMonths, names.days, names.shortDays};
    if (kind < 0 || kind > 3 || i < 0 || i >= (kind < 2 ? 12 : 7)) return "";
    // The English names replace a missing list as a whole; a null entry within a supplied list
    // gives an empty text.
    const char* const* list = own[kind] ? own[kind] : kEnglish[kind];
    return list[i] ? list[i] : "";
}

TKcLinkIface* CEIntlSettingsLinks() { return Links(); }

void CEIntlSettingsChanged(uint32_t propertyId, bool restored)
{
    Links()->PostNotice(restored ? kCEIntlNoticeRestored : kCEIntlNoticeChanged, propertyId);
}

const CEIntlSettingsRecord* CEIntlSettings() { return gSettings ? gSettings : &kBuiltIn; }

void CESetIntlSettings(const CEIntlSettingsRecord* record) { gSettings = record; }

int CEIsAsianCountry(uint32_t flags)
{
    // Flags may be combined: 5 accepts countries 86 and 886 but not 82.
    switch (CEIntlSettings()->country) {
    case 81:
        return (flags & 8) != 0;
    case 86:
        return (flags & 1) != 0;
    case 82:
        return (flags & 2) != 0;
    case 886:
        return (flags & 4) != 0;
    default:
        return 0;
    }
}

bool CESheetFourDigitYears() { return gSheetFourDigitYears; }

void CESetSheetFourDigitYears(bool on) { gSheetFourDigitYears = on; }
