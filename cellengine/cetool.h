// The CELLENGINE tool: the tool object that its exported entry makes, its class factory (the
// calculation object, engine documents, range objects and range-name indexes by class id), the
// documents it keeps, newest first, and the lookups through which other code finds them.
#pragma once

#include "cellengine/ceids.h"
#include "framework/kernel/tktool.h"

#include <cstdint>

class CLcFolder;
class FPcCalc;

class CEcTool final : public TKcTool {
public:
    CEcTool(uint32_t module, uint16_t zone);
    // Deletes the calculation object when it has no owner to do so, then the tool base.
    ~CEcTool() override;

    // kFPcCalcId, kCLcFolderId, kRGcRangeId and kCLcRangeNameIDXId; null for any other id. Any
    // class but the calculation object's first makes sure that the calculation object exists,
    // so that every document is made with one.
    TKcObject* CreateObject(TKClassId classId, TKcObject* owner, TKcObject* attachObject,
                            uint16_t mode) override;

    FPcCalc* Calc() const { return calc_; }
    // The calculation object, made through the factory (without an owner) when it is missing.
    FPcCalc* EnsureCalc();
    void CalcGone(FPcCalc* calc);  // its destructor tells the tool

    CLcFolder* firstDocument = nullptr;  // the document made last; each links to the next

private:
    FPcCalc* calc_ = nullptr;
    bool ownsCalc_ = false;  // made without an owner: the tool deletes it
};

// The tool's entry, exported by name: the new tool over its module, or null.
CEcTool* CEToolCt(uint32_t module);
// The CELLENGINE tool: the one made last and still alive, else the registry's (loaded on first
// use); null when there is none.
CEcTool* CEGetTool();
// Whether the application's registry holds the tool of a class id (asking another tool for a
// class is then safe).
bool CEToolServes(TKClassId classId);
// The open engine document of a file, newest first; or null.
CLcFolder* CEFindFolderByNumber(int16_t fileId);
// The engine document of the application's active document, or null.
CLcFolder* CEGetActiveFolder();
