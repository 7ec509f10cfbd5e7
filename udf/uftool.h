// The UDF tool: the tool object its exported entry makes, its class factory (the catalogue's
// data set, class 0x11E0200, only), and the data set, which owns the format manager and answers
// the application's number-format interface (0x1006400) with its number-format part.
#pragma once

#include "udf/ufcatalogue.h"

#include "cellengine/ceformattool.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tktool.h"

#include <cstdint>

class UFcUdfFmtDB;

// The data set's part of interface 0x1006400: the cell engine's formatting and parsing by
// catalogue entries, through the manager.
class UFcNumberFormatPart final : public CENumberFormatTool {
public:
    explicit UFcNumberFormatPart(UFcUdfFmtDB* set) : set_(set) {}
    int FormatValue(UFFormatRequest* request) override;
    uint32_t ParseByCategory(UFParseRequest* request) override;
    uint32_t ParseByFormat(UFParseRequest* request, uint32_t number, bool dateScanner) override;
    uint32_t FormatCode(uint32_t category) override;
    bool EntryAt(uint32_t number, uint32_t* category, uint32_t* flags) override;
    TKcLinkIface* FormatNotices() override;  // the manager's
    UFcFmtMgr* Manager() const;

    UFcFormat* lastEntry = nullptr;  // the entry EntryAt answered last
    int32_t currentCategory = -1;  // the category selected last for its name list, -1 for none

private:
    UFcUdfFmtDB* set_;
};

// UFSelectCategory: the category becomes the services' current one and its list of format
// names is built.
void UFSelectCategory(UFcNumberFormatPart* services, uint32_t category);
// UFFormatCategory: the category of entry number (0 for none); with select a frequently used
// entry answers 0, and the answer is selected.
uint32_t UFFormatCategory(UFcNumberFormatPart* services, uint32_t number, bool select);

class UFcUdfFmtDB final : public TKcListDSet {
public:
    // Builds the manager (the catalogue) with the data set.
    UFcUdfFmtDB(TKcNRoot* owner, uint16_t mode);
    ~UFcUdfFmtDB() override;  // deletes the manager, which saves the preferences

    void* CastTo(TKClassId id) override;  // 0x1006400: the number-format part
    TKClassId GetClassId() override { return kUFcUdfFmtDBId; }

    UFcNumberFormatPart numberFormat{this};
    UFcFmtMgr* manager = nullptr;
};

class UFcUdfTool final : public TKcTool {
public:
    // Engine documents make their format-inference objects through the tool from now on.
    UFcUdfTool(uint32_t module, uint16_t mode);
    ~UFcUdfTool() override;  // and no longer
    // kUFcUdfFmtDBId: a new data set owned by owner (a named root) or by the caller; null for
    // any other id.
    TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKcObject* attachObject,
                            uint16_t mode) override;
};

// The tool's entry, exported by name as UDFToolCt: the new tool over its module.
TKcTool* UDFToolCt(uint32_t module);
