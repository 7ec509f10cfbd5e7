// The range's pages in the property panel and the lists of choices its panel host part gives.
#include "sheet/range/shrangepanel.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/windows/tkwdlgiface.h"
#include "platform/gfx/wsm.h"
#include "resources/sheetstringids.h"
#include "sheet/model/shborderlayer.h"
#include "sheet/model/shsheetprops.h"
#include "sheet/range/shrange.h"
#include "sheet/range/shrangeborder.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A property whose value is one of a fixed set: its choices' texts are consecutive strings
// from the first, one per value.
struct ChoiceSet {
    uint32_t firstText;
    std::vector<uint32_t> values;
};

const ChoiceSet kLines{
    kStrPanelLines, {kSHBorderNone, kSHBorderThin, kSHBorderThin + 2, kSHBorderThin + 3, kSHBorderThin + 4}};
// Palette indexes: the automatic colour, then white, red, green, blue, yellow and grey.
const ChoiceSet kColours{kStrPanelColours, {kSHBorderDefaultColor, 0, 129, 68, 152, 50, 95}};
const ChoiceSet kAlignments{kStrPanelAlignments, {0, 1, 2, 3}};

const struct {
    uint32_t id;
    const ChoiceSet* choices;
} kChoices[] = {
    {kSHPropOutlineBorderStyle, &kLines},   {kSHPropInnerBorderStyle, &kLines},
    {kSHPropOutlineBorderColor, &kColours}, {kSHPropFillBGColor, &kColours},
    {kSHPropTextFGColor, &kColours},        {kSHPropTextHorizontalAlign, &kAlignments},
};

const ChoiceSet* ChoicesOf(uint32_t id)
{
    for (const auto& c : kChoices)
        if (c.id == id) return c.choices;
    return nullptr;
}

std::string Text(uint32_t id)
{
    uint16_t length = 0;
    const char* text = TKLoadString(id, &length);
    std::string out = text ? text : "";
    if (text) TKResourceRelease(text);
    return out;
}

// The choices into the item's list buffer, or the size it needs.
void PutChoices(TKDlgItemRequest* item, const ChoiceSet& set)
{
    std::vector<std::string> texts;
    uint32_t size = kTKDlgListHeaderBytes;
    for (size_t i = 0; i < set.values.size(); ++i) {
        texts.push_back(Text(set.firstText + uint32_t(i)));
        size += uint32_t(texts.back().size()) + 1 + 28;
    }
    if (!item->Buffer() || item->Capacity() < size) {
        item->SetNeededSize(size);
        return;
    }
    const auto count = uint32_t(texts.size());
    TKDlgListCursor cursor{nullptr, nullptr, true};
    TKDlgListBegin(&cursor, item, kTKDlgListPlain, count, count);
    const uint32_t none[4] = {};
    for (uint32_t i = 0; i < count; ++i)
        TKDlgListPutEntry(&cursor, texts[i].c_str(), set.values[i], none, 0, 0);
}

// The property's value as the entry to choose: a mixed or unreadable value chooses none.
void PutChosen(TDcRange* range, TKDlgItemRequest* item)
{
    TKValue v;
    TKValueInitRecord(&v);
    TKCaught caught;
    {
        TKQuietSection quiet;
        caught = TKCatch([&] { TKInvokeById(range, 0, item->ItemId(), &v, 0); });
    }
    item->SetInteger(caught || (v.flags & kTKValMixed) ? -1 : intptr_t(int32_t(uint32_t(v.payload))));
    TKValueClear(&v);
}

// The chosen entry's value stored in the property: one change, undone in one step.
void Store(TDcRange* range, TKDlgItemRequest* item)
{
    if (item->Integer() < 0) return;
    TKValue v;
    TKValueInitRecord(&v);
    TKValueSet(&v, uint32_t(item->Integer()), kTKValLong);
    v.flags = 0;
    TKCatch([&] { TKSetById(range, 0, item->ItemId(), &v, 0); });
    TKValueClear(&v);
}

}  // namespace

void SHRangeFillPanel(TDcRange* range, TKcDialogIface* panel)
{
    for (uint32_t page : kSHPanelPages) TKQandelAddPage(panel, range, {2, 0, page, 0, 0, 0});
}

uint32_t SHcRangePanelHost::PanelRequest(uint32_t kind, void* record)
{
    auto* item = static_cast<TKDlgItemRequest*>(record);
    if ((kind != kTKPanelHostEnable && kind != kTKPanelHostCommand) || !item ||
        item->ControlKind() != kTKCtlList)
        return 0;
    const uint32_t id = item->ItemId();
    const ChoiceSet* choices = ChoicesOf(id);
    if (!choices && id != kSHPropFormatNameSBar) return 0;
    if (kind == kTKPanelHostCommand) {
        Store(range_, item);
        return 1;
    }
    if (!item->WantsList()) {
        PutChosen(range_, item);
        return 1;
    }
    if (choices) {
        PutChoices(item, *choices);
        return 1;
    }
    // The catalogue's formats, by their numbers.
    TKValue names;
    TKValueInitRecord(&names);
    SHFormatNameChoices(&names, id);
    TKDlgFillList(item, &names);
    TKValueClear(&names);
    return 1;
}
