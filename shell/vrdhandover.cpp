// The second start's side of requests: the senders and the hand-over of its command line.
#include "shell/vrdcmdline.h"
#include "shell/vrdserver.h"

#include "platform/locks/lockmgr.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// A two-text request has two halves of this size. The second text starts at offset 256, and each
// half holds at most 255 characters and its zero.
constexpr size_t kTextHalf = 256;

// Every sender ends here. No reply within the timeout stays distinct from a reply that refuses, so
// the caller can tell a silent first start from one that said no.
int Send(uint32_t code, const void* data, uint32_t size)
{
    // Zeroed first, so an answer that fills in nothing reads as status 0, which counts as done.
    uint8_t reply[16] = {};
    uint32_t replySize = sizeof reply;
    if (!RequestReply(code, data, size, reply, 0, &replySize, kVRDRequestTimeout, -1)) return kVRDNoReply;
    uint32_t status = 0;
    std::memcpy(&status, reply, sizeof status);
    return status ? kVRDReplyRefused : kVRDReplyDone;
}

// The terminating zero travels with the text, so "ab" is sent as 3 bytes.
int SendText(uint32_t code, const char* text) { return Send(code, text, uint32_t(std::strlen(text) + 1)); }

int SendTwo(uint32_t code, const char* first, const char* second)
{
    // The block is zeroed and each copy stops at 255 characters, so both halves stay terminated. A
    // longer text is cut here without notice; the hand-over checks the lengths before it sends.
    char block[kVRDTwoTextBytes] = {};
    std::strncpy(block, first, kTextHalf - 1);
    std::strncpy(block + kTextHalf, second, kTextHalf - 1);
    return Send(code, block, sizeof block);
}

// One request of the hand-over, collected before anything is sent.
struct Request {
    // The flag belongs to kActivate alone. The second text is used by kTemplate and kPrint, and
    // when empty it selects the one-text form of the request.
    enum Kind { kActivate, kScript, kOpen, kTemplate, kPrint } kind;
    std::string name;
    std::string second;
    uint8_t flag;
};

// What the switches seen so far have decided. Only the first open, template or print counts:
// actionSent is set when that request is collected, not when it goes out, and later ones are
// dropped. Scripts don't look at it, so several can be queued.
struct HandOver {
    std::vector<Request> requests;
    bool activateAtEnd = true;
    bool activated = false;
    bool actionSent = false;
    uint8_t flag = 1;

    void Activate(uint8_t f) { requests.push_back({Request::kActivate, {}, {}, f}); }
};

// Looks past blanks without moving the caller's cursor, so a switch found here is still there for
// the next read.
bool StartsSwitch(const char* p)
{
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    return *p == '-' || *p == '/';
}

// A switch's value: the text attached to its letter, else the next token unless that is a
// switch; the cursor moves past what was taken.
const char* SwitchValue(const char* cursor, const char* token, char* value)
{
    value[0] = 0;
    // A token longer than two characters carries its value: "-Wa" gives "a" and the cursor stays.
    // The copy fits because token and value are buffers of the same size.
    if (std::strlen(token) > 2) {
        std::strcpy(value, token + 2);
        return cursor;
    }
    // For "-W -P x" the value of W stays empty and "-P" is left to be read as a switch of its own.
    if (!cursor || StartsSwitch(cursor)) return cursor;
    return TKNextCommandToken(cursor, value, kVRDTokenBytes);
}

void HandOverSwitch(char letter, const char* value, const char* second, HandOver& h)
{
    if (letter == 'R') {
        if (!*value) return;
        h.activateAtEnd = false;
        h.requests.push_back({Request::kScript, value, {}, 0});
        return;
    }
    // L also ends here: its value was taken from the line only so that it isn't read as a file
    // name.
    if ((letter != 'W' && letter != 'P' && letter != 'Q') || h.actionSent) return;
    // A lone Q only changes the closing activation to flag 0; a lone W or P does nothing.
    if (!*value) {
        if (letter == 'Q') h.flag = 0;
        return;
    }
    // Opening activates the running program first; printing doesn't, and it cancels the closing
    // activation too.
    if (letter != 'P' && !h.activated) {
        h.activated = true;
        h.Activate(0);
    }
    if (letter == 'P') {
        h.activateAtEnd = false;
        h.requests.push_back({Request::kPrint, value, second, 0});
    } else {
        h.requests.push_back(
            {letter == 'W' ? Request::kOpen : Request::kTemplate, value, letter == 'Q' ? second : "", 0});
    }
    h.actionSent = true;
}

