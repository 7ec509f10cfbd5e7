// The worksheet file header: the version table with its release checks, files without a
// header, the second record, the made-up header of type-32 files and the loading classes.
#include "testsupport/shell/archive_fixture.h"

#include "shell/base/vrderror.h"
#include "shell/base/vrdfilename.h"
#include "shell/vrdfileheader.h"

namespace {

// A header payload of 26 bytes.
std::string Header(uint16_t version, uint16_t subKind, uint16_t release, uint8_t byte18 = 0,
                   uint8_t options = 2)
{
    std::string b = Half(version) + Half(subKind) + Word(7) + Word(9) + Half(4) + Half(release);
    b += char(1);
    b += char(options);
    b += char(byte18);
    b += std::string(7, '\0');
    return b;
}

class FileHeaderTest : public KernelTest {
protected:
    uint32_t Detect(const std::string& bytes, int32_t extensionType = 255)
    {
        auto stream = Make<TKcMemoryStream>();
        FillStream(stream.get(), bytes);
        typeCode = -1;
        return VRDDetectHeader(stream.get(), extensionType, true, &header, second, &typeCode);
    }
    VRDFileHeader header{};
    uint8_t second[kVRDSecondRecordBytes]{};
    int32_t typeCode = -1;
};

struct VersionCase {
    const char* id;
    uint16_t version, subKind, release;
    uint8_t byte18;
    int32_t extensionType;
    uint32_t answer;
    int32_t typeCode;
};

constexpr uint16_t Level(uint16_t release, uint16_t level) { return uint16_t(0x8000 | level | release); }

const VersionCase kVersions[] = {
    {"classic", 0x0404, 0, 0, 0, 255, 0, 10},
    {"classic-later", 0x0406, 0, 0, 0, 255, 0, 10},
    {"classic-as-33", 0x0404, 0, 0, 0, 33, kVRDErrContainerTooOld, -1},
    {"classic-0405", 0x0405, 0, 0, 0, 255, kVRDErrContainerTooOld, -1},
    {"double-byte", 0x0601, 0, 0, 0, 255, 0, 43},
    {"double-byte-later", 0x0602, 0, 0, 0, 255, 0, 44},
    {"wk3", 0x1000, 0, 0, 0, 255, 0, 8},
    {"wk3-container", 0x1002, 0, 0, 0, 255, 0, 7},
    {"first-native", 0x1003, 4, 33, 0, 255, 0, 1},
    {"first-native-variant", 0x1003, 5, 33, 36, 255, kVRDErrOtherVariant, -1},
    {"first-native-old", 0x1003, 4, 32, 0, 255, kVRDErrContainerTooOld, -1},
    {"first-native-level", 0x1003, 4, Level(33, 0x0100), 0, 255, kVRDErrContainerTooOld, -1},
    {"second-native", 0x1004, 4, 34, 0, 255, 0, 2},
    {"second-native-level", 0x1004, 4, Level(34, 0x0200), 0, 255, kVRDErrContainerTooOld, -1},
    {"native-35", 0x1005, 4, 35, 0, 255, 0, 3},
    {"native-35-level-0100", 0x1005, 4, Level(35, 0x0100), 0, 255, kVRDErrContainerTooOld, -1},
    {"native-35-level-0D00", 0x1005, 4, Level(35, 0x0D00), 0, 255, kVRDErrContainerTooOld, -1},
    {"native-35-level-0E00", 0x1005, 4, Level(35, 0x0E00), 0, 255, 0, 3},
    {"native-34", 0x1005, 4, 34, 0, 255, kVRDErrContainerTooOld, -1},
    {"native-36-level", 0x1005, 4, Level(36, 0x0100), 0, 255, 0, 3},
    {"older-unknown", 0x0500, 0, 0, 0, 255, kVRDErrNotThisFormat, -1},
    {"newer", 0x2000, 4, 40, 0, 255, kVRDErrNewerFormat, -1},
    {"newer-1006", 0x1006, 4, 40, 0, 255, kVRDErrNewerFormat, -1},
};

TEST_F(FileHeaderTest, VersionTable)
{
    for (const VersionCase& c : kVersions) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Detect(Record(0, Header(c.version, c.subKind, c.release, c.byte18)), c.extensionType),
                  c.answer);
        EXPECT_EQ(typeCode, c.typeCode);
    }
}

