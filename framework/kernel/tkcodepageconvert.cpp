// Conversion of texts between code pages, through the code-page library.
#include "framework/kernel/tkcodepage.h"

#include "framework/kernel/tktext_internal.h"

namespace {

constexpr uint32_t kConvertOption = 0x2000;
constexpr uint32_t kCountOption = 0x4000;

uint16_t Convert(const char* source, int32_t sourceLength, TKCodePage sourceCp, char* target,
                 uint32_t* targetSize, uint32_t flags, uint32_t options, TKCodePage targetCp,
                 uint16_t* secondary)
{
    if (!source || !targetSize) return kTKTextBadArgument;
    const TKCharsetRecord* to = TKRecordOf(targetCp);
    uint16_t status = CPLConvert(source, sourceLength, TKRecordOf(sourceCp), target, targetSize,
                                 flags | options, to, secondary);
    // The terminator is not counted when one was asked for.
    if (status == kTKTextDone && flags & kCPLTerminate) {
        uint32_t terminator = TKIsUnit16Id(to->id) ? 2 : 1;
        *targetSize = *targetSize >= terminator ? *targetSize - terminator : 0;
    }
    return status;
}

}  // namespace

uint16_t TKCharConvert(const char* source, int32_t sourceLength, TKCodePage sourceCp, char* target,
                       uint32_t* targetSize, uint32_t flags, TKCodePage targetCp, uint16_t* secondary)
{
    return Convert(source, sourceLength, sourceCp, target, targetSize, flags, kConvertOption, targetCp,
                   secondary);
}

uint16_t TKCharConvertCount(const char* source, int32_t sourceLength, TKCodePage sourceCp, char* target,
                            uint32_t* targetSize, uint32_t flags, TKCodePage targetCp, uint16_t* secondary)
{
    return Convert(source, sourceLength, sourceCp, target, targetSize, flags, kCountOption, targetCp,
                   secondary);
}

uint16_t TKCharConvertRec(const TKConvertRecord* record)
{
    if (!record->source || !record->targetSize) return kTKTextBadArgument;
    return CPLConvert(record->source, record->sourceLength, TKRecordOf(record->sourceCp), record->target,
                      record->targetSize, kCPLTerminate, TKRecordOf(record->targetCp), nullptr);
}

uint16_t TKStrToSecondCodePage(const char* source, char* target, uint16_t size)
{
    uint32_t room = size;
    return TKCharConvert(source, -1, 1, target, &room, kCPLTerminate, 2, nullptr);
}
