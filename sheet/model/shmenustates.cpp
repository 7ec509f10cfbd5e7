// The worksheet's menu states kept in step with its selection through its compiled templates.
#include "framework/windows/tkwtemplate.h"
#include "sheet/model/shmenus.h"

namespace {

// The worksheet's templates (handles of the SHEET tool's template module).
constexpr uint32_t kSelectionOn = 0x60A56;
constexpr uint32_t kSelectionOff = 0x60A70;
constexpr uint32_t kClassBlock = 0x610F9;
constexpr uint32_t kClassRows = 0x6114B;
constexpr uint32_t kClassColumns = 0x61165;
constexpr uint32_t kSeveral = 0x6117F;

}  // namespace

void SHUpdateMenus(uint32_t word, bool on, const TKTemplateSet* templates, TKcMenuBar* bar)
{
    if (!on) {
        TKRunTemplate(templates, kSelectionOff, bar);
        return;
    }
    TKRunTemplate(templates, kSelectionOn, bar);
    const uint32_t c = SHSelectionClass(word);
    if (c & 0x2000000)
        TKRunTemplate(templates, kClassBlock, bar);
    else if (c & 0x8000000)
        TKRunTemplate(templates, kClassRows, bar);
    else if (c & 0x100000)
        TKRunTemplate(templates, kClassColumns, bar);
    if (c & 0x40) TKRunTemplate(templates, kSeveral, bar);
}
