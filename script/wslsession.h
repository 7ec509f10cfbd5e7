// A script session (SEcSession, made by the WSL tool's factory): a data set that owns one
// script document, a script module of a document of its own, into which it imports script
// files and from which it runs them as named scripts.
#pragma once

#include "framework/kernel/tkdset.h"
#include "framework/kernel/tklink.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/kernel/tkvalue.h"

#include <cstdint>
#include <string>

class IDEcMViewDSet;
class VHandle;
class WSLcTool;

inline constexpr uint32_t kWSLSessionOleTag = 0x29130071;
inline constexpr uint16_t kWSLModeFromPath = 1;  // the script is named after its file
inline constexpr size_t kWSLScriptNameBytes = 383;

class SEcSession;

// The session's operations (trait kWSLTraitSession). Each first reports kSCErrSessionClosed
// while the session is not open.
class SEcSessionIface {
public:
    explicit SEcSessionIface(SEcSession* session) : session(session) {}
    SEcSessionIface(const SEcSessionIface&) = delete;
    SEcSessionIface& operator=(const SEcSessionIface&) = delete;
    virtual ~SEcSessionIface() = default;

    // The file of the first argument imported as a new named script of the document and run:
    // named after the file when the mode record's word is kWSLModeFromPath, else by the second
    // argument. Nothing while the scripting-interface tool has reported a script's error. The
    // first call makes the document (kSCErrNoScriptToRun when it cannot) and shows the editor
    // on it. A file that the runtime refuses (unread, or not parsed) is reported and not run.
    virtual void ExecuteScriptFile(const TKValue* mode, const TKValue* args);
    virtual void DeleteNamedScript(const char* name);  // kSCErrNoScriptToDelete when none
    // The procedure text of the arguments (the script's main code when empty) of the named
    // script; kSCErrNoScriptToRun when none.
    virtual void RunNamedScript(const TKValue* args, const char* name);
    // The tool mark moves to the named script, which is answered; an empty or omitted name
    // answers the script that had the mark (or null). kSCErrNoScriptToMark when none.
    virtual VHandle* MarkNamedScript(const TKValue* name);

    SEcSession* session;
};

class SEcSession final : public TKcDSet {
public:
    SEcSession(TKcNRoot* owner, uintptr_t context, uint16_t zone);
    ~SEcSession() override;  // its document goes with it

    void* CastTo(TKClassId id) override;  // the data set's ids, then the session interface
    TKClassId GetClassId() override;
    uint32_t GetOleClassTag() override { return kWSLSessionOleTag; }
    void SetName(const char* text) override;  // an owned copy
    void GetName(char* buffer, size_t size) override;  // at most size - 1 bytes and a 0
    bool HasName() override { return !name.empty(); }

    class Listener final : public TKcListenIface {
    public:
        explicit Listener(SEcSession* session) : session(session) {}
        TKcObject* GetNamedObject() override { return session; }
        SEcSession* session;
    };

    Listener listener{this};
    SEcSessionIface iface{this};
    uint32_t open = 0;
    uint32_t fresh = 1;  // until the session has made its document
    IDEcMViewDSet* document = nullptr;
    // The document that holds the script document, watched: it goes with the session unless the
    // application closed it first.
    TKPtrCell container;
    std::string name;
    WSLcTool* tool = nullptr;  // the tool that keeps it as its own session, while both live
};

// The script name of a file: what follows the last backslash (and a colon just after it),
// at most kWSLScriptNameBytes bytes of it, cut at its first '.'.
std::string WSLScriptName(const char* path);
