// The record-stream archive of container files: the kernel's stream archive with the groups
// that wrap a saved object (260 ... 261, by class id), object references (264), records
// committed straight into the block buffer, the flush, and the file-password cipher attached
// after the password record. Group and reference records are never enciphered.
// User-interface thread only.
#pragma once

#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkpersist.h"
#include "shell/vrdcipher.h"

#include <cstdint>

// Record tags of the archive.
enum : uint16_t {
    kVRDTagEnd = 1,
    kVRDTagGroupBegin = 260,
    kVRDTagGroupEnd = 261,
    kVRDTagReference = 264,
};

// Bits of the archive's flags.
enum : uint32_t { kVRDArchiveWarned = 2 };
// Bit of the archive record's flags: object references are written.
enum : uint32_t { kVRDRecordReferences = 2 };

class VRDcStreamArchive : public TKcStreamArchive {
public:
    explicit VRDcStreamArchive(uint16_t mode);

    // Reading: whether the cursor stands at the current record's end; not reading: true.
    bool RecordConsumed();
    // 0 without references, 2 when the object was saved in this pass, else 1 after an
    // empty record 264 and the object's save.
    uint32_t WriteReference(TKcRefCountObj* object);
    // Loads the object when references are on and the next record is a 264.
    void ReadReference(TKcObject* object);
    // The object's group: 260 and 261 around what its save writes, each with its class id.
    void WriteGroup(TKcObject* object);
    // Loads the object from the group that comes next.
    void ReadGroup(TKcObject* object);
    // Takes the record that begins the group coming next; its class id.
    uint32_t BeginGroup();
    // The class id of the group that comes next, without taking it; 0 when no group follows.
    uint32_t PeekGroup();
    // Runs the object's Load as the data set being loaded when it is one.
    void LoadObject(TKcObject* object);
    // Takes the record that ends a group; with checked set it must carry the class id.
    void EndGroup(uint32_t id, bool checked);
    // Steps over the group that comes next, with everything it holds.
    void SkipGroup();
    // Reads on to the group of the class id, from the start again after the end of the
    // stream, and loads the object (when given) from it; the group must exist.
    void FindGroup(uint32_t id, TKcObject* object);
    // Moves to a stream position: writing flushes first; reading fills again from there.
    void SeekTo(uint64_t position);
    // Reports once per archive that a record was left out for the file's format version.
    void WarnOnce();

    uint32_t warnFlags = 0;
    uint16_t format = 0;  // the stream header's format once it has been read
    TKArchiveRecord* record = nullptr;  // the save or load under way
    TKcObject* current = nullptr;  // the data set being loaded, for embedded objects
};

// The object and everything it holds saved deep as the group that comes next.
void VRDWriteObjectDeep(VRDcStreamArchive* archive, TKcObject* object);
// The object loaded deep from the group that comes next, its references resolved; a
// failed load resolves nothing.
void VRDReadObjectDeep(VRDcStreamArchive* archive, TKcObject* object);

// Where the payload of the record being built begins.
uint8_t* VRDArchivePayload(VRDcStreamArchive* archive);
// Closes the record being built with its tag and payload length (whole blocks go to the
// stream); the payload pointer of the next record.
uint8_t* VRDArchiveCommitRecord(VRDcStreamArchive* archive, uint16_t tag, uint16_t length);
// Writes what the buffer holds to the stream.
void VRDArchiveFlush(VRDcStreamArchive* archive);
// Attaches the cipher (or none) from its first key byte: every payload after this is
// enciphered or deciphered in stream order.
void VRDArchiveAttachCipher(VRDcStreamArchive* archive, VRDcFileCipher* cipher);
