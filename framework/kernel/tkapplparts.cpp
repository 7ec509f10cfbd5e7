// The application's parts: the registry values, the nesting counters with their notices,
// the menu provider and the application's listener id.
#include "framework/kernel/tkappl.h"

namespace {

uint32_t gListenerSequence = 0;

}  // namespace

void* TKcRegistryPart::CastTo(TKClassId id) { return app_->CastTo(id); }
TKcObject* TKcRegistryPart::GetNamedObject() { return app_->GetNamedObject(); }
uint8_t TKcRegistryPart::Read(uint16_t record, TKRegData* data, uint32_t* size)
{
    return TKRegRead(record, data, size);
}
int TKcRegistryPart::ReadIfPresent(uint16_t record, TKRegData* data, uint32_t* size)
{
    return TKRegReadIfPresent(record, data, size);
}
void TKcRegistryPart::ReadLangString(uint16_t keyIndex, TKRegData* data, uint32_t* size)
{
    TKRegReadLangString(keyIndex, data, size);
}
int TKcRegistryPart::Write(uint16_t record, const TKRegData* data, uint32_t size, bool quiet)
{
    return TKRegWrite(record, data, size, quiet);
}
int TKcRegistryPart::WriteLangString(uint16_t keyIndex, const TKRegData* data, uint32_t size, bool quiet)
{
    return TKRegWriteLangString(keyIndex, data, size, quiet);
}
int TKcRegistryPart::Query(uint16_t record, uint32_t* size, uint8_t* type)
{
    return TKRegQuery(record, size, type);
}
int TKcRegistryPart::HasLangString(uint16_t keyIndex, uint32_t* size)
{
    return TKRegHasLangString(keyIndex, size);
}
int TKcRegistryPart::CopyDefault(uint16_t record) { return TKRegCopyDefault(record); }
int TKcRegistryPart::CopyDefaultLangString(uint16_t keyIndex) { return TKRegCopyDefaultLangString(keyIndex); }
int TKcRegistryPart::Delete(uint16_t record) { return TKRegDelete(record); }
const char* TKcRegistryPart::KeyPath(uint16_t keyIndex) { return TKRegKeyPath(keyIndex); }

void* TKcApplNest::CastTo(uint32_t id) { return app->CastTo(id); }
void TKcApplNest::Add(uint32_t bits) { TKApplNestAdd(app, bits); }
void TKcApplNest::Release(uint32_t bits) { TKApplNestRelease(app, bits); }

void TKApplNestAdd(TKcAppl* app, uint32_t bits)
{
    TKNestCountersAdd(&app->nest, bits);
    app->PostNotice(kTKNoticeNestAdded, bits);
}

void TKApplNestRelease(TKcAppl* app, uint32_t bits)
{
    TKNestCountersRelease(&app->nest, bits);
    app->PostNotice(kTKNoticeNestReleased, bits);
}

void* TKcMenuProvider::CastTo(TKClassId id) { return app_->CastTo(id); }
TKcObject* TKcMenuProvider::GetNamedObject() { return app_->GetNamedObject(); }
void TKcMenuProvider::Provide() {}

uint32_t TKApplListenerId(TKcAppl* app)
{
    if (app->flags & kTKApplListenerIdPending) {
        app->flags &= ~kTKApplListenerIdPending;
        app->listenerId = ++gListenerSequence;
    }
    return app->listenerId;
}

TKcApplListener::TKcApplListener(TKcAppl* owner) : TKcListenerPart(owner, 0xFFFFFFFF, 0xFFFFFFFF), app(owner)
{
}

uint32_t TKcApplListener::SyncCustomItems() { return TKApplListenerId(app); }
