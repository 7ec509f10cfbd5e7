// What the script engine lends the system-services library: its adapter service 'ADPT'
// (event connections between the engine and the product's objects) and its engine mark.
// A library without an engine has neither: 'ADPT' is then null and there is no mark.
#pragma once

#include "platform/services/svcservice.h"

#include <cstdint>

inline constexpr uint32_t kSvcTagAdapter = SvcTag("ADPT");
static_assert(kSvcTagAdapter == 0x54504441);

// One adapter of a script instance.
class SvcAdapter {
public:
    virtual void DropRegistration(void* registration, uint32_t zero) = 0;
    virtual void Start(const void* typeLibrary, const uint32_t identity[4], uint32_t a, uint32_t b,
                       uint32_t c) = 0;

protected:
    ~SvcAdapter() = default;
};

// The 'ADPT' service.
class SvcAdapterService : public SvcService {
public:
    uint32_t Tag() const final { return kSvcTagAdapter; }
    // 0 with *out set, or the engine's error number (the caller then destroys *out).
    virtual uint32_t CreateAdapter(SvcAdapter** out, void* instance) = 0;
    virtual void DestroyAdapter(SvcAdapter* adapter) = 0;

    uint32_t uses = 0;  // lookups not yet released, counted by the library

protected:
    ~SvcAdapterService() = default;
};

// The engine's mark object (entry 200); its fourth operation is the mark.
class SvcEngineMark {
public:
    virtual void Reserved0() {}
    virtual void Reserved1() {}
    virtual void Reserved2() {}
    virtual uint32_t Mark() = 0;
    virtual void Released() = 0;  // entry 201 passes it on

protected:
    ~SvcEngineMark() = default;
};

struct SvcScriptEngineParts {
    SvcAdapterService* adapter;  // null: no adapter
    SvcEngineMark* mark;  // null: no mark
};
// Set by the engine component when it is registered; null: no engine. The record stays the caller's.
void SvcSetScriptEngineParts(const SvcScriptEngineParts* parts);

SvcAdapterService* SvcAdapterServiceLookup();  // SvcGetService's answer for 'ADPT', counted
// Entry 18: gives back a service that SvcGetService handed out ('ADPT' is counted).
void SvcReleaseService(uint32_t tag);
// Entry 200: the engine's mark object, or null.
SvcEngineMark* SvcScriptEngineMark();
// Entry 201: called once the holder of a non-zero mark ends.
void SvcScriptEngineMarkEnd();
