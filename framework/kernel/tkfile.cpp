// The kernel's file services: lines, bytes, truncation and the kernel flag.
#include "framework/kernel/tkfile.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "platform/win32/w32file.h"

#include <cstring>

namespace {

// Reads and writes through the Win32 handle a stream supplies, at the file's current position,
// which is all that carries over from one read to the next. The line reader takes a block ahead,
// converts it, then moves the file back to just after the bytes it used. Errors go to Fail. Line
// ends and truncation first have the stream complete its output.
uint32_t kernelFlag = 0;

void Fail(uint32_t code) { TKReportError(code, nullptr, nullptr, nullptr, 0, 0); }

uint64_t Position(HANDLE file)
{
    LONG high = 0;
    // 0xFFFFFFFF can also be the low half of a valid position, so the last error is cleared here
    // to tell that from a failure.
    SetLastError(ERROR_SUCCESS);
    DWORD low = SetFilePointer(file, 0, &high, FILE_CURRENT);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) Fail(kTKErrReadFailed);
    return (uint64_t(uint32_t(high)) << 32) | low;
}

void MoveTo(HANDLE file, uint64_t position)
{
    LONG high = LONG(position >> 32);
    SetLastError(ERROR_SUCCESS);
    DWORD low = SetFilePointer(file, LONG(uint32_t(position)), &high, FILE_BEGIN);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) Fail(kTKErrReadFailed);
}

}  // namespace

uint32_t TKFileReadLine(TKFileHandleStream* stream, char* buffer, uint32_t size)
{
    if (size == 0) return 0;
    HANDLE file = stream->FileHandle();
    TKMarkScope scope;
    // Tied to the scope's frame, so the block is released on return and also when Fail raises.
    auto* block = static_cast<char*>(TKMemAlloc(kTKGeneralPool, size, 0, kTKCleanupFrame));
    uint64_t start = Position(file);
    DWORD got = 0;
    // Reads one byte more than can be stored, so the CR after a full line is still seen: with size
    // 5, "abcd" and its CR arrive together.
    if (!ReadFile(file, block, size, &got, nullptr)) Fail(kTKErrReadFailed);
    // At most size - 1 characters, so the terminator always fits.
    const uint32_t limit = size - 1;
    uint32_t stored = 0, used = 0;
    while (used < got) {
        char c = block[used];
        if (c == '\0') {
            ++used;
        } else if (c == '\t') {
            // With 5 characters stored a tab gives 3 spaces, with 8 stored it gives 8.
            uint32_t spaces = 8 - stored % 8;
            if (stored + spaces > limit) {
                if (stored != 0) break;
                spaces = limit;  // a line that starts with it would never be read otherwise
            }
            std::memset(buffer + stored, ' ', spaces);
            stored += spaces;
            ++used;
        } else if (c == '\r') {
            ++used;
            if (used < got) {
                if (block[used] == '\n') ++used;
            } else {  // the LF may lie just past what was read
                char next = 0;
                DWORD one = 0;
                if (ReadFile(file, &next, 1, &one, nullptr) && one == 1 && next == '\n') ++used;
            }
            break;
        } else {
            if (stored >= limit) break;
            buffer[stored++] = c;
            ++used;
        }
    }
    // Gives back the bytes read ahead but not used, including a byte after CR that was no LF.
    MoveTo(file, start + used);
    buffer[stored] = '\0';
    return stored;
}

uint32_t TKFileWriteBytes(TKFileHandleStream* stream, const void* data, uint32_t count)
{
    if (count == 0) return 0;
    DWORD written = 0;
    if (!WriteFile(stream->FileHandle(), data, count, &written, nullptr)) Fail(kTKErrWriteFailed);
    if (written != count) Fail(kTKErrShortWrite);
    return count;
}

void TKFileWriteLineEnd(TKFileHandleStream* stream)
{
    stream->CompleteOutput();
    TKFileWriteBytes(stream, "\r\n", 2);
}

void TKFileSetEnd(TKFileHandleStream* stream)
{
    // Output still held back must reach the file first, or the cut would fall before it.
    stream->CompleteOutput();
    if (!SetEndOfFile(stream->FileHandle()))
        Fail(GetLastError() == ERROR_WRITE_PROTECT ? kTKErrWriteProtected : kTKErrTruncateFailed);
}

void TKSetKernelFlag() { kernelFlag = 1; }

uint32_t TKKernelFlag() { return kernelFlag; }
