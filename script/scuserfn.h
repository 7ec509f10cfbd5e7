// The user functions of scripts: a name written in a formula or a command, alone or with its
// module between the qualifier marks in front of it, resolved to a procedure of a document's
// scripts (a loaded add-in or any open document) whose signature can be served, kept in a cache
// per kind of use; formula arguments taken from the evaluator stack into script values, the
// procedure called through the runtime, and its result pushed back as one entry.
#pragma once

#include "script/seengine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TKValue;
class IDEcMViewDSet;
class WKVIcTool;

// Kinds of use.
inline constexpr uint32_t kSCUseSub = 0;
inline constexpr uint32_t kSCUseFormula = 1;
// Why a procedure cannot be served: no script or no procedure of a usable signature; the
// runtime refused the add-in call.
inline constexpr uint16_t kSCNoUsableProcedure = 1037;
inline constexpr uint16_t kSCAddinRefused = 1024;
inline constexpr uint32_t kSCUserTextMax = 512;  // the longest text result a formula takes

// Where the parts of a name lie in its text (byte offsets); the module, when there is one, is
// what lies between the marks.
struct SCNameParts {
    uint32_t moduleStart = 0;
    uint32_t moduleEnd = 0;  // just after the closing mark; 0 without a module
    uint32_t nameStart = 0;
    uint32_t nameLength = 0;
};
// SplitFunctionName: 0, or the search's status when a qualifier is opened and not closed.
uint16_t SCSplitFunctionName(const char* text, uint32_t kind, SCNameParts* parts);

// A resolved procedure.
struct SCUserEntry {
    bool valid = true;  // cleared when a call fails
    bool failed = false;  // a call failed or raised the add-in call word
    std::string name;  // as written
    std::string module;  // the qualifier without its marks, or empty
    IDEcMViewDSet* document = nullptr;  // the scripts of the document that holds it
    uint32_t moduleHandle = 0;  // the serial of that module's handle
    SESignature signature;
    uint32_t Parameters() const { return signature.count ? signature.count - 1 : 0; }
};
using SCUserEntryRef = std::shared_ptr<SCUserEntry>;

// The registry of the scripting-interface tool: the entries resolved for formulas and for
// subs, each list in ascending order of name.
class SCcUserFunctions {
public:
    explicit SCcUserFunctions(WKVIcTool* owner) : owner(owner) {}

    // ResolveUserFunction: the entry (and its name's end offset in the text) or null.
    SCUserEntryRef Resolve(const char* text, uint32_t kind, uint32_t* nameEnd);
    // CheckProcedure: 0 when the document's scripts have a procedure of that name with a
    // signature of the kind, its module handle's serial and signature written; else
    // kSCNoUsableProcedure, kSCAddinRefused or the runtime's status.
    uint16_t CheckProcedure(const std::string& name, IDEcMViewDSet* document, uint32_t kind,
                            uint32_t* moduleHandle, SESignature* signature);
    // CallUserFunction: the call text (length bytes) resolved for formulas, and count arguments
    // taken from the evaluator stack; 1 when exactly one result (the value, ERR or NA) was
    // pushed in their place, 0 when the name did not resolve, the procedure takes another
    // number of arguments, or the stack holds fewer.
    uint32_t CallUserFunction(const char* text, uint32_t length, uint32_t count);
    // CallProcedure: the argument records (the parameters, then the result) converted into
    // script values and the procedure called. Formulas: the result pushed (ERR for a failed
    // call, which disables the entry); a conversion's error answers 0. Subs: a conversion's
    // error is raised again. 1 otherwise.
    uint32_t CallProcedure(std::vector<TKValue>& records, uint32_t kind, const SCUserEntryRef& entry);
    // CallSub: a sub with parameters through CallProcedure; one without is run by the tool.
    uint32_t CallSub(std::vector<TKValue>& records, const SCUserEntryRef& entry);
    // ForgetDocument: every entry of the document's scripts, and every invalid one, leaves both
    // lists; when any left, the formulas that use user functions are recalculated.
    void ForgetDocument(const IDEcMViewDSet* document);

    const std::vector<SCUserEntryRef>& List(uint32_t kind) const { return kind ? functions : subs; }

private:
    IDEcMViewDSet* DocumentNamed(const std::string& module) const;
    SCUserEntryRef Search(const std::string& name, IDEcMViewDSet* document, uint32_t kind);

    WKVIcTool* owner;
    std::vector<SCUserEntryRef> functions;
    std::vector<SCUserEntryRef> subs;
};

// The tool's registry, made on first use.
SCcUserFunctions* SCUserFunctions(WKVIcTool* tool);
// A document's scripts changed or go: the tool's registry, when it has one, forgets them.
void SCForgetUserFunctions(WKVIcTool* tool, const IDEcMViewDSet* document);
// The formula engine's way to the user functions (the cell engine's script services), lent at
// the scripts' start-up and taken back at their end.
void SCLendUserFunctions(bool on);
