// Lock names as file names in the runtime folder, and the checks of payloads and peers.
#include "platform/locks/lock_internal.h"

#include <unistd.h>
#include <cstdio>
#include <cstring>

// Turns a lock name into one flat file name and decides which peers and payloads the request code
// accepts. The functions share no state and depend only on their arguments and the process's
// effective user. Both ends of a connection run the peer check before any request byte moves; the
// listener runs the payload check once the whole request has been read.
std::string LockFileName(const std::string& name)
{
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        // A dot in first place is escaped, so no result is a hidden file or climbs out of the
        // folder: "../a" becomes "%2E.%2Fa".
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || (c == '.' && i > 0);
        if (plain) {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    // The escaped length counts here, not the name's own: 70 slashes grow to 210 characters and
    // take the hash.
    if (out.size() > 200) {
        // FNV-1a keeps long names (file paths) apart within the folder's name limit.
        uint64_t h = 0xcbf29ce484222325ull;
        for (unsigned char c : name) h = (h ^ c) * 0x100000001b3ull;
        char hex[24];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
        // No escaped name can begin this way, because there a percent sign is followed by two
        // upper-case hex digits.
        out = "%long-" + std::string(hex);
    }
    return out + ".lock";
}

bool LockPeerAllowed(uid_t peerUid) { return peerUid == geteuid(); }

bool LockPayloadValid(uint32_t code, const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    switch (code) {
    case LOCK_REQ_PING:
        return true;
    case LOCK_REQ_ACTIVATE:
        return size >= 1;
    case LOCK_REQ_PRINT_ON:
    case LOCK_REQ_TEMPLATE_NAMED:
        // The size is compared first, so a shorter block is never indexed. Each half then has its
        // own terminator.
        return size == LOCK_TWO_TEXTS && bytes[255] == 0 && bytes[511] == 0;
    case LOCK_REQ_OPEN:
    case LOCK_REQ_TEMPLATE:
    case LOCK_REQ_SCRIPT:
    case LOCK_REQ_PRINT:
        // The text must be non-empty and end inside the data: "A" with its zero passes, "A" alone
        // fails on size.
        return size > 1 && bytes[0] != 0 && std::memchr(bytes, 0, size) != nullptr;
    default:
        return false;
    }
}
