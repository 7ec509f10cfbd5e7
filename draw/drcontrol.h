// The control level of hosting frames (DRcControlObject): a caption text, the frame's label,
// copied into every member window with its named style, read and set as a property through
// the caption part (interface kSCTraitDrawnText), and a link part whose listeners hear that
// the caption changed. Text-bearing controls and buttons build on it.
#pragma once

#include "draw/drhosting.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>

class DRcControlObject;

// Property modes of the caption part.
enum : uint32_t { kDRPropertyGet = 16, kDRPropertySet = 32 };

// The caption part: the caption text as a property.
class DRcCaptionPart {
public:
    explicit DRcCaptionPart(DRcControlObject* control) : control(control) {}
    virtual ~DRcCaptionPart() = default;
    DRcCaptionPart(const DRcCaptionPart&) = delete;
    DRcCaptionPart& operator=(const DRcCaptionPart&) = delete;

    // DRControlCaptionProperty: get (16) gives the caption as a text value, read-only while the
    // control is protected; set (32) takes the value's text as the caption and tells the
    // listeners; other modes do nothing.
    virtual void CaptionProperty(uint32_t request, TKValue* value, uint32_t mode);

    DRcControlObject* control;
};

class DRcControlObject : public DRcHostingFrame, public TKcLinkIface {
public:
    DRcControlObject(TKClassId kind, const DRRect& inner, uint16_t mode);

    // The caption part (kSCTraitDrawnText), the link part (kTKTraitLinkIface); else the frame's.
    void* CastTo(TKClassId id) override;
    TKcObject* GetNamedObject() override { return this; }

    // The caption and the style shown by member window i: here the label and the text style.
    virtual const char* CaptionFor(uint32_t index);
    virtual uint16_t StyleFor(uint32_t index);
    // DRControlApplyCaption: each member window shows the caption (an edit window through its
    // text setter while kDRFlagEditsText is set).
    void ApplyCaption();
    // DRControlApplyStyle: each member window takes the style; an edit window also the
    // object's style, and measures its text again.
    void ApplyStyle();
    // DRControlScheduleRefresh: undoing what follows shows the caption and the style again.
    void ScheduleRefresh();

    DRcCaptionPart captionPart{this};
};
