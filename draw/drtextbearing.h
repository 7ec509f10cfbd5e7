// The text-bearing level of controls (DRcTextBearing): a named text style of the object's own,
// made from the drawing's text style on first use, through which the text-style elements of
// the object (font, alignment, colour, wrapping, size) are read and set; its member windows
// show the caption in it. Text objects and buttons build on it.
#pragma once

#include "draw/drcontrol.h"

#include <cstdint>

// Font, alignment, colour, wrapping and size: the elements a text style holds (0 to 15, 35, 62
// to 72, 74, 76, 77).
bool DRIsTextStyleElement(uint16_t element);

class DRcTextBearing : public DRcControlObject {
public:
    DRcTextBearing(TKClassId kind, const DRRect& inner, uint16_t style, uint16_t textStyle, uint16_t mode);

    // Whether a style element is the object's: text elements always, the others of its style.
    virtual bool HasStyleProperty(uint16_t element);
    // A text element from the text style, any other from the object's style.
    intptr_t GetStyleValue(uint16_t element);
    // Only with a model and while editable: a text element set on the text style (alignment 4
    // stored as 1), the windows restyled, undoably; any other on the object's style. Answers
    // the old value.
    intptr_t SetStyleValue(uint16_t element, intptr_t value);
    // The stored text style; the drawing's text style is taken and kept while it has none.
    uint16_t BearingStyle();
    // Only while editable: the new id subscribed, the windows restyled, undoably.
    void SetBearingStyle(uint16_t id);
    uint16_t StyleFor(uint32_t) override { return BearingStyle(); }

    void SaveFields(DRStream* stream) override;  // the frame level, then the text style
    void LoadFields(DRStream* stream, DRcDrawMViewDSet* model) override;

    uint16_t bearingStyle = kDRStyleDefault;

protected:
    void InvalidateShown();  // repaints its views while it is drawn
};
