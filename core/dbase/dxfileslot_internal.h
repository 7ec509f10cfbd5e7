// Between the files of database files opened as worksheets: the file slots.
#pragma once

#include "core/dbase/dxtree_internal.h"

#include <cstdint>

inline constexpr uint32_t kDXSlotNameSize = 64;
inline constexpr uint32_t kDXSlotBlockSize = 275;
inline constexpr uint32_t kDXPathSize = 260;
inline constexpr uint32_t kDXCombineSlot = kDXFileSlots;  // the slot of combining into a sheet
inline constexpr uint32_t kDXNoSlot = 0xFFFF;

struct DXSlotColumn {
    uint16_t type, width, decimals;
    char* name;
};

struct DXFileSlot {
    int16_t file;  // -1 when free
    uint8_t* block;  // the file's block of 275 bytes
    int16_t columnCount;  // -1 when free
    CMRefHandle dataName;  // the name of the data range
    char dataText[kDXSlotNameSize];
    CMRefHandle tableName;  // the external table's range name
    char tableText[kDXSlotNameSize];
    CMRefRecord range;  // the header row and the records
    DXSlotColumn* columns;
};

DXFileSlot* DXSlotAt(uint32_t index);  // slots 0 to 32 (ready at first use)
uint8_t& DXSlotsInUse();
uint32_t DXTakeFileSlot(int16_t file);  // the first free slot of 0 to 31, now the file's; kDXNoSlot
void DXClearFileSlot(uint32_t index);
void DXFreeFileSlot(uint32_t index, bool clear);  // its columns and block freed
uint32_t DXJournalOpen(uint32_t index);  // undo of the open frees the slot
void DXCloseFileSlot(uint32_t index);
void DXFileSlotsShutdown();
