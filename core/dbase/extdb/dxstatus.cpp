// Statuses of the drivers and of the manager turned into errors: the driver's own message and
// native code fetched and kept, the message shown, and the status table.
#include "core/dbase/extdb/dxmanager.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"

#include <cstring>

namespace {

// X(status, error)  the error of each status; those not listed raise kDXErrDriverFailed
// clang-format off
#define DX_STATUS_ERRORS(X) \
    X(1, 0x800bc13b) X(2, 0x800bc13a) X(4, 0x800bc17d) X(5, 0x800bc180) X(6, 0x800bc181) \
    X(7, 0x800bc171) X(8, 0x800bc171) X(9, 0x800bc171) X(10, 0x800bc101) X(11, 0x800bc16a) \
    X(12, 0x800bc104) X(14, 0x800bc174) X(15, 0x800bc171) X(16, 0x800bc177) X(17, 0x800bc16c) \
    X(18, 0x800bc166) X(19, 0x800bc101) X(20, 0x800bc173) X(21, 0x800bc171) X(22, 0x800bc171) \
    X(23, 0x800bc171) X(24, 0x800bc175) X(32, 0x800bc136) X(33, 0x800bc139) X(34, 0x800bc17f) \
    X(35, 0x800bc169) X(36, 0x800bc115) X(40, 0x800bc165) X(41, 0x800bc167) X(42, 0x800bc16b) \
    X(43, 0x800bc116) X(44, 0x800bc177) X(50, 0x800bc16c) X(52, 0x800bc163) X(66, 0x800bc16d) \
    X(67, 0x800bc137) X(68, 0x800bc138) X(77, 0x800bc183) X(79, 0x800bc177) X(80, 0x800bc182) \
    X(92, 0x800bc164) X(93, 0x800bc168) X(94, 0x800bc169) X(95, 0x800bc16e) X(96, 0x800bc176) \
    X(97, 0x800bc17c) X(101, 0x800bc170) X(102, 0x800bc17b)
// clang-format on

struct StatusError {
    DXStatus status;
    uint32_t error;
};
constexpr StatusError kStatusErrors[] = {
#define DX_STATUS_ROW(status, error) {status, error},
    DX_STATUS_ERRORS(DX_STATUS_ROW)
#undef DX_STATUS_ROW
};

int32_t gNativeCode = 0;
// An owned copy in the pool "db"; it has to be cleared before DXMemoryTerm destroys the pool, or
// the pointer would outlive its text.
char* gMessage = nullptr;
uint8_t gMessageFlags = 0;

// The end of a list, 14, is not among these, so a caller stepping a list must test for it before
// DXCheckStatus or get kDXErrEndOfList raised.
bool Returned(DXStatus status) { return status == 0 || status == 25 || status == 26 || status == 71; }

}  // namespace

uint32_t DXStatusError(DXStatus status)
{
    if (Returned(status)) return 0;
    if (status == kDXNoConfiguration) return kDXNoConfiguration;  // an operating-system number
    for (const StatusError& row : kStatusErrors)
        if (row.status == status) return row.error;
    return kDXErrDriverFailed;
}

// The driver's details are fetched before the status is translated, because a message that can be
// shown takes precedence over the table's error. The native code is kept even when there is no
// message.
DXStatus DXCheckStatus(DXStatus status, DXDriver* driver, DXConnection* connection)
{
    if (status == kDXNoConfiguration) TKThrow(kDXNoConfiguration);
    if (status != kDXOk && status != kDXEndOfList && driver && driver->tag == kDXTagDriver &&
        driver->table->ErrorInfo) {
        DXErrorInfo info{};
        if (driver->table->ErrorInfo(driver, connection, &info) == kDXOk) {
            // A native code of -1 with an alternative of 77 keeps 77; with an alternative of 0 it
            // keeps -1.
            gNativeCode =
                info.nativeCode == -1 && info.alternativeCode != 0 ? info.alternativeCode : info.nativeCode;
            DXClearLastMessage();
            // A missing text, an empty one or a failed copy raises nothing here; the status table
            // then picks the error.
            gMessage = DXStrDup(info.message ? info.message : "");
            if (gMessage && gMessage[0]) {
                // With flags 0 the report itself raises kDXErrMessageShown. With 10 it returns,
                // and the next line raises kDXErrDriverMessage.
                TKReportError(kDXErrMessageShown, gMessage, nullptr, nullptr, 0, gMessageFlags);
                TKThrow(kDXErrDriverMessage);
            }
        }
    }
    if (uint32_t error = DXStatusError(status)) TKThrow(error);
    return status;
}

void DXSetMessageFlags(uint8_t flags) { gMessageFlags = flags; }

int32_t DXLastNativeCode() { return gNativeCode; }
void DXSetLastNativeCode(int32_t code) { gNativeCode = code; }
const char* DXLastMessage() { return gMessage ? gMessage : ""; }
// The native code is left alone; only newly fetched details or DXSetLastNativeCode replace it.
void DXClearLastMessage()
{
    DXFree(gMessage);
    gMessage = nullptr;
}
