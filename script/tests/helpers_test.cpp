// The helper-object tool's factory: each class by its creation kind and datum, the classes it
// makes no object of, the id map an object is given, its OLE class tag, and a value's target.
#include "framework/kernel/tkargs.h"
#include "framework/kernel/tknew.h"
#include "platform/services/svcmemory.h"
#include "script/sbcolors.h"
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

// The helper objects come from the "Sbobj" pool, every colour list from one "Colors" pool made once.
TEST_F(Helpers, HelperObjectsAndColourListsComeFromTheToolsTwoPools)
{
    auto* sbobj = static_cast<SBOBJTool*>(tool);
    EXPECT_EQ(sbobj->HelperPool(), 0u);
    sbobj->Initialise();
    const TKPoolId helpers = sbobj->HelperPool();
    EXPECT_STREQ(SvcMemoryService().PoolName(helpers), "Sbobj");
    TKcObject* font = Make(kSBcFontId, kTKCreatePlain);
    EXPECT_EQ(TKPoolBlocksInUse(helpers), 1u);

    TKcObject* first = tool->CreateObject(kVRDColorsClass, nullptr, nullptr, kTKAllocUnmanaged);
    const TKPoolId colours = sbobj->ColourPool();
    TKcObject* second = tool->CreateObject(kVRDColorsClass, nullptr, nullptr, kTKAllocUnmanaged);
    EXPECT_EQ(sbobj->ColourPool(), colours);
    EXPECT_STREQ(SvcMemoryService().PoolName(colours), "Colors");
    EXPECT_TRUE(static_cast<VirtualColorList*>(second)->Colour(3));
    EXPECT_EQ(TKPoolBlocksInUse(colours), 3u);  // both lists and the colour asked for
    delete first;
    delete second;
    delete font;
    EXPECT_EQ(TKPoolBlocksInUse(colours), 0u);
    EXPECT_EQ(sbobj->ColourPool(), colours);  // kept for the next list
}

// A helper object a script still holds outlives the tool's letting go of its pool, which goes
// with the last object of it; a pool nothing holds goes with the tool.
TEST_F(Helpers, APoolStaysWhileAnObjectOfItIsHeld)
{
    struct Row {
        bool colourList;
        bool held;
    };
    for (const Row row : {Row{false, true}, Row{true, true}, Row{false, false}, Row{true, false}}) {
        SCOPED_TRACE(row.colourList * 2 + row.held);
        if (!tool) tool = SBOBJToolCt(0);
        auto* sbobj = static_cast<SBOBJTool*>(tool);
        TKcObject* object = row.colourList
                                ? tool->CreateObject(kVRDColorsClass, nullptr, nullptr, kTKAllocUnmanaged)
                                : Make(kSBcFontId, kTKCreatePlain);
        if (row.colourList) static_cast<VirtualColorList*>(object)->Colour(5);
        const TKPoolId pool = row.colourList ? sbobj->ColourPool() : sbobj->HelperPool();
        if (!row.held) delete object;
        delete tool;
        tool = nullptr;
        EXPECT_EQ(SvcMemoryService().PoolExists(pool), row.held);
        if (!row.held) continue;
        EXPECT_EQ(object->GetOleClassTag(), row.colourList ? kSBColorsOleTag : 0x29130059u);
        delete object;
        EXPECT_FALSE(SvcMemoryService().PoolExists(pool));
    }
}

}  // namespace
