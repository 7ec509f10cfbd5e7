// The wire between a sender and the listener of a published server, as both ends and the
// fuzzing of the listener know it: a header, then size bytes.
#pragma once

#include <cstdint>

inline constexpr uint32_t kLockRequestMagic = 0x5159594E;  // "NYYQ"
inline constexpr uint32_t kLockReplyMagic = 0x4159594E;  // "NYYA"
inline constexpr uint32_t kLockMaxPayload = 65536;
struct LockWireHeader {
    uint32_t magic;
    uint32_t code;  // the request's code, or the reply's status
    uint32_t size;
};
