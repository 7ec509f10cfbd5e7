// The file-password cipher: key derivation, the rotating and positional variants, the check
// block and the password check.
#include "shell/vrdcipher.h"

#include "framework/kernel/tknew.h"

#include <cstring>

namespace {

// The fill sequences that complete a short password's key: fixed for good, since every
// protected file depends on them.
constexpr uint8_t kFillPositional[kVRDCipherKeySize] = {0xBB, 0xFF, 0xFF, 0xBA, 0xFF, 0xFF, 0xB9, 0x80,
                                                        0x00, 0xBE, 0x0F, 0x00, 0xBF, 0x0F, 0x00, 0x00};
constexpr uint8_t kFillRotating[kVRDCipherKeySize] = {0x95, 0x3B, 0x6E, 0x14, 0xA7, 0x52, 0xC9, 0x0D,
                                                      0x8F, 0x31, 0xE6, 0x58, 0x2A, 0x7C, 0xD3, 0x46};

// Types whose passwords are typed in a double-byte edition: of each double-byte character
// only its second byte counts. The lead bytes are those of the double-byte edition's code page
// (932), whatever the machine's code page is, so that the key is the same everywhere.
bool IsDoubleByteType(uint8_t type) { return type == 38 || type == 43 || type == 44; }
bool IsLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Both rotations need n from 1 to 7. The operands widen to int, and the cast drops what was
// shifted past bit 7: 0x81 rotated left by 1 gives 0x03.
uint8_t RotateLeft(uint8_t x, unsigned n) { return uint8_t(x << n | x >> (8 - n)); }
uint8_t RotateRight(uint8_t x, unsigned n) { return uint8_t(x >> n | x << (8 - n)); }

void Clear(void* bytes, size_t size)
{
    // Volatile keeps the compiler from dropping the stores as dead when the buffer is about to go
    // out of use.
    volatile auto* p = static_cast<volatile uint8_t*>(bytes);
    while (size--) *p++ = 0;
}

void Run(VRDcFileCipher* cipher, uint8_t* bytes, uint32_t length, bool encipher)
{
    // The mask brings whatever position the caller left into the key's 0 to 15.
    uint32_t pos = uint32_t(cipher->position) & 15;
    if (!VRDCipherIsPositional(cipher->fileType)) {
        for (uint32_t i = 0; i < length; ++i) {
            // Deciphering takes the same steps backwards. With key byte 0x03, 0x01 rotates to
            // 0x40, becomes 0x43 and is stored as 0xA1; back, 0xA1 rotates to 0x43, becomes 0x40
            // and ends as 0x01.
            bytes[i] = encipher ? RotateRight(uint8_t(RotateLeft(bytes[i], 6) ^ cipher->key[pos]), 1)
                                : RotateRight(uint8_t(RotateLeft(bytes[i], 1) ^ cipher->key[pos]), 6);
            pos = (pos + 1) & 15;
        }
    } else {
        // The payload length seeds the key walk, so a payload must be deciphered in the same
        // pieces in which it was enciphered.
        uint8_t c = uint8_t(length);
        uint8_t d = cipher->key[13] & 0x0F;
        for (uint32_t i = 0; i < length; ++i) {
            // y is the enciphered byte in both directions, taken before the buffer is overwritten,
            // so both walk the key alike. With length 5, key[13] 0x42 and y 0x1E, the next
            // position is 35 % 16 = 3, then c is 7 and d is 3.
            const uint8_t y = encipher ? uint8_t(bytes[i] ^ cipher->key[pos]) : bytes[i];
            bytes[i] = uint8_t(bytes[i] ^ cipher->key[pos]);
            pos = uint8_t(c + y) % 16;
            c = uint8_t(c + d);
            d = uint8_t(d + 1);
        }
    }
    cipher->position = int16_t(pos);
}

}  // namespace

VRDcFileCipher::VRDcFileCipher(uint16_t mode) : TKcBasicObject(kTKModeBase) { TKConstructed(this, mode); }

VRDcFileCipher::~VRDcFileCipher() { Clear(key, sizeof key); }

VRDcFileCheck::~VRDcFileCheck() { Clear(stored, sizeof stored); }

void VRDcFileCipher::Encipher(uint8_t* payload, uint16_t length) { Run(this, payload, length, true); }

void VRDcFileCipher::Decipher(uint8_t* payload, uint16_t length) { Run(this, payload, length, false); }

bool VRDCipherIsPositional(uint8_t type)
{
    // This list also picks the key fill and the form of the check block, so moving a type changes
    // all three together.
    return type == 1 || type == 2 || type == 3 || type == 6 || type == 36 || type == 7 || type == 8;
}

