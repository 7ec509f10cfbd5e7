// Argument lists: up to seven argument records built in place, each a fresh record, and
// each freed (TKValueFree with 2) when the list goes, on every way out.
#pragma once

#include "framework/kernel/tkvalue.h"

#include <cstdint>

class TKcObject;

inline constexpr uint32_t kTKMaxArgs = 7;

// The element destructor of arrays of argument records: the value cleared, the record kept.
void TKArgRecordElementDtor(TKArgRecord* record);

class TKArgList {
public:
    explicit TKArgList(uint32_t count);  // count fresh records; more than 7 raises kTKErrBadArgument
    ~TKArgList();
    TKArgList(const TKArgList&) = delete;
    TKArgList& operator=(const TKArgList&) = delete;

    TKArgRecord* Records() { return records_; }
    uint32_t Count() const { return count_; }
    TKArgRecord& operator[](uint32_t i) { return records_[i]; }

    // Setters of one record, which must be fresh or cleared.
    void SetLong(uint32_t i, int32_t n) { TKValueSet(&records_[i], uint32_t(n), kTKValLong); }
    void SetBool(uint32_t i, bool on) { TKValueSet(&records_[i], on ? 1 : 0, kTKValBool); }
    void SetText(uint32_t i, const char* text) { TKValueSetString(&records_[i], text, 0); }
    void SetObject(uint32_t i, TKcObject* object)
    {
        TKValueSet(&records_[i], reinterpret_cast<uintptr_t>(object), kTKValObject);
    }
    void SetMissing(uint32_t i) { records_[i].flags |= kTKValMissing; }

private:
    TKArgRecord records_[kTKMaxArgs];
    uint32_t count_;
};
