// The information @functions' services: a worksheet range made over the cells they ask about,
// answering by id as scripts read it, and the document properties and named values that the
// application keeps.
#include "sheet/range/shinfoservices.h"

#include "cellengine/cedoc.h"
#include "cellengine/cefolder.h"
#include "core/cellmgr/cellmgr.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkreport.h"
#include "sheet/model/shcadb.h"
#include "sheet/model/shcomponent.h"
#include "sheet/model/shformatlayer.h"
#include "sheet/model/shworksheet.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeextent.h"
#include "sheet/range/shrangeprops.h"
#include "shell/vrddocprops.h"
#include "shell/vrdframeworktool.h"
#include "shell/vrdnamedvalues.h"

namespace {

// A worksheet range lent to one @function call; released by it.
class InfoRange final : public ATcSheetRange {
public:
    explicit InfoRange(SHcRange* range) : range_(range) {}

    uint32_t GetProperty(uint32_t id, TKValue* value) override
    {
        // A property the range does not serve is an answer of the @function, not a message.
        TKQuietSection quiet;
        TKGetById(range_, 0, id, value);
        return 0;
    }
    uint32_t GetDimProperty(uint32_t id, TKValue* value) override
    {
        if (id != kSHPropRangeRowHeight && id != kSHPropColumnWidth) return kTKErrNotReadable;
        SHGetRangeDimProperty(range_, value, id);
        return 0;
    }
    int32_t FormatUniform(uint32_t mask, uint32_t* code) override
    {
        SHcMVDS* ws = SHRangeOwnerSheet(range_);
        uint16_t e[6];
        if (!ws || SHGetRangeExtent(range_, e) != 0) return -1;
        const SHCadbBlock block = SHBlock(e[2], e[0], e[1], e[5], e[3], e[4]);
        if (!SHRangeFormatUniform(ws->cadb->formatLayer, block, mask, code)) return 0;
        *code &= mask;
        return 1;
    }
    void Reference(CMRefRecord* out) override
    {
        if (range_->holder.Resolve(out, kRGFlagNormalised) != 0) CMRefInit(out, -1);
    }
    bool WriteText(char** cursor, uint32_t room, uint32_t options) override
    {
        uint32_t needed = range_->holder.GetText(*cursor, 0, room, options);
        if (needed == 0 || needed > room) return false;
        *cursor += needed - 1;
        return true;
    }
    void* OwnerIface(TKClassId id) override
    {
        TKcNRoot* owner = range_->owner;
        return owner ? owner->QueryIface(id) : nullptr;
    }
    void Release() override
    {
        delete range_;
        delete this;
    }

private:
    ~InfoRange() = default;
    SHcRange* range_;
};

// The workbook document that holds the file: the container of its worksheets; or null.
VRDcCNVardle* WorkbookOf(int16_t fileId)
{
    SHcMVDS* ws = SHWorksheetOfFile(fileId, 0);
    TKcNRoot* container = ws ? ws->GetContainer() : nullptr;
    return TKCastTo<VRDcCNVardle>(container, kVRDcCNVardleId);
}

// A range over a block of global sheets, in the document that holds their file.
ATcSheetRange* MakeRange(CMCellAddr first, CMCellAddr last)
{
    int32_t file = CMSheetFileIndex(CMAddrSheet(first));
    CEDocument* doc = file >= 0 ? CEFindFileByNumber(int16_t(file)) : nullptr;
    if (!doc || !doc->folder) return nullptr;
    const uint32_t base = uint32_t(CMFileFirstSheet(uint32_t(file)));
    const uint16_t extent[6] = {uint16_t(CMAddrColumn(first)),       uint16_t(CMAddrRow(first)),
                                uint16_t(CMAddrSheet(first) - base), uint16_t(CMAddrColumn(last)),
                                uint16_t(CMAddrRow(last)),           uint16_t(CMAddrSheet(last) - base)};
    return new InfoRange(SHRangeOver(doc, extent, 0));
}

uint32_t DocumentProperty(int16_t fileId, uint32_t id, TKValue* value)
{
    VRDcCNVardle* book = WorkbookOf(fileId);
    if (!book) return kTKErrNotReadable;
    VRDDocProperty(book, value, id, kVRDDocReadMode);
    return 0;
}

constexpr ATInfoServices kServices{.makeRange = MakeRange,
                                   .documentProperty = DocumentProperty,
                                   .namedValueId = VRDNamedValueId,
                                   .namedValue = VRDNamedValue};

}  // namespace

const ATInfoServices* SHInfoServices() { return &kServices; }
