// What a save to a named file settles before it writes: the checks of the workbook against
// the target's file type, the password of the request in its 16-byte buffer, and the backup
// copy of the file that the save replaces. User-interface thread only.
#pragma once

#include "framework/kernel/tkpath.h"

#include <cstdint>

// What the checks need of the workbook being saved.
struct VRDSaveSubject {
    bool sealed;
    bool passwordText;  // the value archive carries a password text
    uint32_t sheets;
    uint32_t rangeRows;  // rows of the range to save; 0: the whole workbook
    uint32_t lastRow;  // the last row holding data, from 0
    bool state800000;  // the container carries state 0x800000
};
// The first refusal of the table for the file type, or 0 when the save may go on.
uint32_t VRDPreSaveRefusal(uint8_t fileType, const VRDSaveSubject& subject);
// Reports the refusal with error severity (raised); returns when there is none.
void VRDPreSaveCheck(uint8_t fileType, const VRDSaveSubject& subject);

// Copies the request's password, zero-padded, into the buffer: 1 when there is one, 0 when
// it is null or empty; one of 16 characters or more raises 0x8000C14B.
uint32_t VRDSavePassword(const char* password, uint8_t buffer[16]);

// Before a file of the type is replaced: the file copied to its backup name (an older backup
// deleted first), and for a WK3 file its formatting companion too. A target that does not
// exist yet has nothing to back up. A failure raises 0x8000C136.
void VRDBackupCopy(const char* target, uint8_t fileType);
// The backup name of a file: its extension replaced by the resource text of the id.
bool VRDBackupName(const char* file, uint32_t extensionId, char* buffer, uint32_t size);