uint16_t VRDCipherCrc(const uint8_t* bytes, uint32_t length)
{
    uint16_t crc = 0xFFFF;
    for (uint32_t i = 0; i < length; ++i) {
        crc = uint16_t(crc ^ bytes[i] << 8);
        for (int bit = 0; bit < 8; ++bit) crc = uint16_t(crc & 0x8000 ? crc << 1 ^ 0x1021 : crc << 1);
    }
    return crc;
}

void VRDFileCipherSetKey(VRDcFileCipher* cipher, const char* password)
{
    cipher->hash = 0;
    Clear(cipher->key, sizeof cipher->key);
    if (!password || !*password) return;
    uint8_t* key = cipher->key;
    const auto* text = reinterpret_cast<const uint8_t*>(password);
    uint32_t n = 0;
    if (IsDoubleByteType(cipher->fileType)) {
        for (uint32_t i = 0; text[i] && n < kVRDCipherKeySize; ++i) {
            // The bytes 0x82 0xA0 0x41 give the key bytes 0xA0 0x41. A lead byte at the very end
            // has no partner and is kept itself.
            if (IsLeadByte(text[i]) && text[i + 1]) ++i;
            key[n++] = text[i];
        }
    } else {
        // Password bytes past the sixteenth enter neither the key nor the hash.
        while (n < kVRDCipherKeySize && text[n]) {
            key[n] = text[n];
            ++n;
        }
    }
    // The bytes up to the first zero (a double-byte character may give one) make the hash.
    uint32_t used = 0;
    while (used < n && key[used]) ++used;
    for (uint32_t i = used; i < kVRDCipherKeySize; ++i) key[i] = 0;
    // The hash must be taken before the fill and the mixing below, which change the key in place.
    const uint16_t hash = VRDCipherCrc(key, used);
    // Type 32 takes the positional fill although Run gives it the rotating variant.
    const uint8_t* fill =
        VRDCipherIsPositional(cipher->fileType) || cipher->fileType == 32 ? kFillPositional : kFillRotating;
    // The fill is read from its start: a password of 5 bytes puts fill[0] to fill[10] into key[5]
    // to key[15].
    for (uint32_t i = used; i < kVRDCipherKeySize; ++i) key[i] = fill[i - used];
    // With hash 0x1234, even key bytes are mixed with 0x34 and odd ones with 0x12.
    for (uint32_t i = 0; i < kVRDCipherKeySize; ++i) key[i] ^= i % 2 ? uint8_t(hash >> 8) : uint8_t(hash);
    if (key[0] == 0) key[0] = 1;
    cipher->hash = hash;
}

void VRDFileCipherSetPassword(VRDcFileCipher* cipher, const uint8_t* fileType, const char* password)
{
    // Null leaves type, key and hash as they were, while an empty password goes on and clears key
    // and hash.
    if (!password) return;
    // The type must be set first, since the derivation depends on it.
    if (fileType) cipher->fileType = *fileType;
    VRDFileCipherSetKey(cipher, password);
}

uint32_t VRDFileEncipher(VRDcFileCipher* cipher, uint8_t* bytes, uint32_t length)
{
    Run(cipher, bytes, length, true);
    return 0;
}

uint32_t VRDFileDecipher(VRDcFileCipher* cipher, uint8_t* bytes, uint32_t length)
{
    Run(cipher, bytes, length, false);
    return 0;
}

uint32_t VRDFileCheckBlock(VRDcFileCipher* cipher, uint8_t block[kVRDCipherKeySize])
{
    std::memcpy(block, cipher->key, kVRDCipherKeySize);
    // The block is filled in either case; 0 says that the hash was not folded in.
    if (!VRDCipherIsPositional(cipher->fileType)) return 0;
    block[13] ^= uint8_t(cipher->hash);
    block[7] ^= uint8_t(cipher->hash >> 8);
    return 1;
}

bool VRDFileCheckPassword(VRDcFileCheck* check, const char* password)
{
    if (check->status == 0) return false;
    // This replaces the object's key and hash even when the password then fails to match. The file
    // type must already be set.
    VRDFileCipherSetKey(check, password);
    uint8_t block[kVRDCipherKeySize];
    VRDFileCheckBlock(check, block);
    const uint16_t first = uint16_t(check->stored[0] | check->stored[1] << 8);
    bool match;
    switch (check->fileType) {
    case 10:
    case 38:
    case 43:
    case 44:
        match = check->hash == first;
        break;
    case 32:
        // The folding of VRDFileCheckBlock is repeated here because that function leaves type 32
        // unfolded. With key[7] 0x5A, key[13] 0xC3 and hash 0x1234 the value is 0x48F7, stored as
        // 0xF7 0x48.
        match = uint16_t((check->key[7] ^ check->hash >> 8) << 8 | uint8_t(check->key[13] ^ check->hash)) ==
                first;
        break;
    default:
        match = std::memcmp(block, check->stored, sizeof block) == 0;
        break;
    }
    Clear(block, sizeof block);
    return match;
}
