// Names of the framework's error codes.
#include "framework/kernel/tkerror.h"

const char* TKErrorCodeName(uint32_t code)
{
    switch (code) {
#define TK_ERROR_NAME(name, value) \
    case value: \
        return #name;
        TK_ERROR_CODES(TK_ERROR_NAME)
#undef TK_ERROR_NAME
    default:
        return nullptr;
    }
}
