// The registry key table: every registry value the application reads or writes is named by
// a record number (0 to 237) giving its key path, value name, type and root. Reads, writes,
// queries, copies of the ".Default" user's values and deletions go by record number, and a
// second group works on the string value named after the user-interface language.
#pragma once

#include <cstddef>
#include <cstdint>

// Record types.
enum : uint8_t { kTKRegNumber = 0, kTKRegBinary = 1, kTKRegString = 2, kTKRegMulti = 3 };

inline constexpr uint16_t kTKRegKeyCount = 43;
inline constexpr uint16_t kTKRegRecordCount = 238;

// What the caller reads into or writes from: kind 0 keeps a 32-bit number in the
// descriptor itself (records of type 0 always go this way), kinds 1 and 2 point at the
// caller's data, any other kind has no data.
struct TKRegData {
    union {
        void* data;
        uint32_t number;
    };
    uint32_t kind;
};

// A value record (plain data of the table).
struct TKRegRecord {
    uint8_t key;  // index into the key table, 0xFF: an unused record number
    const char* name;  // "" for the key's default value
    uint8_t type;
    uint32_t root;  // HKEY of the Win32 layer's registry
};

const char* TKRegKeyPath(uint16_t keyIndex);  // the key path, or null beyond the table
const TKRegRecord* TKRegRecordOf(uint16_t record);  // or null for an unused or unknown number

// Reads a record's value (size: capacity in, bytes read out); the record's type. Raises
// kTKErrRegRead when the key or value cannot be read, kTKErrRegType when it holds another type.
uint8_t TKRegRead(uint16_t record, TKRegData* data, uint32_t* size);
// 1 when the value exists and was read (as TKRegRead), else 0.
int TKRegReadIfPresent(uint16_t record, TKRegData* data, uint32_t* size);
// Writes a record's value, making its key; 1 on success. Raises kTKErrRegCreateKey (key) or
// kTKErrRegSetValue (value), except that with quiet set or when the system denies access it
// answers 0 without a report.
int TKRegWrite(uint16_t record, const TKRegData* data, uint32_t size, bool quiet);
// 1 with the value's size and record type when it exists, else 0; never reports.
int TKRegQuery(uint16_t record, uint32_t* size, uint8_t* type);
// Copies the ".Default" user's value when the record's own is absent or of another type:
// 1 when present or copied, else 0; never reports.
int TKRegCopyDefault(uint16_t record);
// Deletes a record's value: 1 on success, else 0; never reports.
int TKRegDelete(uint16_t record);

// The language-named string value of a key under HKEY_CURRENT_USER.
void TKRegSetLanguageCode(const char* code);  // the user-interface language ("EN" until set)
const char* TKRegGetLanguageCode();
void TKRegReadLangString(uint16_t keyIndex, TKRegData* data, uint32_t* size);  // as TKRegRead
int TKRegWriteLangString(uint16_t keyIndex, const TKRegData* data, uint32_t size, bool quiet);
int TKRegHasLangString(uint16_t keyIndex, uint32_t* size);
int TKRegCopyDefaultLangString(uint16_t keyIndex);

// The component folder of "AltComponents" into buffer, else the program's own folder;
// cut to size, terminated.
void VRDReadConfigPath(char* buffer, size_t size);
