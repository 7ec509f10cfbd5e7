// The document's open files as the definitions see them: their count, their ids with the
// current file first, and their names.
#include "query/dcl_internal.h"

uint32_t DCLGetFileCount(DCLContext* c, uint32_t* out)
{
    return DCLCall(c, [&] { *out = c->doc ? c->doc->FileCount() : 0; });
}

uint32_t DCLGetFileIds(DCLContext* c, uint16_t* ids, uint32_t count, uint32_t* written)
{
    uint32_t n = 0;
    uint32_t rc = DCLCall(c, [&] {
        if (!c->doc || !count) return;
        const uint32_t files = c->doc->FileCount();
        const uint16_t current = c->doc->CurrentFile();
        ids[n++] = current;
        // The walk ends after the last file even where the next file never says so.
        uint16_t file = c->doc->FileOfSheet(0);
        for (uint32_t step = 0; step < files && n < count && file != 0xFFFF; ++step) {
            if (file != current) ids[n++] = file;
            file = c->doc->NextFile(file);
        }
    });
    if (written) *written = n;
    return rc;
}

uint32_t DCLGetFileName(DCLContext* c, uint16_t file, char* buffer, uint32_t form, uint32_t mode,
                        uint32_t size)
{
    return DCLCall(c, [&] {
        if (!buffer) return;
        if (!size) DCLFail(c, kDCLErrTextRoom);
        buffer[0] = 0;
        if (!c->doc) return;
        uint32_t length = c->doc->FileName(file, form == 1 ? 1 : 0, mode, buffer, size);
        if (length >= size) {
            buffer[0] = 0;
            DCLFail(c, kDCLErrTextRoom);
        }
        buffer[length] = 0;
    });
}

uint32_t DCLGetCurrentFile(DCLContext* c, uint16_t* out, char* buffer, uint32_t size)
{
    const uint16_t file = c->doc ? c->doc->CurrentFile() : 0;
    *out = file;
    return DCLGetFileName(c, file, buffer, 1, 1, size);
}
