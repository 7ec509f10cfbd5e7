// TKRunTemplate on a bar: each step sets its item's state, a step may run another template,
// ids the bar has no item for are passed over, a template that runs itself ends, and a handle
// that no set holds changes nothing.
#include "framework/windows/tkwtemplate.h"
#include "testsupport/windows/wintest.h"

#include <vector>

namespace {

// SetUp gives kA, kB and kC an item in the bar; kMissing gets none, so a step naming it shows that
// unknown ids are passed over.
constexpr uint32_t kA = 1, kB = 2, kC = 3, kMissing = 9;

// Low byte first, and bits above the sixteenth are dropped: 0x0120 becomes 20 01.
void Put16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

struct Step {
    char op;
    uint32_t id;
};

// A module of tool 1 with a template of the steps at each offset.
std::vector<uint8_t> Module(const std::vector<std::pair<uint16_t, std::vector<Step>>>& templates)
{
    std::vector<uint8_t> b = {'V', 'T', 'M', '1'};
    Put16(b, 1);
    Put16(b, uint32_t(templates.size()));
    // Holds the place of the module's whole size, which is known only after the last template and
    // then written over bytes 8 to 11.
    Put32(b, 0);
    for (const auto& t : templates) Put16(b, t.first);
    for (const auto& [offset, steps] : templates) {
        // Zero-pads up to the template's offset. Offsets must ascend and lie past the template
        // before, or resize would cut bytes already written. The template at 0x20 with four steps
        // takes 4 + 1 + 4 * 5 = 25 bytes and ends at 0x39, below 0x40.
        b.resize(offset, 0);
        // A template's handle has the tool number in its high half and the offset in its low half,
        // so offset 0x20 gives 0x10020.
        Put32(b, 0x10000u | offset);
        b.push_back(uint8_t(steps.size()));
        for (const Step& s : steps) {
            b.push_back(uint8_t(s.op));
            Put32(b, s.id);
        }
    }
    const uint32_t size = uint32_t(b.size());
    for (int i = 0; i < 4; ++i) b[8 + i] = uint8_t(size >> (8 * i));
    return b;
}

class Templates : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        bar =
            new (kTKAllocUnmanaged, kTKGeneralPool) TKcMenuBar(nullptr, 0, kTKMenuAnyTool, kTKAllocUnmanaged);
        bar->AddRef(0);
        for (uint32_t id : {kA, kB, kC}) {
            auto* item = new (kTKAllocUnmanaged, kTKGeneralPool) TKcItem(kTKAllocUnmanaged);
            item->AddRef(0);
            TKMenuSetItem(bar, item, id);
            item->Release(0);
        }
        // kB starts disabled so that the 'e' step has a state to clear.
        TKItemSetFlags(TKMenuFindItem(bar, kB), kTKItemDisabled, true, 0);
    }
    void TearDown() override
    {
        bar->Release(0);
        WindowTest::TearDown();
    }
    uint32_t Flags(uint32_t id) { return TKMenuGetItem(bar, id)->itemFlags; }
    TKcMenuBar* bar = nullptr;
};

TEST_F(Templates, EachStepSetsItsItemsStateAndARunStepRunsTheOther)
{
    const std::vector<uint8_t> bytes = Module({
        {0x20, {{'d', kA}, {'e', kB}, {'r', 0x10040}, {'d', kMissing}}},
        {0x40, {{'c', kC}, {'h', kA}}},
        {0x60, {{'u', kC}, {'s', kA}}},
    });
    TKTemplateSet set;
    TKTemplateSetLoad(&set, bytes.data(), bytes.size());
    TKRunTemplate(&set, 0x10020, bar);
    EXPECT_TRUE(Flags(kA) & kTKItemDisabled);
    EXPECT_FALSE(Flags(kB) & kTKItemDisabled);
    EXPECT_TRUE(Flags(kC) & kTKItemChecked) << "the run template's step";
    EXPECT_TRUE(Flags(kA) & kTKItemHidden);
    TKRunTemplate(&set, 0x10060, bar);
    EXPECT_FALSE(Flags(kC) & kTKItemChecked);
    EXPECT_FALSE(Flags(kA) & kTKItemHidden);
    // No template there: nothing changes.
    TKRunTemplate(&set, 0x10030, bar);
    // 0x10030 falls inside the bytes of the template at 0x20, yet no template begins there. kA is
    // still disabled from the first run, as the template at 0x60 only unhides it.
    EXPECT_TRUE(Flags(kA) & kTKItemDisabled);
}

TEST_F(Templates, ATemplateThatRunsItselfEnds)
{
    // The self-run comes before the 'c' step, so the check on kA also shows that the steps after
    // it are still carried out.
    const std::vector<uint8_t> bytes = Module({{0x20, {{'r', 0x10020}, {'c', kA}}}});
    TKTemplateSet set;
    TKTemplateSetLoad(&set, bytes.data(), bytes.size());
    TKRunTemplate(&set, 0x10020, bar);
    EXPECT_TRUE(Flags(kA) & kTKItemChecked);
}

}  // namespace
