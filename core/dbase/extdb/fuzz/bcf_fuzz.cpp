// Any bytes as the external-database configuration file: the reader never crashes or reads past
// its input, refuses what does not read with the syntax error, and what it accepts holds only
// what the file's rules allow: driver and database names without blanks, values of at most 125
// bytes, every database under a driver of its own driver name.
#include "core/dbase/extdb/dxmanager_internal.h"

#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"

#include <cstdlib>
#include <cstring>

namespace {

struct Bytes {
    const uint8_t* data;
    size_t size, at;
};

uint32_t Read(void* user, char* out, uint32_t room)
{
    auto* b = static_cast<Bytes*>(user);
    size_t n = b->size - b->at < room ? b->size - b->at : room;
    std::memcpy(out, b->data + b->at, n);
    b->at += n;
    return uint32_t(n);
}

void Check(const char* text, bool noBlank)
{
    if (!text) return;
    if (std::strlen(text) > 125 || (noBlank && std::strchr(text, ' '))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = (TKMMInit(), true);
    (void)started;
    TKPoolId pool = TKPoolCreate(0, 0, "db", kTKCleanupNone);
    Bytes bytes{data, size, 0};
    DXConfigEntry* drivers = nullptr;
    TKCaught caught = TKCatch([&] { drivers = DXConfigParse({Read, &bytes}, pool); });
    if (caught && caught.code != kDXErrSyntax && caught.code != kDXErrNoMemory) std::abort();
    for (const DXConfigEntry* d = caught ? nullptr : drivers; d; d = d->next) {
        if (!d->name) std::abort();
        Check(d->driverName, true);
        Check(d->name, false);
        Check(d->description, false);
        Check(d->connectText, false);
        for (const DXConfigEntry* b = d->firstDatabase; b; b = b->next) {
            if (std::strcmp(b->driverName, d->driverName) != 0) std::abort();
            Check(b->name, true);
            Check(b->connectText, false);
        }
    }
    TKPoolDestroy(pool);
    return 0;
}
