// Requests between instances: the hidden server window that receives them (and the timer
// thread's WM_TIMER), their dispatch to the tool that owns the code, and the hand-over of a
// second start's command line to the running instance.
#pragma once

#include "platform/locks/lockmgr.h"
#include "platform/win32/w32types.h"

#include <cstdint>

// Request codes: the lock listener's, by the tool's names.
enum : uint32_t {
    kVRDReqPing = LOCK_REQ_PING,
    kVRDReqOpen = LOCK_REQ_OPEN,
    kVRDReqTemplate = LOCK_REQ_TEMPLATE,
    kVRDReqScript = LOCK_REQ_SCRIPT,
    kVRDReqActivate = LOCK_REQ_ACTIVATE,
    kVRDReqPrint = LOCK_REQ_PRINT,
    kVRDReqPrintOn = LOCK_REQ_PRINT_ON,
    kVRDReqTemplateNamed = LOCK_REQ_TEMPLATE_NAMED,
};
inline constexpr uint32_t kVRDRequestTimeout = LOCK_TIMEOUT;
inline constexpr uint32_t kVRDTwoTextBytes = LOCK_TWO_TEXTS;

// The server window, made on first use; 0 when it cannot be made.
HWND TKGetServerWindow();
// Destroys the server window and its class.
void VRDDestroyServerWindow();
// The message the server window takes as a request to quit (from the signal watcher).
UINT VRDQuitRequestMessage();
// Hands a request to the tool that owns the code (the code with its low 18 bits cleared);
// 0 when no tool answers it.
int TKRequestDispatch(uint32_t code, uintptr_t requester, uintptr_t data, uintptr_t size);

// Senders (a second start): each waits at most 180000 ms for the reply.
enum : int {
    kVRDNoReply = 0,
    kVRDReplyDone = 1,  // status 0: carried out (queued)
    kVRDReplyRefused = 2,  // status 1: refused (busy) or failed
};
int VRDSendActivate(uint8_t flag);
int VRDSendRunScript(const char* text);
// 0x1000002 (template 0), 0x1000003 (template, no second name) or 0x1000008 (both).
int VRDSendOpen(const char* name, bool templateFlag, const char* second);
int VRDSendPrint(const char* name, const char* printer);  // 0x1000006, or 0x1000007 with a printer
// The second start's hand-over: the first document action of the command line and the
// activation it asks for.
enum VRDHandOverResult : uint32_t {
    kVRDHandedOver = 0,
    kVRDNameTooLong = 1,  // a name does not fit a two-text request (255 characters): nothing sent
    kVRDNoAnswer = 2,  // a request got no reply
    kVRDRefused = 3,  // a request was refused: the running instance is busy, or it failed
};
VRDHandOverResult VRDHandOverCommandLine(const char* commandLine);
