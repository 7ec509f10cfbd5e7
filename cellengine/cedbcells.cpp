// What the cell engine lends the database engine of a cell's number format: the effective format
// code that the worksheet keeps, whether a code formats dates or times, and the writing of a
// code and of a cell's style.
#include "cellengine/cedbcells.h"

#include "cellengine/cedoc.h"
#include "cellengine/cefmtword.h"
#include "cellengine/cesheet.h"
#include "core/cellmgr/cellmgr.h"

namespace {

constexpr uint32_t kNoFormat = 0x80000000u;

// The document of a global cell and the cell's address in it; null when no document holds it.
const CEDocument* Locate(CMCellAddr a, CMCellAddr* local)
{
    int32_t file = CMSheetFileIndex(CMAddrSheet(a));
    CEDocument* doc = file >= 0 ? CEFindFileByNumber(int16_t(file)) : nullptr;
    if (!doc) return nullptr;
    uint32_t first = uint32_t(CMFileFirstSheet(uint32_t(file)));
    *local = CMAddrMake(CMAddrColumn(a), CMAddrRow(a), CMAddrSheet(a) - first);
    return doc;
}

uint32_t CellFormat(CMCellAddr a)
{
    const CESheetServices* s = CEGetSheetServices();
    CMCellAddr local = 0;
    const CEDocument* doc = Locate(a, &local);
    if (!s || !s->cellFormatCode || !doc) return kNoFormat;
    return s->cellFormatCode(doc, local);
}

void SetCellFormat(CMCellAddr a, uint32_t code)
{
    const CESheetServices* s = CEGetSheetServices();
    CMCellAddr local = 0;
    if (const CEDocument* doc = Locate(a, &local); doc && s && s->setCellFormatCode)
        s->setCellFormatCode(doc, local, code);
}

void CopyCellStyle(CMCellAddr target, CMCellAddr source)
{
    const CESheetServices* s = CEGetSheetServices();
    CMCellAddr to = 0, from = 0;
    const CEDocument* targetDoc = Locate(target, &to);
    const CEDocument* sourceDoc = Locate(source, &from);
    if (targetDoc && sourceDoc && s && s->copyCellStyle) s->copyCellStyle(targetDoc, to, sourceDoc, from);
}

// The special forms 0x72 to 0x74, 0x79 and 0x7A write dates, 0x77, 0x78, 0x7B and 0x7C times;
// catalogue entries by their category.
uint32_t FormatClass(uint32_t code)
{
    if (code & kCEFmtCatalogue) {
        uint32_t category = CEFormatCategoryOfCode(code);
        return category == kUFCategoryDates ? 4 : category == kUFCategoryTimes ? 5 : 0;
    }
    switch (code & 0x7F) {
    case kCEFmtDate1:
    case kCEFmtDate2:
    case kCEFmtDate3:
    case kCEFmtDateIntl:
    case kCEFmtDateIntlShort:
        return 4;
    case kCEFmtTime1:
    case kCEFmtTime2:
    case kCEFmtTime3:
    case kCEFmtTime4:
        return 5;
    }
    return 0;
}

void CurrentCell(CMCellAddr* cell, int16_t* file)
{
    CEFileCellAddr current;
    CECurrentCellAddr(&current);
    *cell = current.address;
    *file = int16_t(current.fileId);
}

const DBCellServices kServices{.cellFormat = CellFormat,
                               .formatClass = FormatClass,
                               .setCellFormat = SetCellFormat,
                               .copyCellStyle = CopyCellStyle,
                               .currentCell = CurrentCell};

}  // namespace

const DBCellServices* CEDbCellServices() { return &kServices; }
