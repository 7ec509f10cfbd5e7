// Writing resource archives.
#include "platform/win32/w32resourcepack.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Turns a list of blobs into one sorted archive in memory and writes it to disk through a ".part"
// file that is renamed into place. Words go in lowest byte first, into space that must already
// exist in the vector.
void PutWord(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

bool W32PackResources(std::vector<W32ResourceBlob> blobs, std::vector<uint8_t>& archive)
{
    std::sort(blobs.begin(), blobs.end(), [](const W32ResourceBlob& a, const W32ResourceBlob& b) {
        return a.type != b.type ? a.type < b.type : a.id < b.id;
    });
    // After the sort equal pairs are neighbours, so one pass finds any repeat.
    for (size_t i = 1; i < blobs.size(); ++i)
        if (blobs[i].type == blobs[i - 1].type && blobs[i].id == blobs[i - 1].id) return false;
    size_t offset = W32_RESOURCE_HEADER_SIZE + W32_RESOURCE_ENTRY_SIZE * blobs.size();
    // The zero fill reserves the header and table and also supplies the zero word at offset 12
    // that FromBytes insists on.
    archive.assign(offset, 0);
    std::memcpy(archive.data(), W32_RESOURCE_MAGIC, sizeof W32_RESOURCE_MAGIC);
    PutWord(archive, 8, static_cast<uint32_t>(blobs.size()));
    for (size_t i = 0; i < blobs.size(); ++i) {
        size_t at = W32_RESOURCE_HEADER_SIZE + W32_RESOURCE_ENTRY_SIZE * i;
        PutWord(archive, at, blobs[i].type);
        PutWord(archive, at + 4, blobs[i].id);
        // The current size is where this blob will start: blobs of 5 and 3 bytes get offsets 48
        // and 53, without padding.
        PutWord(archive, at + 8, static_cast<uint32_t>(archive.size()));
        PutWord(archive, at + 12, static_cast<uint32_t>(blobs[i].data.size()));
        archive.insert(archive.end(), blobs[i].data.begin(), blobs[i].data.end());
    }
    return true;
}

bool W32WriteResourceFile(const std::vector<W32ResourceBlob>& blobs, const std::string& path)
{
    std::vector<uint8_t> archive;
    if (!W32PackResources(blobs, archive)) {
        errno = EINVAL;
        return false;
    }
    std::string temp = path + ".part";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(archive.data(), 1, archive.size(), f) == archive.size();
    // fclose comes first so that it runs even after a short write; it can also reveal errors of
    // buffered data.
    ok = (std::fclose(f) == 0) && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}
