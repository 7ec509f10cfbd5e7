// The document-information values of a container file: the items, their order, their ids and
// names, the date-times, and the probe that ends quietly where the file has none.
#include "shell/vrddocinfo.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "platform/win32/w32clock.h"
#include "shell/base/vrdlanguage.h"

#include <cmath>
#include <cstring>

namespace {

// Moves document information between a VRDDocInfo and small named streams of a container.
// VRDDocInfoDrive sets up a VRDValueProbe and, when writing, puts the marker first;
// VRDDocInfoWrite and VRDDocInfoRead then pick the items that the file type has and pass each to
// WriteWhenDue or ReadItem. Both directions use the same item constants and the same four-byte
// head, so a change of layout must be made on both sides. The probes share one error hook and one
// pass-on pointer, and must end in the reverse order of their creation.
constexpr uint32_t kTypeName = 784;
constexpr uint32_t kMarkerName = 785;
constexpr uint16_t kNativeIdBase = 384;
constexpr uint32_t kSecondsOfDay = 86400;

enum class Data : uint8_t { Text, Minutes, Date, Revision };
struct Item {
    uint8_t index;
    uint32_t name;  // resource string of the value's name
    Data data;
    uint8_t slot;  // the text item or the stored date
};
// Index, name and slot are independent: index 9 has name 795 but index 10 has 794, and index 10
// uses date slot 1. None can be computed from another.
constexpr Item kTitle0{0, 786, Data::Text, 0}, kText1{1, 787, Data::Text, 1}, kText2{2, 788, Data::Text, 2},
    kText3{3, 789, Data::Text, 3}, kText4{4, 790, Data::Text, 4}, kText5{5, 791, Data::Text, 5},
    kMinutes{6, 792, Data::Minutes, 0}, kFirstDate{7, 793, Data::Date, 0}, kText9{9, 795, Data::Text, 9},
    kSecondDate{10, 794, Data::Date, 1}, kRevision{12, 796, Data::Revision, 0},
    kThirdDate{13, 797, Data::Date, 2};
constexpr Item kItems[] = {kTitle0,  kText1,     kText2, kText3,      kText4,    kText5,
                           kMinutes, kFirstDate, kText9, kSecondDate, kRevision, kThirdDate};

bool IsNative(uint8_t type) { return type == 1 || type == 2 || type == 3 || type == 6 || type == 36; }
uint16_t IdOf(const Item& item, uint8_t fileType)
{
    // Index 12 gives 396 in a native file and 12 in type 7. ReadItem compares against the same
    // result, so an item numbered the other way is refused.
    return uint16_t(fileType == 7 ? item.index : kNativeIdBase + item.index);
}

void Raise(uint32_t code)
{
    // The report comes first so that the hook in force sees the code before the throw unwinds to a
    // catcher.
    TKReportError(code, nullptr, nullptr, nullptr, 0, 0);
    TKThrow(code);
}

// A text of the application tool's resources, or empty when the module has none.
std::string Text(uint32_t id)
{
    uint16_t length = 0;
    const char* text = TKLoadStringFrom(TKLoadLanguageModule("VR", true, nullptr), id, &length);
    // The text is copied before its resource is released.
    std::string out = text ? text : "";
    if (text) TKResourceRelease(text);
    return out;
}

void Put16(uint8_t* at, uint16_t v)
{
    // Low byte first, whatever the machine's own order; Put32 builds on this, so 0x00010002 is
    // stored as 02 00 01 00.
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* at, uint32_t v)
{
    Put16(at, uint16_t(v));
    Put16(at + 2, uint16_t(v >> 16));
}
uint16_t Get16(const uint8_t* at) { return uint16_t(at[0] | at[1] << 8); }
uint32_t Get32(const uint8_t* at) { return Get16(at) | uint32_t(Get16(at + 2)) << 16; }

// Writes one value whole: made anew, the bytes, closed.
void WriteValue(TKcStorageRoot* root, uint32_t name, const std::string& bytes)
{
    const std::string object = Text(name), type = Text(kTypeName);
    TKcStream* stream = nullptr;
    // An empty name or type leaves the stream null, as a failed creation does, and both end in the
    // same write error; the code caught here is dropped.
    if (!object.empty() && !type.empty())
        TKCatch([&] { stream = root->CreateStream(object.c_str(), type.c_str()); });
    if (!stream) Raise(kTKErrWriteFailed);
    // The value stays open in the container: closing the stream would close the file.
    TKCaught failed = TKCatch([&] { stream->Write(bytes.data(), uint32_t(bytes.size())); });
    // The stream object is deleted before the held error is thrown on, so a failed write does not
    // leak it.
    delete stream;
    if (failed) TKThrow(failed.code);
}

std::string DateBytes(double serial)
{
    // Serial 1.5 becomes day 1 at 12:00:00, stored as 01 00 00 00 0C 00 00 00 00 00.
    const VRDDocDateTime t = VRDDocDateTimeOf(serial);
    uint8_t b[10];
    Put32(b, t.day);
    Put16(b + 4, t.hour);
    Put16(b + 6, t.minute);
    Put16(b + 8, t.second);
    return std::string(reinterpret_cast<char*>(b), sizeof b);
}

void WriteItem(TKcStorageRoot* root, const Item& item, uint8_t fileType, const std::string& data)
{
    // The length field has 16 bits, so 65535 bytes is the most an item can hold.
    if (data.size() > 0xFFFF) Raise(kTKErrWriteFailed);
    uint8_t head[4];
    Put16(head, IdOf(item, fileType));
    Put16(head + 2, uint16_t(data.size()));
    // Revision 5 in a native file is written as 8C 01 02 00 05 00: id 396, length 2, then the
    // data.
    WriteValue(root, item.name, std::string(reinterpret_cast<char*>(head), sizeof head) + data);
}

// Writes the item when its rule says so.
void WriteWhenDue(VRDDocInfo* info, TKcStorageRoot* root, const Item& item, uint8_t fileType)
{
    const bool stats = info->statistics;
    uint8_t b[4];
    switch (item.data) {
    case Data::Text: {
        const std::string& text = info->texts[item.slot];
        // Items 5 and 9 are left out while statistics are off; the other texts depend only on
        // being non-empty.
        const bool gated = item.index == 5 || item.index == 9;
        if (!text.empty() && (stats || !gated)) WriteItem(root, item, fileType, text);
        return;
    }
    case Data::Minutes:
        if (!stats) return;
        Put32(b, info->editingMinutes);
        WriteItem(root, item, fileType, std::string(reinterpret_cast<char*>(b), 4));
        return;
    case Data::Revision:
        // This clears the caller's field too, and the zero is still written, whereas the minutes
        // are skipped altogether.
        if (!stats) info->revision = 0;
        Put16(b, info->revision);
        WriteItem(root, item, fileType, std::string(reinterpret_cast<char*>(b), 2));
        return;
    case Data::Date: {
        const double date = info->dates[item.slot];
        // An unset date is replaced by the current time in the file only; the field stays 0.
        // Native files write just item 13, and only when it is set and statistics are on.
        if (fileType == 7)
            WriteItem(root, item, fileType, DateBytes(date ? date : VRDDocSerialNow()));
        else if (item.index == 13 && date && stats)
            WriteItem(root, item, fileType, DateBytes(date));
        return;
    }
    }
}

// The whole value, or false when the file has none.
bool ReadValue(TKcStorageRoot* root, uint32_t name, std::string* bytes)
{
    const std::string object = Text(name), type = Text(kTypeName);
    if (object.empty() || type.empty()) return false;
    TKcStream* stream = nullptr;
    TKCaught missing = TKCatch([&] { stream = root->OpenStream(object.c_str(), type.c_str()); });
    if (missing) {
        // Absence is answered per item, so one missing value does not stop the reading of those
        // after it.
        if (missing.code == kTKErrCannotOpen) return false;
        TKThrow(missing.code);
    }
    TKCaught failed = TKCatch([&] {
        const uint64_t size = stream->Size();
        // Four head bytes plus 65535 of data is the limit, checked before the buffer is sized and
        // the size narrowed to 32 bits.
        if (size > 4 + 0xFFFF) Raise(kTKErrReadFailed);
        bytes->assign(size_t(size), '\0');
        uint32_t got = 0;
        stream->Seek(0, kTKSeekStart);
        stream->Read(bytes->data(), uint32_t(size), &got);
        if (got != size) Raise(kTKErrReadFailed);
    });
    delete stream;
    if (failed) TKThrow(failed.code);
    return true;
}

void ReadItem(VRDDocInfo* info, TKcStorageRoot* root, const Item& item, uint8_t fileType)
{
    std::string bytes;
    if (!ReadValue(root, item.name, &bytes)) return;
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    // The size test must stay first: it keeps the two head reads inside the buffer. Exactly four
    // bytes is valid here and gives an empty text.
    if (bytes.size() < 4 || Get16(b) != IdOf(item, fileType) || Get16(b + 2) != bytes.size() - 4)
        Raise(kTKErrReadFailed);
    const uint8_t* data = b + 4;
    const size_t length = bytes.size() - 4;
    switch (item.data) {
    case Data::Text:
        info->texts[item.slot].assign(reinterpret_cast<const char*>(data), length);
        return;
    case Data::Minutes:
        if (length != 4) Raise(kTKErrReadFailed);
        info->editingMinutes = Get32(data);
        return;
    case Data::Revision:
        if (length != 2) Raise(kTKErrReadFailed);
        info->revision = Get16(data);
        return;
    case Data::Date:
        if (length != 10) Raise(kTKErrReadFailed);
        info->dates[item.slot] =
            VRDDocSerialOf({Get32(data), Get16(data + 4), Get16(data + 6), Get16(data + 8)});
        return;
    }
}

TKErrorReportHook probed = nullptr;  // the hook a probe passes other codes to

void DropMissing(uint8_t severity, uint32_t code, const char* text, uint16_t length, uint8_t flags)
{
    // Only this code is swallowed. With no earlier hook to pass to, the others are shown directly.
    if (code == kTKErrCannotOpen) return;
    if (probed)
        probed(severity, code, text, length, flags);
    else
        TKShowErrorMessage(text, code);
}

// Days from 1 January 1970 of a civil date.
int64_t CivilDays(int64_t y, unsigned m, unsigned d)
{
    // January and February count as the end of the previous year, which puts the leap day last.
    // For 1 January 1970 the year becomes 1969, era 4, day of era 135080, and the result is 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

}  // namespace

// With hook H in force, the outer probe keeps H and sets probed to it. An inner one finds
// DropMissing in force and leaves probed alone, since pointing it there would make DropMissing
// call itself endlessly.
VRDValueProbe::VRDValueProbe() : hook_(TKSetErrorReportHook(DropMissing)), passedTo_(probed)
{
    // A probe inside another passes codes on to the same hook.
    if (hook_ != DropMissing) probed = hook_;
}

VRDValueProbe::~VRDValueProbe()
{
    TKSetErrorReportHook(hook_);
    probed = passedTo_;
}

VRDDocDateTime VRDDocDateTimeOf(double serial)
{
    // The negated comparison also catches NaN. The upper bound leaves room for the day to be
    // raised by one below.
    if (!(serial >= 0) || serial >= 4294967295.0) serial = 0;
    uint32_t day = uint32_t(serial);
    uint32_t seconds = uint32_t(std::lround((serial - day) * kSecondsOfDay));
    // Rounding can reach a full day: 1.999999 gives 86400 seconds, which becomes day 2 at
    // 00:00:00.
    if (seconds >= kSecondsOfDay) {
        ++day;
        seconds -= kSecondsOfDay;
    }
    return {day, uint16_t(seconds / 3600), uint16_t(seconds / 60 % 60), uint16_t(seconds % 60)};
}

double VRDDocSerialOf(const VRDDocDateTime& t)
{
    // Day 2 at 18:00:00 gives 2.75.
    return t.day + (t.hour * 3600.0 + t.minute * 60.0 + t.second) / kSecondsOfDay;
}

double VRDDocSerialOfDate(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute,
                          uint16_t second)
{
    // Day 0 of the serials falls on 30 December 1899 for every date after the 1900 leap day.
    const int64_t days = CivilDays(year, month, day) - CivilDays(1899, 12, 30);
    // The unsigned conversion needs a date no earlier than day 0; 1 January 1970 gives 25569.
    return VRDDocSerialOf({uint32_t(days), hour, minute, second});
}

double VRDDocSerialNow()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return VRDDocSerialOfDate(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
}

bool VRDIsContainerFileType(uint8_t fileType) { return IsNative(fileType) || fileType == 7; }

uint32_t VRDDocInfoWrite(VRDDocInfo* info, TKcStorageRoot* root, uint8_t fileType)
{
    if (!VRDIsContainerFileType(fileType)) return 0;
    // This order governs writing only; reading finds each value by name and follows kItems.
    const Item order[] = {kText5, kText9, kRevision, kText4, kText3, kTitle0, kText1, kText2};
    for (const Item& item : order) WriteWhenDue(info, root, item, fileType);
    if (fileType == 7) {
        WriteWhenDue(info, root, kFirstDate, fileType);
        WriteWhenDue(info, root, kSecondDate, fileType);
    } else {
        WriteWhenDue(info, root, kThirdDate, fileType);
    }
    WriteWhenDue(info, root, kMinutes, fileType);
    return 1;
}

void VRDDocInfoRead(VRDDocInfo* info, TKcStorageRoot* root, uint8_t fileType)
{
    if (!VRDIsContainerFileType(fileType)) return;
    for (const Item& item : kItems) {
        // These tests mirror the writer's choice: dates 7 and 10 belong to type 7, date 13 to
        // native files.
        const bool nativeOnly = item.index == 13, typeSevenOnly = item.index == 7 || item.index == 10;
        if ((fileType == 7 && nativeOnly) || (fileType != 7 && typeSevenOnly)) continue;
        ReadItem(info, root, item, fileType);
    }
}

void VRDDocInfoDrive(VRDDocInfo* info, TKcStorageRoot* root, uint8_t fileType, bool reading)
{
    VRDValueProbe probe;
    TKCaught caught = TKCatch([&] {
        if (reading) {
            VRDDocInfoRead(info, root, fileType);
            return;
        }
        // Tested here as well as in VRDDocInfoWrite, because the marker would otherwise be written
        // into other file types.
        if (!VRDIsContainerFileType(fileType)) return;
        uint8_t one[4];
        // The marker is the bare bytes 01 00 00 00 without an item head, and the reading branch
        // does not consult it.
        Put32(one, 1);
        WriteValue(root, kMarkerName, std::string(reinterpret_cast<char*>(one), 4));
        VRDDocInfoWrite(info, root, fileType);
    });
    if (caught && caught.code != kTKErrCannotOpen) TKThrow(caught.code);
}
