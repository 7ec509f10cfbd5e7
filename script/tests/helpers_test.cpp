// The helper-object tool's factory: each class by its creation kind and datum, the classes it
// makes no object of, the id map an object is given, its OLE class tag, and a value's target.
#include "framework/kernel/tkargs.h"
#include "framework/kernel/tknew.h"
#include "script/sbdattim.h"
#include "script/sbobj.h"
#include "script/sbtool.h"
#include "script/scconvert.h"
#include "testsupport/kernel/tkobject_fixture.h"

namespace {

constexpr uint32_t kA = kSBPropLineStyle, kB = kSBPropBorderColor;
// Two maps stored one after the other, sharing one ending: the second starts at pair 2.
constexpr SBIdMap kMaps[] = {{kA, 1}, {kB, 2}, {kA, 3}, {0, 0}};

class Helpers : public KernelObjectTest {
protected:
    void SetUp() override
    {
        KernelObjectTest::SetUp();
        tool = SBOBJToolCt(0);
    }
    void TearDown() override
    {
        delete tool;
        KernelObjectTest::TearDown();
    }
    // An object of the class made with kind, record 0 the source member and record 1 the datum
    // (a map, or a palette index of a detached colour), or null.
    TKcObject* Make(TKClassId classId, uint32_t kind, const SBIdMap* map = kMaps, uint32_t member = kA)
    {
        TKArgList args(3);
        args.SetLong(0, int32_t(member));
        if (kind == kTKCreateDetached)
            TKValueSet(&args[1], 7, kTKValShort);
        else
            TKValueSet(&args[1], reinterpret_cast<uintptr_t>(map), kTKValRecord);
        return tool->CreateObjectEx(classId, nullptr, nullptr, args.Records(), kind, 0);
    }
    TKcTool* tool = nullptr;
};

// Which kinds each class is made with; the classes of names only, and unknown ids, make nothing.
TEST_F(Helpers, EachClassIsMadeOnlyWithTheKindsItHas)
{
    struct Row {
        TKClassId classId;
        bool kinds[4];  // 0, plain, bound, detached
        uint32_t tag;
    };
    const Row rows[] = {
        {kSBcBkgrndId, {true, true, true, false}, 0x2913005A},
        {kSBcFontId, {true, true, true, false}, 0x29130059},
        {kSBcColorId, {false, false, true, true}, 0x29130058},
        {kSBcRngbdrId, {false, false, true, false}, 0x2913005B},
        {kVRDDateTimeClass, {false, true, true, false}, 0x2913005C},
        {kSBcHsColorCollId, {false, true, false, false}, 0},
        {kSBcColorCollId, {false, true, false, false}, 0},
        {0x01A20C00, {}, 0},  // SBcLinsty, SBcBorder, SBcDocinf, SBcSubSuperClass: names only
        {0x01A20E00, {}, 0},
        {0x01A21200, {}, 0},
        {0x01A21600, {}, 0},
        {kVRDColorsClass, {}, 0},  // made by the plain factory
    };
    for (const Row& row : rows) {
        for (uint32_t kind = 0; kind < 4; ++kind) {
            TKcObject* made = Make(row.classId, kind);
            EXPECT_EQ(made != nullptr, row.kinds[kind]) << std::hex << row.classId << " kind " << kind;
            if (!made) continue;
            EXPECT_EQ(made->GetClassId(), row.classId);
            EXPECT_EQ(made->GetOleClassTag(), row.tag) << std::hex << row.classId;
            delete made;
        }
    }
    EXPECT_EQ(tool->CreateObject(kSBcFontId, nullptr, nullptr, 0), nullptr) << "helpers need their kind";
}

// The first pair from the map's own start wins; a bound object keeps the map it was given, a
// plain font or background its class's default.
TEST_F(Helpers, AnObjectLooksItsMembersUpInTheMapItWasGiven)
{
    EXPECT_EQ(SBFindId(kMaps, kA)->application, 1u);
    EXPECT_EQ(SBFindId(kMaps + 2, kA)->application, 3u);
    EXPECT_EQ(SBFindId(kMaps, kB)->application, 2u);
    EXPECT_EQ(SBFindId(kMaps + 2, kB), nullptr);
    EXPECT_EQ(SBFindId(nullptr, kA), nullptr);

    auto read = [](TKcObject* object, uint32_t id) {
        TKValue v;
        TKValueInitRecord(&v);
        const uint32_t code = TKCatch([&] { static_cast<SBcSubObject*>(object)->GetProperty(id, &v); }).code;
        TKValueClear(&v);
        return code;
    };
    TKcObject* second = Make(kSBcRngbdrId, kTKCreateBound, kMaps + 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(static_cast<SBcSubObject*>(second)->MemberId(), kA);
    EXPECT_EQ(read(second, kA), 0u);
    EXPECT_EQ(read(second, kB), kTKErrBadProperty) << "the first map's pair is not its own";
    delete second;

    TKcObject* font = Make(kSBcFontId, kTKCreatePlain);
    EXPECT_EQ(read(font, kSBPropFontBold), 0u) << "the default font map";
    EXPECT_EQ(read(font, kA), kTKErrBadProperty);
    delete font;
}

// A plain date-time object takes the date its source member names.
TEST_F(Helpers, APlainDateTimeObjectBindsTheDateOfItsSourceMember)
{
    EXPECT_EQ(SBFindId(SBDateMapOf(kVRDTraitHasDaTimeObj), kVRDSeconds)->application, kVRDDocCreationDateVal);
    EXPECT_EQ(SBFindId(SBDateMapOf(kVRDTraitHasDaTimeObj + 1), kVRDSeconds)->application,
              kVRDDocModifiedDateVal);
    EXPECT_EQ(SBDateMapOf(kA), nullptr);
}

// The target of a value: an 8-byte number is the record itself, an id is refused (never taken
// for an address), anything else is its payload.
TEST_F(Helpers, AValuesTargetIsItsRecordForNumbersAndItsPayloadOtherwise)
{
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSetReal(&v, 2.5);
    EXPECT_EQ(SCHandleTarget(&v), &v);
    TKValueClear(&v);
    TKValueSet(&v, reinterpret_cast<uintptr_t>(kMaps), kTKValRecord);
    EXPECT_EQ(SCHandleTarget(&v), kMaps);
    TKValueClear(&v);
    TKValueSet(&v, 0x1234, kTKValId);
    EXPECT_EQ(TKCatch([&] { SCHandleTarget(&v); }).code, kTKErrCannotConvert);
    EXPECT_TRUE(v.flags & kTKValUnsupported);
    TKValueClear(&v);
}

}  // namespace
