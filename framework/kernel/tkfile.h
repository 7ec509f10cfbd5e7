// The kernel's file services: text lines read and written through a file stream's
// handle, truncation, the location of private profile files, and the kernel flag.
// Failures are reported (and so raised) with the file error codes of tkerror.h.
#pragma once

#include "platform/win32/w32types.h"

#include <cstdint>

// What the file services need of a file stream; the file streams derive from it.
class TKFileHandleStream {
public:
    virtual ~TKFileHandleStream() = default;
    virtual HANDLE FileHandle() = 0;  // the open Win32 file
    virtual void CompleteOutput() {}  // writes out what the stream still holds back
};

// Reads one line at the file's position into buffer (size bytes with the terminator: at
// most size - 1 characters): 0 bytes are skipped, a tab becomes spaces to the next
// multiple of 8 (the line stops before a tab that does not fit, unless nothing is stored
// yet), CR or CR LF ends the line, a lone LF is kept. Leaves the file after what was taken; returns the characters
// stored (0 at the end of the file). Raises kTKErrReadFailed when reading or positioning fails.
uint32_t TKFileReadLine(TKFileHandleStream* stream, char* buffer, uint32_t size);

// Writes count bytes at the file's position; returns count. Raises kTKErrWriteFailed when the
// write fails, kTKErrShortWrite when fewer bytes were stored.
uint32_t TKFileWriteBytes(TKFileHandleStream* stream, const void* data, uint32_t count);

// Completes the stream's output, then writes CR LF.
void TKFileWriteLineEnd(TKFileHandleStream* stream);

// Completes the stream's output and cuts the file at its position; raises
// kTKErrWriteProtected when the medium is write-protected, else kTKErrTruncateFailed.
void TKFileSetEnd(TKFileHandleStream* stream);

// Where a private profile file lies: 0 the network directory ("TARVO" "VYNNETPATH" of the
// user profile), 1 none (the bare name), 2 the directory of this library.
enum : uint32_t { kTKLocationNetwork = 0, kTKLocationNone = 1, kTKLocationLibrary = 2 };

// Builds directory and file name into output (outputSize bytes); a directory buffer that
// holds a text gives the directory, an empty one (260 bytes) receives the directory
// found. Returns the length, or 0 when there is no path: no network directory, a bad
// location code (reported "TKINIT: Bad location code") or a path that does not fit
// (reported "TKINIT: Insufficient buffer"); nothing is cut.
uint32_t TKBuildLocationPath(uint32_t location, char* directory, const char* fileName, char* output,
                             uint32_t outputSize);

// GetPrivateProfileIntA of the file at that location, or the default when it has no path.
int32_t TKReadProfileIntAt(uint32_t location, char* directory, const char* fileName, const char* section,
                           const char* key, int32_t defaultValue);

// Sets the kernel flag word to 1; TKKernelFlag reads it.
void TKSetKernelFlag();
uint32_t TKKernelFlag();
