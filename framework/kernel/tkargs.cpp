// Argument lists built in place.
#include "framework/kernel/tkargs.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"

TKArgList::TKArgList(uint32_t count) : count_(count)
{
    if (count > kTKMaxArgs) TKThrow(kTKErrBadArgument);
    for (TKArgRecord& record : records_) TKValueInitRecord(&record);
}

void TKArgRecordElementDtor(TKArgRecord* record) { TKValueFree(record, 2); }

TKArgList::~TKArgList()
{
    for (TKArgRecord& record : records_) TKArgRecordElementDtor(&record);
}
