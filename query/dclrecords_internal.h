// The records in which query definitions are saved with a document: a type byte, a 32-bit
// little-endian length and that many bytes, packed into blocks of 2048 bytes; and the directory
// that follows the definitions.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

enum : uint8_t {
    kDCLRecordQuery = 1,
    kDCLRecordTable = 2,
    kDCLRecordExternal = 3,
    kDCLRecordField = 4,
    kDCLRecordMatrix = 5,
    kDCLRecordCell = 6,
};

inline constexpr uint32_t kDCLRecordHead = 5;
inline constexpr uint32_t kDCLRecordBlock = 2048;
inline constexpr uint32_t kDCLDirectoryEntry = 26;
inline constexpr uint32_t kDCLDirectoryHead = 6;
inline constexpr uint32_t kDCLPlainHeader = 8;
inline constexpr uint8_t kDCLEmptyCell = 255;
inline constexpr uint32_t kDCLSavedNameRoom = 20;  // a saved definition name and its terminator
inline constexpr uint32_t kDCLSavedFileRoom = 81;

// Body offsets of the records (after type and length).
inline constexpr uint32_t kDCLQueryBody = 41, kDCLTableBody = 159, kDCLFieldBody = 36, kDCLMatrixBody = 6,
                          kDCLCellBody = 19;

inline void DCLPut16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}
inline void DCLPut32(std::vector<uint8_t>& out, uint32_t value)
{
    DCLPut16(out, value & 0xFFFF);
    DCLPut16(out, value >> 16);
}
// A text in a place of room bytes (cut to fit with its terminator, zero bytes after it).
inline void DCLPutText(std::vector<uint8_t>& out, const char* text, uint32_t room)
{
    size_t n = text ? std::strlen(text) : 0;
    if (n >= room) n = room - 1;
    out.insert(out.end(), text, text + n);
    out.insert(out.end(), room - n, 0);
}
inline void DCLPutString(std::vector<uint8_t>& out, const char* text)
{
    size_t n = text ? std::strlen(text) : 0;
    out.insert(out.end(), text, text + n);
    out.push_back(0);
}
inline uint32_t DCLGet16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
inline uint32_t DCLGet32(const uint8_t* p) { return DCLGet16(p) | DCLGet16(p + 2) << 16; }
