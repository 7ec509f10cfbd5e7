// The registry's rows as the code sees them: each id keeps its shape, a member is its trait plus
// its number, and the value-to-name table names an id by kind.
#include "framework/ids/idnames.h"

#include <gtest/gtest.h>

namespace {

constexpr bool HasIdShape(uint32_t id) { return (id & 0xFF000000u) == 0x01000000u; }

TEST(Ids, ToolsClassesAndTraitsKeepTheirShape)
{
    for (const VYNIdName& row : kVYNIdNames) {
        SCOPED_TRACE(row.name);
        switch (row.kind) {
        case VYNIdKind::Tool:
            EXPECT_TRUE(HasIdShape(row.value));
            EXPECT_EQ(row.value & 0x3FFFFu, 0u);
            break;
        case VYNIdKind::Class:
        case VYNIdKind::Trait:
            EXPECT_TRUE(HasIdShape(row.value));
            EXPECT_EQ(row.value & 0x1FFu, 0u);
            EXPECT_NE((row.value >> 9) & 0xFFu, 0u);
            EXPECT_EQ((row.value & 0x20000u) != 0, row.kind == VYNIdKind::Class);
            break;
        default:
            break;
        }
    }
}

TEST(Ids, AMemberIsItsTraitPlusItsNumber)
{
    // The number's range says the kind: properties, then notices, then commands.
    EXPECT_EQ(kTKPropName, kTKIfaceObject);
    EXPECT_EQ(TKNoticeRenamed, kTKIfaceObject + 0x80);
    EXPECT_EQ(kTKCmdSelectDrop, kTKIfaceView + 0x102);
    for (const VYNIdName& row : kVYNIdNames)
        if (row.kind == VYNIdKind::Member) {
            SCOPED_TRACE(row.name);
            EXPECT_TRUE(HasIdShape(row.value));
            EXPECT_NE(VYNIdRow(VYNIdKind::Trait, row.value & ~0x1FFu), nullptr);
        }
}

TEST(Ids, NamesAreFoundByKindAndValue)
{
    EXPECT_STREQ(VYNIdNameOf(VYNIdKind::Trait, 0x01004E00), "kTKIfaceView");
    EXPECT_STREQ(VYNIdNameOf(VYNIdKind::Member, 0x01000200), "kTKPropName");
    EXPECT_STREQ(VYNIdRow(VYNIdKind::Trait, kTKIfaceObject)->folder, "framework/kernel");
    EXPECT_STREQ(VYNIdNameOf(VYNIdKind::Menu, 0x68003), "kSHPopupCells");
    EXPECT_EQ(VYNIdNameOf(VYNIdKind::Class, 0x01004E00), nullptr);
    EXPECT_EQ(VYNIdNameOf(VYNIdKind::Trait, 0x01FFFE00), nullptr);
}

}  // namespace
