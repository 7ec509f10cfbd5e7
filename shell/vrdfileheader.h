// The first record of a worksheet file: its header, the file type code its version sets, the
// release checks that refuse files this release cannot read, the header made up for files
// that carry none, and the way each file type code is loaded and saved.
#pragma once

#include "framework/kernel/tkstream.h"

class VRDFileName;

#include <cstdint>

// The header record (tag 0, at most 26 bytes; shorter ones leave the rest 0).
struct VRDFileHeader {
    uint16_t version;
    uint16_t subKind;  // 4 or 5 for native files
    uint32_t data[2];
    uint16_t revision;
    uint16_t release;  // low byte: release; negative: bits 8 to 14 a further level
    uint8_t codePage;
    uint8_t options;  // bit 1: the file may be opened for writing
    uint8_t rest[8];  // rest[0] is byte 18
};
enum : uint8_t { kVRDHeaderWritable = 0x02 };
inline constexpr uint16_t kVRDHeaderBytes = 26;
inline constexpr uint16_t kVRDSecondRecordBytes = 16;
inline constexpr uint32_t kVRDProductSignature = 0x204E5956;  // "VYN " at byte 26 of record 256

// The file type code that the header's version sets; 0 with it, or the refusal: 0x8000C137
// (too old, or the classic format of a file named as type 33), 0x8000C138, 0x8000C139 (a
// newer format) or 0x8000C13A (another format).
uint32_t VRDHeaderTypeCode(const VRDFileHeader& header, int32_t extensionType, int32_t* typeCode);

// Reads the header record from the start of the stream and the record that follows it for
// information (75 after the classic and double-byte versions, else 2; zero when it is another)
// into second. A file of type 32 reads its record 256 instead: written by this product, it gets
// a made-up header (writable tells its options), else it has none. Answers 0 with the type
// code set, or the refusal of VRDHeaderTypeCode; a file without a header: 0x8000C13A. A
// container found damaged raises kTKErrDamaged.
uint32_t VRDDetectHeader(TKcStream* stream, int32_t extensionType, bool writable, VRDFileHeader* header,
                         uint8_t second[kVRDSecondRecordBytes], int32_t* typeCode);

// VRDDetectHeader with the type code of the name's extension; a header accepted sets the
// name's type code and ok to 1. The answer of VRDDetectHeader.
uint32_t TKFileDetectHeader(VRDFileName* name, VRDFileHeader* header, uint8_t second[kVRDSecondRecordBytes],
                            TKcStream* stream, uint32_t* ok);
// The header read only for the type code it sets on the name: 1 when accepted; 0, without
// reading, when either is null.
uint32_t VRDReadFileHeader(VRDFileName* name, TKcStream* stream);

// How a file type code is loaded and saved: 0 native (the container reads its own stream),
// else the foreign way of the file filters.
uint8_t VRDLoadingClass(int32_t typeCode);
// Whether the native path follows the loading class.
bool VRDLoadingClassIsNative(uint8_t loadingClass);
