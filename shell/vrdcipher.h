// The file-password cipher: a 16-byte key derived from a password, the payloads of a
// protected file's records enciphered and deciphered in stream order, the check block of
// the password record and the check of a password against the block read from a file.
// It keeps files readable by earlier releases; it is a lock, not secrecy: the password text
// is never kept, only the key, and every buffer that held the password is cleared.
#pragma once

#include "framework/kernel/tkarchive.h"
#include "framework/kernel/tkobject.h"

#include <cstdint>

inline constexpr uint32_t kVRDCipherKeySize = 16;

class VRDcFileCipher : public TKcBasicObject, public TKArchiveCipher {
public:
    explicit VRDcFileCipher(uint16_t mode);
    ~VRDcFileCipher() override;  // clears the key

    TKClassId GetClassId() override { return 0; }
    void Encipher(uint8_t* payload, uint16_t length) override;
    void Decipher(uint8_t* payload, uint16_t length) override;

    uint16_t hash = 0;  // CRC of the password bytes; 0 without password
    uint8_t fileType = 0;  // of the file's name: selects the variant
    int16_t position = 0;  // the key byte used next, carried from payload to payload
    uint8_t key[kVRDCipherKeySize] = {};
};

// The object of the check made when a file is opened: the password record read from the
// file and whether the file carries one.
class VRDcFileCheck : public VRDcFileCipher {
public:
    explicit VRDcFileCheck(uint16_t mode) : VRDcFileCipher(mode) {}
    ~VRDcFileCheck() override;  // clears the stored block

    uint8_t stored[kVRDCipherKeySize] = {};
    uint32_t status = 0;  // non-zero when the file carries a password
};

// Whether files of the type run the positional variant (container files and WK3).
bool VRDCipherIsPositional(uint8_t fileType);
// Derives the key (and the hash) of the password for the cipher's file type; null or empty:
// no password. The position is left as it stands.
void VRDFileCipherSetKey(VRDcFileCipher* cipher, const char* password);
// Takes the file type (when the file has a name) and derives the key of the password.
void VRDFileCipherSetPassword(VRDcFileCipher* cipher, const uint8_t* fileType, const char* password);
uint32_t VRDFileEncipher(VRDcFileCipher* cipher, uint8_t* bytes, uint32_t length);  // 0
uint32_t VRDFileDecipher(VRDcFileCipher* cipher, uint8_t* bytes, uint32_t length);  // 0
// The check block of the password record; non-zero for positional files.
uint32_t VRDFileCheckBlock(VRDcFileCipher* cipher, uint8_t block[kVRDCipherKeySize]);
// Whether the password opens the file whose block the check object holds.
bool VRDFileCheckPassword(VRDcFileCheck* check, const char* password);
// CRC-16 of the password bytes (polynomial 0x1021, start 0xFFFF, unreflected).
uint16_t VRDCipherCrc(const uint8_t* bytes, uint32_t length);
