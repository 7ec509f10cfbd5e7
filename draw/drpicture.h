// Pictures (DRcPicture, kind 0x2913001B): a picture file, opened through the graphics library,
// shown in a frame's inner rectangle. It keeps the file's name and its picture type (25 to 30:
// the library's picture kinds 0 to 5); its record carries the picture's saved form, so a
// drawing shows it without the file. In run mode it acts as a button: a click inside follows
// its hyperlink, hovering shows the link and the pointing cursor. It is never drawn rotated or
// scaled by its transform: its rectangle moves instead.
#pragma once

#include "draw/drframed.h"
#include "draw/drhyperlink.h"
#include "framework/kernel/tkvalue.h"
#include "platform/gfx/gfxtypes.h"

#include <cstdint>

class DRcDrawView;

inline constexpr int16_t kDRPictureFirstType = 25;
inline constexpr int16_t kDRPictureLastType = 30;

// The picture's own operations (interface 0x0100CA00), in the order of its members.
class DRPictureIface {
public:
    // RestoreToOriginalSize: only when editable, the far corner where the picture's own size
    // (0.01 mm, in twips truncated) puts it from the origin.
    virtual void RestoreToOriginalSize() = 0;
    // RefreshFromFile: only when editable, loads the file again; a null name keeps the current
    // one, a type below 0 the current type.
    virtual void RefreshFromFile(const char* name, int32_t type) = 0;
    virtual void PictureType(TKValue* value) = 0;  // a get: the type (type 2)
    // A get: the file name, an empty value without one.
    virtual void PictureFilename(TKValue* value) = 0;

protected:
    ~DRPictureIface() = default;
};

// The picture of a file of a type 25 to 30, its caller's to destroy; 0 when it does not open.
WGLHMETAFILE DROpenPictureFile(const char* name, int16_t type);

class DRcPicture final : public DRcFramedObject, public DRPictureIface {
public:
    // DRPictureCtor: no bounds, its own style left to the model's control style, inside hits;
    // then the file is loaded (DRPictureLoad).
    DRcPicture(const char* fileName, int16_t type, uint16_t mode);
    ~DRcPicture() override;  // the name and the picture go

    // The root's answers, 0x0100CA00 the picture interface, then the hyperlink part's.
    void* CastTo(TKClassId id) override;
    // Its own copy of the name, the picture, the label and the link's destination.
    DRcDrawObject* Clone() const override;
    // A plain frame over its transformed bounds, marked as a tracking copy.
    DRcDrawObject* MakeGhost() override;
    uint16_t GetDefaultStyleId() const override;  // the model's control style
    // Hit anywhere inside its transformed inner rectangle, else as any frame on its band.
    DRcDrawObject* HitTest(WGLPOINT point, uint16_t* distance, WGLHCTX hitContext, WGLHCTX view) override;
    // The frame level, the file name, the type, the saved picture as a block, then record 917.
    void SaveFields(DRStream* stream) override;
    void LoadFields(DRStream* stream, DRcDrawMViewDSet* model) override;

    // DRPictureLoad: nothing for a null name. A type outside 25 to 30 opens nothing; a file
    // that cannot be opened is reported (0x8008C104) and leaves the picture empty. Then the
    // name and the type are kept and the old picture goes.
    void LoadPicture(const char* fileName, int16_t type);

    void RestoreToOriginalSize() override;
    void RefreshFromFile(const char* name, int32_t type) override;
    void PictureType(TKValue* value) override;
    void PictureFilename(TKValue* value) override;

    // Run mode (the sheet not in design mode), with the view the mouse is in (null: none drawn).
    // A press of the primary button shows the pressed highlight, of the secondary one gives the
    // view the keyboard focus.
    void RunButtonDown(DRcDrawView* view, bool right);
    // While pressed: the highlight shown inside the picture, hidden outside.
    void RunMouseMove(DRcDrawView* view, bool right, WGLPOINT point);
    // A primary release inside a pressed picture clicks it (its hyperlink is followed); the
    // highlight goes.
    void RunButtonUp(DRcDrawView* view, bool right, WGLPOINT point);
    // Over the picture: with a link, its destination as the DRAW tool's hint over it and, with no
    // button or modifier down (key bits 0 and 2), the pointing cursor with the hot bit (17) set;
    // else 0.
    uint32_t RunHover(DRcDrawView* view, WGLPOINT point, uint32_t keys);
    // DRPictureSetPressed: the inverting highlight over the inner rectangle in the view.
    void SetPressed(DRcDrawView* view, bool on);
    DRRect PictureRect() const;  // the inner rectangle, moved with the transform but never sized

    DRcHyperlinkPart link;
    char* fileName = nullptr;  // general pool; null for a pasted picture
    int16_t pictureType;
    WGLHMETAFILE picture = 0;
    int32_t pressed = 0;

protected:
    // The inner rectangle filled and edged as the render bits say, the picture played into it,
    // then the band; drawn without the transform's matrix.
    void Paint(WGLHCTX ctx) override;

private:
    void SetName(const char* name);  // the old name through the undo log
};
