// The @functions that ask the scripting side: whether a text runs as a script command, and
// whether an add-in @function of a name is known.
#include "core/atfunc/atlookup.h"
#include "core/atfunc/atsearch.h"

#include "core/formula/fmdispatch.h"
#include "core/formula/fminterp.h"
#include "core/formula/fmstack.h"

namespace {

// The text argument replaced by 1 when ask answers non-zero, else 0; without the scripting side 0.
template <typename Answer>
void AskScripts(int32_t count, Answer (*FMEvalHooks::*entry)(const char*))
{
    if (count != 1 || FMNStackDepth() < 1) {
        AtCheckArgCount(count, 0);
        return;
    }
    if (!NStackArgToString()) return;
    const FMEvalHooks* hooks = FMGetEvalHooks();
    bool yes = hooks && hooks->*entry && (hooks->*entry)(FMNStackStringAt(0)) != 0;
    FMNStackDrop();
    yes ? FMNStackPushOne() : FMNStackPushZero();
}

}  // namespace

void AtScriptCommandTest(int32_t count) { AskScripts(count, &FMEvalHooks::runScriptText); }
void AtScriptNameTest(int32_t count) { AskScripts(count, &FMEvalHooks::isAddInName); }
void AtIsAddInName(int32_t count) { AskScripts(count, &FMEvalHooks::isAddInName); }
