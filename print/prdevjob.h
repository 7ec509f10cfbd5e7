// A print job on the printer device: the document and each page started and ended on the job's
// device context, with the abort dialog over the active window while the job runs, so that the
// user can stop it. One job at a time in the process.
#pragma once

#include "platform/win32/w32types.h"

#include <cstdint>

// The abort dialog of the PRINT tool's module.
inline constexpr uint16_t kPRAbortDialog = 87;
inline constexpr int kPRAbortDialogText = 120;

// Starts the document (output null for the printer, the PRINT tool's file word for a file):
// 1, or 0 when the job cannot start (the print command reports it). The abort flag is cleared; with an active
// window the abort dialog shows and the window is disabled until the document ends.
uint32_t PRDeviceStartDoc(HDC dc, const char* output, const char* title);
uint32_t PRDeviceStartPage(HDC dc);  // 1, or 0 when the spooler failed (reported)
uint32_t PRDeviceEndPage(HDC dc);  // 1, or 0 when the spooler failed (reported)
bool PRDeviceAborted();  // the user stopped the job
// Ends the document, or drops it when it was stopped: 1 when done.
uint32_t PRDeviceEndDoc(HDC dc);
