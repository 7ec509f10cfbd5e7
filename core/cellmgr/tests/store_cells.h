// The store's cells slot by slot, read from its column tables: what a test compares before and
// after a change.
#pragma once

#include "core/cellmgr/cmstore_internal.h"
#include "testsupport/store/store_fixture.h"

#include <string>
#include <vector>

// Every used slot of the store as text: address, type byte and value.
inline std::vector<std::string> Cells()
{
    std::vector<std::string> out;
    for (uint32_t sheet = 0; sheet < CMSheetsUsed(); ++sheet) {
        CMColumnTable* t = CMSheetTable(sheet);
        for (int32_t c = 0; t && c <= t->lastColumn; ++c) {
            CMColumnEntry& col = t->columns[c];
            for (uint32_t i = 0; col.blocks && i < col.count; ++i) {
                CMCellBlock* b = col.blocks[i];
                for (uint32_t k = 0; b && k < b->slotCount; ++k) {
                    uint8_t type = CMBlockTypes(b)[k];
                    if (!type) continue;
                    CMCellAddr a = CMAddrMake(uint32_t(c), b->firstRow + k, sheet);
                    out.push_back(std::to_string(a) + "/" + std::to_string(type) + "/" + StoreTest::Value(a));
                }
            }
        }
    }
    return out;
}
