// vyn_respack OUTPUT TYPE ID FILE [TYPE ID FILE ...]
// Packs the files as resources (type, id) into the archive OUTPUT. Numbers are decimal
// or 0x-prefixed hexadecimal. Built by w32resourcepack.cmake, not part of the library.
#include "platform/win32/w32resourcepack.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

bool ParseNumber(const char* text, uint32_t& value) {
    char* end = nullptr;
    errno = 0;
    unsigned long v = std::strtoul(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0' || v > 0xFFFFFFFFul) return false;
    value = static_cast<uint32_t>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || (argc - 2) % 3 != 0) {
        std::fprintf(stderr, "usage: %s OUTPUT [TYPE ID FILE]...\n", argv[0]);
        return 2;
    }
    std::vector<W32ResourceBlob> blobs;
    for (int i = 2; i < argc; i += 3) {
        W32ResourceBlob blob{};
        if (!ParseNumber(argv[i], blob.type) || !ParseNumber(argv[i + 1], blob.id)) {
            std::fprintf(stderr, "%s: bad type or id: %s %s\n", argv[0], argv[i], argv[i + 1]);
            return 2;
        }
        std::ifstream in(argv[i + 2], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[i + 2]);
            return 1;
        }
        blob.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        blobs.push_back(std::move(blob));
    }
    if (!W32WriteResourceFile(blobs, argv[1])) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], argv[1],
                     errno == EINVAL ? "a type and id repeat" : std::strerror(errno));
        return 1;
    }
    return 0;
}
