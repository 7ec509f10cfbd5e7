// The preview's fit choice: how the pages are scaled, chosen by its text. A worksheet's, a
// range's or a query's pages choose FitToPage (actual size, all, rows or columns on one page,
// or the percentage); any other source's choose FitDrawnObjectToPage (actual size, stretched,
// kept in proportion, or the percentage).
#pragma once

#include <cstdint>
#include <span>
#include <string>

// One choice: its text's string id and the property value it stands for.
struct PRFitChoice {
    uint32_t text;
    uint16_t value;
};

// The choices for a kind of source (PrintUIContext), the default first.
std::span<const PRFitChoice> PRFitChoices(uint16_t sourceKind);
// The settings property the choice sets for that kind of source.
uint32_t PRFitProperty(uint16_t sourceKind);
// The value of the choice whose text (texts[i] for choices[i]) equals text exactly, the
// non-default choices compared first; the default's value when none does.
uint16_t PRFitValueOf(std::span<const PRFitChoice> choices, std::span<const std::string> texts,
                      const char* text);
// The choice a property value shows: its own, else the default.
const PRFitChoice& PRFitChoiceFor(std::span<const PRFitChoice> choices, uint16_t value);
