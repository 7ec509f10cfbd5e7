// A process killed in the middle of a commit into a container file (changed in place, with its
// journal beside it): opened for reading the file is refused as it stands, and opened for update
// it is the old container again.
#include "platform/storage/tests/stg_fixture.h"
#include "testsupport/scratchfolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// A carrier on a file; the process kills itself at the killAt-th write.
struct FileCarrier {
    int fd = -1;
    int writes = 0;
    int killAt = 0;
};
FileCarrier* Of(void* c) { return static_cast<FileCarrier*>(c); }

StgHandler FileLookup(const char* name)
{
    static const struct {
        const char* name;
        StgHandler fn;
    } table[] = {
        {"Apple:OpenStream", reinterpret_cast<StgHandler>(+[](void*) -> uint32_t { return 0; })},
        {"Apple:CloseStream", reinterpret_cast<StgHandler>(+[](void*) {})},
        {"Apple:SetPosStream",
         reinterpret_cast<StgHandler>(+[](void* c, uint64_t p) { lseek(Of(c)->fd, off_t(p), SEEK_SET); })},
        {"Apple:GetPosStream", reinterpret_cast<StgHandler>(+[](void* c) -> uint64_t {
             return uint64_t(lseek(Of(c)->fd, 0, SEEK_CUR));
         })},
        {"Apple:ReadStream", reinterpret_cast<StgHandler>(+[](void* c, void* b, uint32_t n) -> uint32_t {
             const ssize_t got = read(Of(c)->fd, b, n);
             return got > 0 ? uint32_t(got) : 0;
         })},
        {"Apple:WriteStream",
         reinterpret_cast<StgHandler>(+[](void* c, const void* d, uint32_t n) -> uint32_t {
             if (++Of(c)->writes == Of(c)->killAt) raise(SIGKILL);
             return write(Of(c)->fd, d, n) == ssize_t(n) ? n : 0;
         })},
        {"Apple:SizeStream", reinterpret_cast<StgHandler>(+[](void* c) -> uint64_t {
             struct stat st {};
             return fstat(Of(c)->fd, &st) == 0 ? uint64_t(st.st_size) : 0;
         })},
        {"Apple:FlushStream", reinterpret_cast<StgHandler>(+[](void* c) { fsync(Of(c)->fd); })},
        {"Apple:TruncateStream", reinterpret_cast<StgHandler>(+[](void* c, uint64_t size) {
             (void)!ftruncate(Of(c)->fd, off_t(size));
         })},
    };
    for (const auto& e : table)
        if (std::strcmp(e.name, name) == 0) return e.fn;
    return nullptr;
}

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CrashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = scratch.Path();
        ASSERT_FALSE(folder.empty());
        path = folder + "/book";
        ASSERT_EQ(StgContextOpen(nullptr, nullptr, &context), kStgOk);
    }
    void TearDown() override { EXPECT_EQ(StgContextClose(context), kStgOk); }
    // Writes "Doc" of type "T" whole: into a new container, or in place into the one there.
    // The carrier's writes are counted into writes when given.
    uint32_t Save(const std::string& text, bool create, int killAt = 0, int* writes = nullptr)
    {
        FileCarrier carrier{open(path.c_str(), O_RDWR | O_CREAT, 0600), 0, killAt};
        StgContainer* c = nullptr;
        uint32_t status =
            create ? StgContainerCreate(context, FileLookup, &carrier, path.c_str(), "WK3", &c)
                   : StgContainerOpen(context, FileLookup, &carrier, path.c_str(), kStgOpenUpdate, &c);
        const int32_t type = status == kStgOk ? StgTypeHandle(c, "T", kStgTypeCreate) : -1;
        StgValue v = 0;
        if (status == kStgOk) status = type > 0 ? StgValueCreate(c, "Doc", type, &v) : kStgIoError;
        if (status == kStgOk) status = StgValueSetSize(c, v, 0);
        if (status == kStgOk) status = StgValueWrite(c, v, 0, text.data(), uint32_t(text.size()));
        if (c) status = status == kStgOk ? StgContainerClose(c) : StgContainerAbandon(c);
        close(carrier.fd);
        if (writes) *writes = carrier.writes;
        return status;
    }
    // "Doc" read back, or the status that refused it.
    std::string Load(uint32_t options)
    {
        FileCarrier carrier{open(path.c_str(), options ? O_RDWR : O_RDONLY), 0, 0};
        StgContainer* c = nullptr;
        const uint32_t status = StgContainerOpen(context, FileLookup, &carrier, path.c_str(), options, &c);
        std::string out = "status " + std::to_string(status);
        if (status == kStgOk) {
            StgValue v = 0;
            uint64_t size = 0;
            StgValueOpen(c, "Doc", StgTypeHandle(c, "T", 0), &v);
            StgValueSize(c, v, &size);
            out.assign(size, '\0');
            uint32_t got = 0;
            StgValueRead(c, v, 0, out.data(), uint32_t(size), &got);
            StgContainerAbandon(c);
        }
        close(carrier.fd);
        return out;
    }

    ScratchFolder scratch{"crash"};
    std::string folder, path;
    StgContext* context = nullptr;
};

TEST_F(CrashTest, AProcessKilledInACommitLeavesTheOldContainerToComeBack)
{
    const std::string old(20000, 'o'), next(400000, 'n');
    // Not killed, the commit keeps the new value; its writes are where the kills fall.
    ASSERT_EQ(Save(old, true), kStgOk);
    int writes = 0;
    ASSERT_EQ(Save(next, false, 1 << 30, &writes), kStgOk);
    EXPECT_EQ(Load(0), next);
    ASSERT_GT(writes, 2);
    for (int killAt : {1, 2, writes / 2, writes}) {
        ASSERT_EQ(Save(old, true), kStgOk);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) _exit(Save(next, false, killAt) == kStgOk ? 0 : 1);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "write " << killAt;
        ASSERT_TRUE(std::filesystem::exists(path + "-journal")) << "write " << killAt;
        // Read as it stands, the half-written file is refused and left as it is.
        const std::string left = Bytes(path);
        EXPECT_EQ(Load(0), "status " + std::to_string(kStgUnfinished)) << "write " << killAt;
        EXPECT_EQ(Bytes(path), left);
        EXPECT_EQ(Load(kStgOpenUpdate), old) << "write " << killAt;
        EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
        EXPECT_EQ(Load(0), old) << "write " << killAt;
    }
}

}  // namespace
