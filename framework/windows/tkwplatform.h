// The window layer's wrappers of the platform: global memory, files and directories,
// directory searches, program starts and the worker-thread call, small system services,
// and the cache of resource pixmaps that every window shares. File functions answer 0 for
// success and 1 for failure unless said otherwise; path buffers hold 260 bytes.
#pragma once

#include "platform/gfx/gfxtypes.h"
#include "platform/win32/w32filefind.h"
#include "platform/win32/w32gdi.h"
#include "platform/win32/w32types.h"

#include <cstdint>

inline constexpr uint32_t kTKPathBuffer = 260;
// The clean-up type that neither raises nor registers the block.
inline constexpr uint16_t kTKNoCleanup = 0xFFFF;

// --- Global memory (0x803FC154 is raised where noted) ---
// Raises on failure and registers the block with the current frame unless cleanup is
// kTKNoCleanup, which may answer 0.
HGLOBAL TKGlobalAlloc(uint32_t size, uint16_t flags, uint16_t cleanup);
// Raises on failure unless raise is kTKNoCleanup; registers nothing.
HGLOBAL TKGlobalReAlloc(HGLOBAL block, uint32_t size, uint16_t flags, uint16_t raise);
void* TKGlobalLock(HGLOBAL block);  // always raises on failure
BOOL TKGlobalUnlock(HGLOBAL block);
HGLOBAL TKGlobalFree(HGLOBAL block);
uint32_t TKGlobalFreeBlock(HGLOBAL block);  // always 1
// The whole of an open file in a new fixed block, or 0.
HGLOBAL TKReadFileToGlobal(HANDLE file);
HANDLE TKDuplicateHandle(HANDLE handle);  // or 0

// --- Files and directories ---
uint32_t TKDeleteFile(const char* name);
uint32_t TKCopyFile(const char* source, const char* target, BOOL failIfExists);
uint32_t TKCreateDirectory(const char* path);
uint32_t TKRemoveDirectory(const char* path);
uint32_t TKSetCurrentDirectory(const char* path);
uint32_t TKGetCurrentDirectory(char* buffer);
uint32_t TKGetDriveDirectory(const char* path, char* buffer);  // the current folder of a drive
// The attribute word, or -1; a trailing backslash is left out for the query (not of a root).
DWORD TKGetFileAttributes(char* path);
uint32_t TKIsDirectory(char* path, uint32_t quiet);  // 1 for a directory, else 0
uint32_t TKGetTempDir(char* buffer);  // always ends with a backslash
uint32_t TKGetTempFileName(char* buffer);  // makes the file
uint32_t TKGetProgramDir(char* buffer);  // drive and folder of the program; always 0

// Directory searches. Filter flags: 1 no directories, 2 directories only (never "." and
// ".."), 4 no hidden entries.
enum : uint32_t { kTKFindFiles = 1, kTKFindDirectories = 2, kTKFindVisible = 4 };
HANDLE TKFindFirstFile(const char* pattern, uint32_t filter, char* name);  // 0 when none
uint32_t TKFindNextFile(HANDLE search, uint32_t filter, char* name);  // 1 with a name, else 0
BOOL TKFindClose(HANDLE search);

// --- Programs and threads ---
// 32 when started; 2, 3 or 11 for those last errors; 0 otherwise and for a null line.
uint32_t TKStartProgram(const char* commandLine, uint16_t show);
// Runs a blocking service with two arguments on a worker thread while the calling thread
// dispatches its messages 0x5FFF (and keeps painting); the service's result, or -1 when the
// thread cannot be made or the message loop ends first.
using TKWorkerService = uint32_t (*)(uint32_t a, uint32_t b);
uint32_t TKCallOnWorker(TKWorkerService service, uint32_t a, uint32_t b);
inline constexpr UINT kTKWorkerDone = 0x5FFF;

// --- Small services ---
uint32_t TKSetErrorMode(uint32_t mode);  // answers the previous mode
void TKRaiseFileHandleLimit();  // 15 more open files
// The breakpoint; with no debugger attached nothing happens (it would end the process).
void TKDebugBreak();
bool TKDebuggerAttached();  // a debugger traces the process
uint32_t TKQuitPending();  // a quit message waits in the queue (not removed)
// Removes the waiting key and character messages (0x100 to 0x108) and then the mouse
// messages (0x200 to 0x209) of the thread's queue, each kind when its flag is set; answers 0.
uint32_t TKFlushInputMessages(uint32_t keyboard, uint32_t mouse);
uint32_t TKGetOsVersion(uint32_t* major, uint32_t* minor);  // 1 on the expected system
// The background brush of a colour message: white for boxes, edits and lists (306 to 308),
// else light grey with a transparent background mode.
HBRUSH TKCtlColorBrush(UINT message, HDC dc);
// Copies a string resource, cut at a character so that it fits; answers its terminator.
char* TKLoadStringTrunc(uint32_t id, char* buffer, uint32_t size);
// Replaces the text a cell holds with a copy (length < 0: the text's own); 1 when replaced.
uint32_t TKStrCellSet(char** cell, const char* text, int32_t length, uint32_t compare, uint16_t mode);
// The 16-bit value an extended string block keeps beside a string, or 0.
uint16_t TKGetStringExtra(uint32_t id);

// --- Resource pixmaps ---
// A pixmap resource (null module: the main module); the shared ids are loaded once.
WGLHPIXMAP TKLoadResPixmap(uint32_t id, HINSTANCE module, uint16_t mode);
// Destroys a pixmap unless it is shared; mode 0x2000 defers that to the undo log.
void TKDestroyPixmap(WGLHPIXMAP pixmap, uint32_t flag, uint16_t mode);
void TKReleaseCachedPixmaps();  // at shutdown
bool TKIsCachedPixmap(WGLHPIXMAP pixmap);
