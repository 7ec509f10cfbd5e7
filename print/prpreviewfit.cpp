// The preview's fit choices by kind of source.
#include "print/prpreviewfit.h"

#include "framework/ids/ids.h"
#include "print/prpaginate.h"
#include "print/prsetobj.h"
#include "print/prsource.h"
#include "resources/printstringids.h"

namespace {

constexpr PRFitChoice kPagesChoices[] = {{kStrPrintFitActual, kPRFitNone},
                                         {kStrPrintFitAll, kPRFitWhole},
                                         {kStrPrintFitRows, kPRFitHeight},
                                         {kStrPrintFitColumns, kPRFitWidth},
                                         {kStrPrintFitPercent, kPRFitPercent}};
// A drawn object's codes, as the page division reads FitDrawnObjectToPage.
constexpr PRFitChoice kObjectChoices[] = {{kStrPrintFitActual, 256},
                                          {kStrPrintFitStretch, 257},
                                          {kStrPrintFitProportional, 258},
                                          {kStrPrintFitPercent, 259}};

// The kinds whose pages are cells: the sheets' and ranges' kinds up to one sheet, and several.
bool PagesOfCells(uint16_t kind)
{
    return (kind >= 256 && kind <= kPRSourceOneSheet) || kind == kPRSourceSheets;
}

}  // namespace

std::span<const PRFitChoice> PRFitChoices(uint16_t sourceKind)
{
    if (PagesOfCells(sourceKind)) return kPagesChoices;
    return kObjectChoices;
}

uint32_t PRFitProperty(uint16_t sourceKind)
{
    return PagesOfCells(sourceKind) ? kPRPropFitToPage : kPRPropFitDrawnObjectToPage;
}

uint16_t PRFitValueOf(std::span<const PRFitChoice> choices, std::span<const std::string> texts,
                      const char* text)
{
    if (text)
        for (size_t i = 1; i < choices.size() && i < texts.size(); ++i)
            if (texts[i] == text) return choices[i].value;
    return choices.front().value;
}

const PRFitChoice& PRFitChoiceFor(std::span<const PRFitChoice> choices, uint16_t value)
{
    for (const PRFitChoice& choice : choices)
        if (choice.value == value) return choice;
    return choices.front();
}
