// The display database and worksheets of the tests that work through worksheets: a database for
// no owner and a worksheet over each of a document's first sheets, made and deleted together.
#pragma once

#include "sheet/model/sheetmodel.h"

#include <vector>

// The database, and count worksheets added to sheets (sheet 0 first), owned by owner (or none).
inline SHcCADB* OpenSheetViews(CEDocument* doc, uint32_t count, TKcNRoot* owner,
                               std::vector<SHcMVDS*>* sheets)
{
    auto* cadb = new (kTKAllocUnmanaged, kTKGeneralPool) SHcCADB(0, nullptr, 0);
    cadb->InitForOwner(nullptr);
    for (uint32_t s = 0; s < count; ++s) {
        sheets->push_back(new (kTKAllocUnmanaged, kTKGeneralPool) SHcMVDS(0, owner, cadb, doc, 0));
        sheets->back()->InitForSheet(s, 0);
    }
    return cadb;
}

// The worksheets first, then their database.
inline void CloseSheetViews(SHcCADB* cadb, std::vector<SHcMVDS*>* sheets)
{
    for (SHcMVDS* ws : *sheets) delete ws;
    sheets->clear();
    delete cadb;
}
