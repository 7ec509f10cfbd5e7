// The document information of a container file: one small value per item beside the
// workbook's record stream, each {16-bit id, 16-bit length, data}, under names and a type
// that are texts of the application tool's resources; a marker value says they are there.
// Native files number their items from 384, files of type 7 by the index alone and with
// their two dates always written. User-interface thread only.
#pragma once

#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkstorage.h"

#include <cstdint>
#include <string>

// What the container keeps of its document information.
struct VRDDocInfo {
    std::string texts[10];  // items 0 to 5 and 9; empty: not set
    double dates[3] = {};  // the three stored dates as serial numbers; 0: not set
    uint16_t revision = 0;
    uint32_t editingMinutes = 0;  // total editing time
    bool statistics = true;  // off while the container carries state 0x400
};

// A date-time of the values: the day serial (1 January 1900 is 1, the 1900 leap day
// counted) and the time of day in whole seconds.
struct VRDDocDateTime {
    uint32_t day;
    uint16_t hour, minute, second;
};
VRDDocDateTime VRDDocDateTimeOf(double serial);
double VRDDocSerialOf(const VRDDocDateTime& time);
double VRDDocSerialNow();  // the system's local date and time
// The serial of a calendar date and time of day (dates after the 1900 leap day).
double VRDDocSerialOfDate(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute,
                          uint16_t second);

// While it lives, a missing value (0x803FC11C) is not shown; every other code reaches the
// hook that was in force before. The probes of the container's values run inside one.
class VRDValueProbe {
public:
    VRDValueProbe();
    ~VRDValueProbe();
    VRDValueProbe(const VRDValueProbe&) = delete;
    VRDValueProbe& operator=(const VRDValueProbe&) = delete;

private:
    TKErrorReportHook hook_;  // in force before
    TKErrorReportHook passedTo_;  // what the probes passed codes to before
};

// Whether the file type is a container file of its own (native or type 7).
bool VRDIsContainerFileType(uint8_t fileType);
// Writes the items in the file type's order: 1, or 0 for a file type that is not a container
// file. With statistics off the revision becomes 0 first. A value that cannot be made raises
// 0x803FC11A.
uint32_t VRDDocInfoWrite(VRDDocInfo* info, TKcStorageRoot* root, uint8_t fileType);
// Reads back every item that exists; missing ones leave their fields. A value whose id or
// length does not fit raises 0x803FC11B.
void VRDDocInfoRead(VRDDocInfo* info, TKcStorageRoot* root, uint8_t fileType);
// Writing: the marker value holding 1, then the items; reading: the items. A missing value
// ends it quietly; other errors are raised.
void VRDDocInfoDrive(VRDDocInfo* info, TKcStorageRoot* root, uint8_t fileType, bool reading);
