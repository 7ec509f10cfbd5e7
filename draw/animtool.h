// The ANIM tool: how an outside client that plays animated demonstrations finds elements of the
// user interface on the screen. Its data set (ANcDSet, class 0x014A0200) chooses a target window
// by the name of the data object it shows, asks that window where a named element lies, and
// answers with one location object (ANcMouseLoc) whose properties give the element's rectangle
// in screen coordinates and the answering window's system handle.
#pragma once

#include "framework/kernel/tkdispatch.h"
#include "framework/kernel/tkdset.h"
#include "framework/kernel/tktool.h"
#include "framework/kernel/tkvalue.h"
#include "platform/win32/w32types.h"

#include <cstdint>

class TKcWindow;

// What the location object's properties (trait 0x01005200) read, in get mode only.
class ANcMouseLoc : public TKcNRoot {
public:
    ANcMouseLoc(TKcNRoot* owner, uint16_t mode);
    void* CastTo(TKClassId id) override;  // the property part for its trait, then the named root's
    TKClassId GetClassId() override { return 0; }
    uint32_t GetOleClassTag() override { return 0x29130028; }

    // Ids 0x01005200 to 0x01005204: left, top, right, bottom and the handle as integers; other
    // ids and modes leave the value as it is.
    class Properties final : public TKcMemberIface {
    public:
        explicit Properties(ANcMouseLoc* location) : location_(location) {}
        void Invoke(TKMemberCall& call) override;

    private:
        ANcMouseLoc* location_;
    };

    int32_t left = 0, top = 0, right = 0, bottom = 0;  // screen coordinates
    uint32_t handle = 0;  // the answering window's system handle
    Properties properties{this};
};

// What the where-query (kind 0x8000) of a location carries in its data word, besides the code
// in its request word: the element's name and the client's three values. A window that answers
// puts the element's rectangle (x, y, width, height) into the event, and itself into the data
// word when it answers for a window other than the target.
struct ANElementQuery {
    char name[128];
    int32_t values[3];
};

// How the target is chosen from the window found by name.
enum : int32_t {
    kANTargetGrandparent = 1,  // the found window takes the focus, its grandparent is the target
    kANTargetParent = 2,  // the same, its parent
    kANTargetFound = 3,  // the found window, refreshed
    kANTargetPanel = -3,  // the application's property panel
};

// The data set's interface (trait 0x01003000).
class ANAnimIface {
public:
    // ANSetTarget: from the active child of the handle's top-level window, depth first through
    // the child windows, the first whose data object is named so; null without one.
    virtual TKcWindow* SetTarget(HWND window, int32_t kind, const char* name) = 0;
    // ANGetLocation (code, element name, three values, result): the target's answer to the
    // where-query in the location object (all 0 without an answer or a target), which the
    // sixth value receives as an object.
    virtual void GetLocation(TKValue args[6]) = 0;
    // ANGetValue: an outside client's word read through a pointer it holds; the tool hands out
    // no such pointers, so the answer is 0.
    virtual uint32_t GetValue(uintptr_t pointer) = 0;
    // ANDelay: waits the milliseconds by the tick count (across its wrap); the last count read.
    virtual uint32_t Delay(uint16_t milliseconds) = 0;

protected:
    ~ANAnimIface() = default;
};

class ANcDSet : public TKcListDSet {
public:
    ANcDSet(TKcTool* tool, TKcNRoot* owner, uint16_t mode);
    ~ANcDSet() override;  // the location object, then the members

    void* CastTo(TKClassId id) override;  // the interface part for 0x01003000, then the data set's
    TKClassId GetClassId() override;  // 0x014A0200
    uint32_t GetOleClassTag() override { return 0x29130007; }

    class Part final : public ANAnimIface {
    public:
        explicit Part(ANcDSet* set) : set_(set) {}
        TKcWindow* SetTarget(HWND window, int32_t kind, const char* name) override;
        void GetLocation(TKValue args[6]) override;
        uint32_t GetValue(uintptr_t pointer) override;
        uint32_t Delay(uint16_t milliseconds) override;

    private:
        ANcDSet* set_;
    };

    Part anim{this};
    TKcWindow* target = nullptr;
    ANcMouseLoc* location = nullptr;  // made on first use, the same for every query
};

// ANIMToolCt (exported by name, ordinal 38): the tool, whose factory makes a data set for any
// class id.
TKcTool* ANIMToolCt(uint32_t module);
