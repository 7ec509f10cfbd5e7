// Any bytes as a WK1 or WK3 file read by the store's own reader, in each load mode: the stream
// never crashes, never reads past a record or writes past its body buffer, and whatever it
// refuses comes back as a code.
#include "core/filter/cmfilestream.h"
#include "core/filter/fuzz/fuzz_store.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string folder = StartFuzzStore(__FILE__);
    if (size < 1 || size > 65536) return 0;
    const bool wk1 = data[0] & 1;
    const std::string name = wk1 ? "/IN.WK1" : "/IN.WK3";
    std::ofstream(folder + name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    const std::string path = "Z:" + folder + name;
    CMFileSetLinkRefresh(uint16_t(data[0] & 0x0C));
    TKcArchive* archive = nullptr;
    if (CMFileOpenStream(path.c_str(), &archive)) return 0;
    uint8_t header[kCMFileHeaderSize];
    CMFileCheckKind(archive, 1, header);
    const uint8_t mode = uint8_t(data[0] >> 4 & 3);
    if (mode == kCMLoadLinkValues) {
        CMRefRecord range;
        CMRefMakeRange(&range, 0, CMAddrMake(20, 20, 0));
        CMFileReadRange(archive, &range, data[0] & 0x40 ? 0 : -1);
    } else {
        CMFileReadRecords(archive, mode, 1);
    }
    CMFileStreamRewind(archive);
    CMFileReadRecords(archive, kCMLoadNameSearch, 0);
    CMFileCloseStream(&archive);
    return 0;
}
