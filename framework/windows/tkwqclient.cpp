// The property panel's client of a frame: made on the frame's state, holding the application's
// panel, casting through it, following the frame's command source and the command the user
// is at, and, when its frame closes, handing the panel to another frame or ending it.
#include "framework/windows/tkwqclient.h"

#include "framework/windows/tkwapp.h"
#include "framework/windows/tkwinfo.h"

TKcQandelClientBase::TKcQandelClientBase(uint16_t mode) : TKcBasicObject(mode | kTKModeBase)
{
    classTag = "QCli";
}

TKcQandelClientBase::~TKcQandelClientBase() = default;

void* TKcQandelClientBase::CastTo(TKClassId id) { return id == 0 ? static_cast<TKcObject*>(this) : nullptr; }

TKcQandelClient::Listener::Listener(TKcQandelClient* client, TKcFrameState* record)
    : TKcBar({record, record->frame, record->frame, 0}, 0), client(client)
{
}

TKcQandelClient::Listener::~Listener()
{
    // The state lets go of its bars: the whole client goes with this part.
    if (TKcQandelClient* whole = client) {
        client = nullptr;
        whole->listener = nullptr;
        delete whole;
    }
}

void* TKcQandelClient::Listener::CastTo(TKClassId id) { return client ? client->CastTo(id) : nullptr; }

void TKcQandelClient::Listener::SourceChanged(TKcWindow*, TKcSafeObj* source)
{
    TKcInfo* info = client ? client->Panel() : nullptr;
    if (info && source && static_cast<TKcSafeObj*>(info->shownObject.object) != source)
        TKQandelSetObject(info, source);
}

void TKcQandelClient::Listener::Detach(uint32_t value)
{
    SourceClosing(1);
    TKcBar::Detach(value);
}

void TKcQandelClient::Listener::SourceClosing(uint32_t closing)
{
    if (!TKPanelManagerIfAny()) return;
    TKcInfo* info = client ? client->Panel() : nullptr;
    TKWindowApp* app = TKGetWindowApp();
    TKcFrameState* other = nullptr;
    for (TKcFrameState* s : app ? app->frameStates : std::vector<TKcFrameState*>{})
        if (s != static_cast<TKcObject*>(state.object)) {
            other = s;
            break;
        }
    if (other) {
        TKcSafeObj* object = other->source.object;
        if (info && object) {
            TKQandelShowOrHide(info, 0);
            TKQandelSetObject(info, object);
        }
    } else if (!closing) {
        if (info && TKQandelVisible(info)) TKQandelShowOrHide(info, 0);
    } else {
        TKPanelManagerEnd();
    }
}

uint32_t TKcQandelClient::Listener::IsListening()
{
    TKcInfo* info = client ? client->Panel() : nullptr;
    return info ? info->guard : 0;
}

void TKcQandelClient::Listener::FollowCommand(uint32_t id)
{
    if (TKcInfo* info = client ? client->Panel() : nullptr) TKQandelFollowCommand(info, id);
}

TKcQandelClient::TKcQandelClient(TKcFrameState* record, uint16_t mode)
    : TKcQandelClientBase(kTKModeBase),
      listener(new (kTKAllocUnmanaged, kTKGeneralPool) Listener(this, record))
{
    TKConstructed(this, mode);
    TKcPanelManager* manager = TKAppGetPanelManager();
    TKPtrAssign(&panel, manager->info);
    if (TKcSafeObj* object = record->source.object) TKQandelSetObject(manager->info, object);
}

TKcQandelClient::~TKcQandelClient()
{
    TKPtrHolderDtor(&panel, 2);
    if (Listener* part = listener) {
        listener = nullptr;
        part->client = nullptr;
        delete part;
    }
}

void* TKcQandelClient::CastTo(TKClassId id)
{
    TKcInfo* info = Panel();
    return info ? info->CastTo(id) : nullptr;
}

TKcInfo* TKcQandelClient::Panel() { return static_cast<TKcInfo*>(static_cast<TKcSafeObj*>(panel.object)); }

TKcQandelClient* TKQandelClientOf(TKcFrameState* record)
{
    if (!record) return nullptr;
    for (TKListLink* l = record->bars.First(); l != &record->bars.sentinel; l = l->next)
        if (auto* part = dynamic_cast<TKcQandelClient::Listener*>(static_cast<TKcBar*>(l->object)))
            return part->client;
    return nullptr;
}

void TKQandelClientFollow(TKcFrameState* record, uint32_t commandId)
{
    TKcQandelClient* client = TKQandelClientOf(record);
    if (client && client->listener) client->listener->FollowCommand(commandId);
}

void TKQandelAttachClient(TKcWindow*, TKcFrameState* record)
{
    if (!record) return;
    TKcQandelClient* client = TKQandelClientOf(record);
    if (client && !client->Panel()) {
        delete client;
        client = nullptr;
    }
    if (!client) {
        new (kTKAllocUnmanaged, kTKGeneralPool) TKcQandelClient(record, 0);
        return;
    }
    TKcSafeObj* object = record->source.object;
    if (object && static_cast<TKcSafeObj*>(client->Panel()->shownObject.object) != object)
        TKQandelSetObject(client->Panel(), object);
}
