// The handler routines through which the container library reaches the file stream that
// carries a container, and the library context. The library calls the handlers, so they
// let no error leave them: it goes to the context's error routine, and they answer a
// neutral value.
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkstream.h"

#include <cstring>

namespace {

StgContext* context = nullptr;
uint32_t lastError = 0;

TKcStream* Carrier(void* carrier) { return static_cast<TKcStream*>(carrier); }

// Runs a handler's work; an error is given to the context with the number.
template <typename Body>
bool Guarded(uint32_t number, Body&& body)
{
    if (!TKCatch(body)) return true;
    StgContextError(TKContainerContext(), number);
    return false;
}

uint32_t OpenStream(void*) { return 0; }  // the carrier is open already
void CloseStream(void*) {}

void SetPos(void* carrier, uint64_t position)
{
    Guarded(kStgErrGetPos, [&] { Carrier(carrier)->Seek(int64_t(position), kTKSeekStart); });
}

uint64_t GetPos(void* carrier)
{
    uint64_t position = 0;
    return Guarded(kStgErrGetPos, [&] { position = Carrier(carrier)->Tell(); }) ? position : 1;
}

uint32_t ReadStream(void* carrier, void* buffer, uint32_t count)
{
    uint32_t got = 0;
    return Guarded(kStgErrRead, [&] { Carrier(carrier)->Read(buffer, count, &got); }) ? got : 0;
}

uint32_t WriteStream(void* carrier, const void* data, uint32_t count)
{
    return Guarded(kStgErrWrite, [&] { Carrier(carrier)->Write(data, count); }) ? count : 0;
}

uint64_t SizeStream(void* carrier)
{
    uint64_t size = 0;
    return Guarded(kStgErrSize, [&] { size = Carrier(carrier)->Size(); }) ? size : 0;
}

void FlushStream(void* carrier)
{
    Guarded(kStgErrFlush, [&] { Carrier(carrier)->Commit(); });
}

void TruncateStream(void* carrier, uint64_t size)
{
    Guarded(kStgErrTruncate, [&] { Carrier(carrier)->Truncate(size); });
}

const struct {
    const char* name;
    StgHandler routine;
} kHandlers[] = {
    {"Apple:OpenStream", reinterpret_cast<StgHandler>(&OpenStream)},
    {"Apple:CloseStream", reinterpret_cast<StgHandler>(&CloseStream)},
    {"Apple:SetPosStream", reinterpret_cast<StgHandler>(&SetPos)},
    {"Apple:GetPosStream", reinterpret_cast<StgHandler>(&GetPos)},
    {"Apple:ReadStream", reinterpret_cast<StgHandler>(&ReadStream)},
    {"Apple:WriteStream", reinterpret_cast<StgHandler>(&WriteStream)},
    {"Apple:SizeStream", reinterpret_cast<StgHandler>(&SizeStream)},
    {"Apple:FlushStream", reinterpret_cast<StgHandler>(&FlushStream)},
    {"Apple:TruncateStream", reinterpret_cast<StgHandler>(&TruncateStream)},
};

// The class of each container error number; any other is 35.
constexpr struct {
    uint32_t number;
    uint32_t errorClass;
} kErrorClasses[] = {
    {4, 7},   {24, 7},  {26, 7},  {50, 7}, {51, 7}, {52, 7}, {61, 7}, {62, 7},
    {103, 7}, {115, 7}, {116, 7}, {11, 8}, {14, 8}, {63, 8}, {71, 8}, {102, 8},
};

}  // namespace

StgHandler TKContainerHandlers(const char* name)
{
    for (const auto& h : kHandlers)
        if (name && std::strcmp(h.name, name) == 0) return h.routine;
    return nullptr;
}

StgContext* TKContainerContext()
{
    if (!context && StgContextOpen(TKContainerErrorClass, nullptr, &context) != kStgOk) context = nullptr;
    return context;
}

void TKContainerContextTerm()
{
    if (!context) return;
    StgContextClose(context);  // a refusal only forgets the context
    context = nullptr;
}

void TKContainerErrorClass(StgContext*, uint32_t number, void*)
{
    lastError = 35;
    for (const auto& e : kErrorClasses)
        if (e.number == number) lastError = e.errorClass;
}

uint32_t TKContainerLastError() { return lastError; }
