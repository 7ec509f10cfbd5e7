/*
 * Describes a compiled module from its tables: the signatures of its procedures, and whether it
 * has main code.
 */
#include "script/engine/lang/semodule_internal.h"

std::vector<SEProcedureInfo> SEProcedures(const SEModule& module)
{
    std::vector<SEProcedureInfo> out;
    // Adding 1 to i, not taking it from size(), keeps an empty module from wrapping round to a
    // huge bound.
    for (size_t i = 0; i + 1 < module.procedures.size(); ++i) {  // the last is the main code
        const SEProcedure& p = module.procedures[i];
        SEProcedureInfo info;
        info.name = p.name;
        info.isFunction = p.isFunction;
        info.result = p.isFunction ? p.result : SEType::Empty;
        info.line = p.line;
        for (const SEParameter& q : p.parameters)
            info.parameters.push_back({q.name, q.type, q.byRef, q.optional});
        out.push_back(std::move(info));
    }
    return out;
}

bool SEHasMainCode(const SEModule& module) { return module.hasMainCode; }
