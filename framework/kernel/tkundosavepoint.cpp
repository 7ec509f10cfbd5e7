// Savepoints: the roll-back points that error frames keep for the tasks they run.
#include "framework/kernel/tkundo_internal.h"

#include "framework/kernel/tkframe.h"

namespace {

void RollbackCleanup(void* argument) { TKUndoRollback(argument); }

// True while nothing was appended after the newest savepoint. The tag and id are compared too,
// because the remembered place may hold another record by now.
bool IsLastSavepoint(const TKUndoLog& log)
{
    if (!log.lastSavepoint || log.afterSavepoint != TKUndoEnd()) return false;
    auto* r = reinterpret_cast<const TKUndoRecord*>(log.lastSavepoint);
    return TKUndoTagType(r->tag) == kTKUndoSavepoint && r->word == log.savepointCounter;
}

}  // namespace

void TKUndoForgetSavepoint(const char* position)
{
    TKUndoLog& log = TKUndoState();
    if (log.lastSavepoint == position) log.lastSavepoint = log.afterSavepoint = nullptr;
}

void TKUndoSavepoint()
{
    TKUndoLog& log = TKUndoState();
    if (log.suspended || !log.savepointsEnabled) return;
    uintptr_t argument;
    // A savepoint asked for while one is being appended adds no second record; the current end of
    // the log serves as the roll-back point.
    if (log.inSavepoint) {
        argument = reinterpret_cast<uintptr_t>(TKUndoEnd());
    } else if (IsLastSavepoint(log)) {
        // With no change since the last savepoint, the new clean-up shares its id and the log does
        // not grow.
        argument = log.savepointCounter;
    } else {
        log.inSavepoint = true;
        struct Guard {
            bool& flag;
            ~Guard() { flag = false; }
        } guard{log.inSavepoint};
        {
            TKUndoRecord* r = TKUndoAppend(kTKUndoSavepoint, sizeof(TKUndoRecord));
            // Steps of two leave the lowest bit alone, by which TKUndoRollback tells ids from
            // record addresses.
            log.savepointCounter += 2;
            r->word = log.savepointCounter;
            log.lastSavepoint = reinterpret_cast<char*>(r);
            log.afterSavepoint = TKUndoEnd();
        }
        argument = log.savepointCounter;
    }
    TKRegisterCleanup(reinterpret_cast<void*>(argument), RollbackCleanup, 2);
}
