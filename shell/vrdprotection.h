// The protections a document offers: the seal that keeps its sheets from change until it is
// unsealed with the same password, the file password that its saves are enciphered under, and
// the reservation of its file, without which a document may not save it. Refusals are
// reported with error severity and raised; nothing is changed by a refused operation.
// User-interface thread only.
#pragma once

#include "framework/ids/ids.h"

#include <cstddef>
#include <cstdint>

class VRDcCNVardle;

// The Document trait's commands of the protections: FileSeal (seal or unseal, flags, ask,
// password), ReservationReleased and ReservationGet.
inline constexpr uint32_t kVRDSealCheckSize = 16;
inline constexpr size_t kVRDSealPasswordChars = 15;  // the longest seal password

// A seal request: seal (non-zero) or unseal; flags bit 2 is refused with 0x4000C111; ask
// takes the password from the password dialog (a cancel changes nothing), else password.
struct VRDSealRequest {
    uint32_t seal;
    uint32_t flags;
    bool ask;
    const char* password;
};
// Seals (0x8000C13B when sealed already, 0x8000C14B for a password of 16 characters or more)
// or unseals (0x8000C13C when not sealed, 0x4000C10A for a wrong password); both undoable
// within the caller's step. 1 when done, 0 when the dialog was cancelled.
uint32_t VRDContainerFileSeal(VRDcCNVardle* doc, const VRDSealRequest& request);
bool VRDDocSealed(VRDcCNVardle* doc);
// The seal's check value of a password: the first 16 bytes of the SHA-256 digest of the
// password cut or padded with zero bytes to 16 bytes.
void VRDSealCheckOf(const char* password, uint8_t check[kVRDSealCheckSize]);

// The file password that its saves are enciphered under: empty or null drops it; an unnamed
// document is left alone.
void VRDContainerSetPassword(VRDcCNVardle* doc, const char* password);

// Reservation of the document's file, a lock of the user's session on the file: taken only
// when the file is as the document read or last saved it (0x8000C13E otherwise) and nobody
// else holds it (0x8000C134); 0x8000C133 without a file, 0x803FC119 for a missing file,
// 0x8000C131 when held already, 0x8000C12F for a read-only file. Releasing (0x8000C130
// when none is held) leaves the document reading its file shared: it may not save it until
// it gets the reservation again. Both undoable within the caller's step.
void VRDContainerReservationGet(VRDcCNVardle* doc);
void VRDContainerReservationRelease(VRDcCNVardle* doc);
// Before a save into the document's own file: 0x8000C130 while it reads the file shared or
// another document holds the file's reservation.
void VRDContainerCheckReservation(VRDcCNVardle* doc);
// The reservation let go with the document, or when it takes another file.
void VRDContainerDropReservation(VRDcCNVardle* doc);
// After a read or a save: the file's last write becomes the document's stored date 2, which a
// reservation compares with the file.
void VRDContainerNoteFileWritten(VRDcCNVardle* doc);
// The document has a file of its own (not a placeholder name): what a reservation locks.
bool VRDContainerHasFile(VRDcCNVardle* doc);