void Collect(const char* commandLine, HandOver& h)
{
    char token[kVRDTokenBytes];
    char value[kVRDTokenBytes];
    char second[kVRDTokenBytes];
    char next[kVRDTokenBytes];
    // The cursor becomes null once the line is used up, and a null command line skips the loop
    // altogether.
    for (const char* p = commandLine; p;) {
        p = TKNextCommandToken(p, token, sizeof token);
        if (!token[0]) continue;
        if (!VRDIsSwitch(token)) {
            if (h.actionSent) continue;
            h.Activate(0);
            h.activated = true;
            h.requests.push_back({Request::kOpen, token, {}, 0});
            h.actionSent = true;
            h.flag = 0;
            continue;
        }
        char letter = VRDSwitchLetter(token);
        if (letter != 'R' && letter != 'W' && letter != 'P' && letter != 'Q' && letter != 'L') continue;
        p = SwitchValue(p, token, value);
        second[0] = 0;
        // Looks one token ahead for the O or V that gives P or Q its second text. The cursor moves
        // only on a match; otherwise the loop reads that token again. "-P a -O b" thus becomes one
        // print request with name "a" and second text "b".
        if ((letter == 'P' || letter == 'Q') && p) {
            const char* after = TKNextCommandToken(p, next, sizeof next);
            char nextLetter = VRDSwitchLetter(next);
            if (nextLetter == 'O' || nextLetter == 'V') p = SwitchValue(after, next, second);
        }
        HandOverSwitch(letter, value, second, h);
    }
    // With no file, script or print on the line, the request list is a single activation, with
    // flag 1, or 0 after a lone Q.
    if (h.activateAtEnd && !h.activated) h.Activate(h.flag);
}

}  // namespace

int VRDSendActivate(uint8_t flag) { return Send(kVRDReqActivate, &flag, 1); }
int VRDSendRunScript(const char* text) { return SendText(kVRDReqScript, text); }

int VRDSendOpen(const char* name, bool templateFlag, const char* second)
{
    // Without the template flag the second text is ignored.
    if (!templateFlag) return SendText(kVRDReqOpen, name);
    if (!second) return SendText(kVRDReqTemplate, name);
    return SendTwo(kVRDReqTemplateNamed, name, second);
}

int VRDSendPrint(const char* name, const char* printer)
{
    return printer ? SendTwo(kVRDReqPrintOn, name, printer) : SendText(kVRDReqPrint, name);
}

// Works in three passes: collect, check lengths, send in command-line order. A failed request
// doesn't stop the ones after it.
VRDHandOverResult VRDHandOverCommandLine(const char* commandLine)
{
    HandOver h;
    Collect(commandLine, h);
    // A two-text request would cut its names: the start is refused before anything goes.
    for (const Request& r : h.requests)
        if (!r.second.empty() && (r.name.size() >= kTextHalf || r.second.size() >= kTextHalf))
            return kVRDNameTooLong;
    VRDHandOverResult result = kVRDHandedOver;
    for (const Request& r : h.requests) {
        const char* second = r.second.empty() ? nullptr : r.second.c_str();
        int replied = 0;
        switch (r.kind) {
        case Request::kActivate:
            replied = VRDSendActivate(r.flag);
            break;
        case Request::kScript:
            replied = VRDSendRunScript(r.name.c_str());
            break;
        case Request::kOpen:
            replied = VRDSendOpen(r.name.c_str(), false, nullptr);
            break;
        case Request::kTemplate:
            replied = VRDSendOpen(r.name.c_str(), true, second);
            break;
        case Request::kPrint:
            replied = VRDSendPrint(r.name.c_str(), second);
            break;
        }
        // No answer outranks a refusal in either order: refused then silent, or silent then
        // refused, both end as kVRDNoAnswer.
        if (replied == kVRDNoReply)
            result = kVRDNoAnswer;
        else if (replied == kVRDReplyRefused && result == kVRDHandedOver)
            result = kVRDRefused;
    }
    return result;
}
