// The member registry's state, shared by its files.
#pragma once

#include "framework/kernel/tkmember.h"

#include <string>
#include <vector>

struct TKDynamicName {
    std::string text;
    uint32_t index;
};

struct TKValueList {
    const char* const* texts = nullptr;
    const int32_t* values = nullptr;
    uint32_t count = 0;
};

struct TKMemberRegistry {
    const TKToolTable* tools[64] = {};
    std::vector<uint32_t> locked;
    std::vector<uint32_t> disabled;
    uint32_t busy = 0;
    uint32_t quiet = 0;  // non-zero: every command runs quiet
    uint32_t nesting = 0;
    bool postCommandNotice = false;
    bool viewNotification = false;
    uint8_t recordProperties = 0;  // bit 4
    uint8_t recordCommands = 0;  // bit 4
    TKValueList lists[kTKValueListCount];
    TKRange ranges[20] = {};
    bool hasRange[20] = {};
    uint8_t listTypeIndex[256];
    uint8_t quoting[16] = {};
    const char* const* names = nullptr;
    uint32_t nameCount = 0;
    std::vector<TKDynamicName> dynamicNames;
    const char* trueText = "True";
    const char* falseText = "False";
    const char* emptyText = "";
    uint32_t defaultWord = 0;
    const TKEnumeration* enumerations = nullptr;
    uint32_t enumerationCount = 0;
};

TKMemberRegistry& TKRegistry();
// ASCII case-insensitive equality, independent of the locale.
bool TKSameTextAscii(const char* a, const char* b);