TEST_F(FileHeaderTest, ShortClassicHeaderAndItsSecondRecord)
{
    // A classic header is the version alone; record 75 follows for information.
    const std::string block = "0123456789abcdef";
    ASSERT_EQ(Detect(Record(0, Half(0x0404)) + Record(75, block) + Record(1, "")), 0u);
    EXPECT_EQ(typeCode, 10);
    EXPECT_EQ(header.subKind, 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(second), 16), block);
}

TEST_F(FileHeaderTest, NativeSecondRecordIsThePasswordBlock)
{
    const std::string block(16, '\x5A');
    ASSERT_EQ(Detect(Record(0, Header(0x1005, 4, 35)) + Record(2, block)), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(second), 16), block);
    EXPECT_EQ(header.revision, 4);
    EXPECT_EQ(header.options, kVRDHeaderWritable);
    // Another record after the header leaves the block empty.
    ASSERT_EQ(Detect(Record(0, Header(0x1005, 4, 35)) + Record(75, block)), 0u);
    EXPECT_EQ(second[0], 0);
}

TEST_F(FileHeaderTest, FilesWithoutAHeaderAreRefused)
{
    const std::string good = Record(0, Header(0x1005, 4, 35));
    const struct {
        const char* id;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"other-tag", Record(6, Header(0x1005, 4, 35))},
        {"too-long", Record(0, Header(0x1005, 4, 35) + "xx")},
        {"truncated", good.substr(0, 12)},
        {"head-only", good.substr(0, 3)},
        {"length-past-end", Half(0) + Half(26) + "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Detect(c.bytes), kVRDErrNotThisFormat);
        EXPECT_EQ(typeCode, -1);
    }
}

TEST_F(FileHeaderTest, TranslatedFilesOfThisProductGetAHeader)
{
    std::string product(64, '\0');
    const std::string kind = Word(4119), signature = Word(kVRDProductSignature);
    product.replace(18, 4, kind);
    product.replace(26, 4, signature);
    ASSERT_EQ(Detect(Record(256, product), 32), 0u);
    EXPECT_EQ(typeCode, 32);
    EXPECT_EQ(header.version, 0x1001);
    EXPECT_EQ(header.subKind, 4);
    EXPECT_EQ(header.release, 13);
    EXPECT_EQ(header.codePage, 1);
    EXPECT_EQ(header.options, kVRDHeaderWritable);

    std::string other = product;
    other.replace(26, 4, Word(0x31323334));
    EXPECT_EQ(Detect(Record(256, other), 32), kVRDErrNotThisFormat);
    other = product;
    other.replace(18, 4, Word(4121));
    EXPECT_EQ(Detect(Record(256, other), 32), kVRDErrNotThisFormat);
}

TEST_F(FileHeaderTest, HeaderSetsTheTypeCodeOfTheName)
{
    auto stream = Make<TKcMemoryStream>();
    FillStream(stream.get(), Record(0, Header(0x0404, 0, 0)));
    VRDFileName name(0);
    name.SetTypeCode(255);
    EXPECT_EQ(VRDReadFileHeader(&name, stream.get()), 1u);
    EXPECT_EQ(name.GetTypeCode(), 10);
    FillStream(stream.get(), Record(0, Header(0x2000, 4, 40)));
    uint32_t ok = 1;
    EXPECT_EQ(TKFileDetectHeader(&name, &header, second, stream.get(), &ok), uint32_t(kVRDErrNewerFormat));
    EXPECT_EQ(ok, 0u);
    EXPECT_EQ(name.GetTypeCode(), 10);  // a refused header leaves the name as it was
    EXPECT_EQ(VRDReadFileHeader(nullptr, stream.get()), 0u);
    EXPECT_EQ(VRDReadFileHeader(&name, nullptr), 0u);
}

TEST_F(FileHeaderTest, LoadingClasses)
{
    const struct {
        int32_t type;
        uint8_t loadingClass;
        bool native;
    } cases[] = {{3, 0, true},    {1, 0, true},   {7, 1, false},   {32, 1, false},
                 {8, 2, false},   {10, 6, false}, {13, 4, false},  {49, 4, false},
                 {16, 5, false},  {45, 5, false}, {22, 12, false}, {23, 14, false},
                 {24, 13, false}, {38, 8, false}, {44, 9, false},  {255, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(VRDLoadingClass(c.type), c.loadingClass);
        EXPECT_EQ(VRDLoadingClassIsNative(VRDLoadingClass(c.type)), c.native);
    }
}

}  // namespace
