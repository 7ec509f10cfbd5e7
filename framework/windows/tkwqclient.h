// The panel client of a frame that offers commands to the property panel: a bar of the
// frame's state that holds the application's panel, follows the frame's command source and
// the command the user is at, and hands the panel on when its frame closes.
#pragma once

#include "framework/kernel/tkobject.h"
#include "framework/kernel/tkptrcell.h"
#include "framework/windows/tkwframestate.h"

#include <cstdint>

class TKcInfo;

// The client's base: a basic object that answers only id 0.
class TKcQandelClientBase : public TKcBasicObject {
public:
    explicit TKcQandelClientBase(uint16_t mode);
    ~TKcQandelClientBase() override;  // TKQandelClientBaseDtor
    void* CastTo(TKClassId id) override;  // itself for 0, else null
};

class TKcQandelClient : public TKcQandelClientBase {
public:
    // The command listener part: a bar of the command source record (the frame's state).
    // Deleting it (the state lets go of its bars) deletes the whole client.
    class Listener final : public TKcBar {
    public:
        Listener(TKcQandelClient* client, TKcFrameState* record);
        ~Listener() override;
        void* CastTo(TKClassId id) override;  // the client's cast
        void SourceChanged(TKcWindow* frameWindow, TKcSafeObj* source) override;
        void Detach(uint32_t value) override;  // the source closes: SourceClosing (1)
        virtual void SourceClosing(uint32_t closing);  // TKQandelClient::SourceClosing
        virtual uint32_t IsListening();  // the panel's listening flag, 0 without a panel
        virtual void FollowCommand(uint32_t id);  // TKQandelFollowCommand; nothing without a panel
        TKcQandelClient* client;
    };

    // TKQandelClientCtor: the listener part on the record, the panel of the application's
    // panel manager (made on first use) in the panel cell, and the record's object shown.
    TKcQandelClient(TKcFrameState* record, uint16_t mode);
    ~TKcQandelClient() override;  // TKQandelClientDtor: the panel cell, the listener part
    void* CastTo(TKClassId id) override;  // TKQandelClient::CastTo: the panel's; 0 without one
    TKcInfo* Panel();

    Listener* listener;
    TKPtrCell panel{};  // watched: the application's panel
};

// The client of a frame's state (its command source record), or null.
TKcQandelClient* TKQandelClientOf(TKcFrameState* record);
// The command the user is at (a menu item's): the record's client follows it in the panel;
// nothing without a record or a client.
void TKQandelClientFollow(TKcFrameState* record, uint32_t commandId);
// Gives the window's record a client, or a new one when its client lost its panel; a client
// that stays shows the record's object in the panel.
void TKQandelAttachClient(TKcWindow* window, TKcFrameState* record);
