// Names of the core's error codes.
#include "core/system/cmerror.h"

const char* CMErrorCodeName(uint32_t code)
{
    switch (code) {
#define CM_ERROR_NAME(name, value) \
    case value: \
        return #name;
        CM_ERROR_CODES(CM_ERROR_NAME)
#undef CM_ERROR_NAME
    }
    return nullptr;
}
