// Making a string object from a resource string.
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkstring.h"

#include <new>

TKcResString* TKStringFromResourceCtor(void* string, uint32_t id) { return ::new (string) TKcResString(id); }
