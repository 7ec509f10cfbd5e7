// The machine: one loop over the byte code with its own frames, so a script's calls never
// nest on the native stack; only a host that calls back into the machine nests a run.
#include <algorithm>
#include <cmath>
#include <new>

#include "script/engine/lang/sebuiltins_internal.h"
#include "script/engine/lang/seerrors.h"
#include "script/engine/lang/semodule_internal.h"

namespace {

constexpr size_t kMaxFrames = 2000;  // script calls deep; error 28 beyond
constexpr int kMaxRuns = 16;  // runs nested through host calls back into the machine
constexpr size_t kMaxItems = 1u << 24;  // items of one array

struct StackItem {
    SEValue value;
    SEValue* ref = nullptr;  // a variable passed by reference
};

struct Walk {
    int32_t slot;
    uint32_t state;
};

struct CallFrame {
    uint32_t procedure = 0;
    uint32_t pc = 0;
    uint32_t stop = UINT32_MAX;  // the module's set-up ends here
    size_t stackBase = 0;
    std::vector<SEValue> locals;
    std::vector<SEValue*> slots;  // a local or, for a by-reference parameter, the caller's variable
    std::vector<Walk> walks;
    uint8_t onError = 0;  // 0 off, 1 resume next, 2 go to handler
    uint32_t handler = 0;
    bool inHandler = false;
    uint32_t errorPc = 0;
};

}  // namespace

struct SEMachine::State {
    std::shared_ptr<const SEModule> module;
    SEHost* host = nullptr;
    std::vector<SEValue> moduleVars;
    std::vector<CallFrame> frames;
    std::vector<StackItem> stack;
    std::vector<bool> notGlobal;  // by name: the host said it is none of its globals
    bool initialised = false;
    int runs = 0;
    uint32_t errNumber = 0;
    std::u16string errDescription, errSource;
    uint32_t random = 0x50000;
    float lastRandom = 0;
    // the first place of the error being unwound
    std::u16string errorProcedure;
    uint32_t errorLine = 0;

    // A number is pushed field by field: no text or array to copy.
    void PushCopy(const SEValue& v)
    {
        if (v.type >= SEType::Integer && v.type <= SEType::Date) {
            StackItem& item = stack.emplace_back();
            item.value.type = v.type;
            item.value.integer = v.integer;
            item.value.real = v.real;
        } else {
            stack.push_back({v});
        }
    }
    uint32_t Execute(size_t base, SEValue* result, SERunError* error);
    uint32_t Enter(uint32_t procedure, size_t argc);
    uint32_t Convert(SEValue&& v, SEType type, SEValue* to)
    {
        if (type == kSEVariant || v.type == type) {
            *to = std::move(v);
            to->missing = false;
            return 0;
        }
        return SEConvert(v, type, to, host);
    }
    void Leave();
    uint32_t Run(uint32_t procedure, uint32_t pc, uint32_t stop, std::vector<SEValue>* arguments,
                 SEValue* result, SERunError* error);
    uint32_t Init(SERunError* error);
};

namespace {

SEValue Take(StackItem& item) { return item.ref ? *item.ref : std::move(item.value); }

uint32_t NeedObject(const SEValue& v)
{
    if (v.type != SEType::Object) return kSEErrObjectRequired;
    return v.object == 0 ? static_cast<uint32_t>(kSEErrObjectNotSet) : 0u;
}

// A Variant counter counts in the widest numeric type of its start, limit and step.
SEType CounterType(const SEValue& start, const SEValue& limit, const SEValue& step)
{
    auto rank = [](SEType t) {
        switch (t) {
        case SEType::Long:
            return 2;
        case SEType::Single:
            return 3;
        case SEType::Double:
        case SEType::String:
        case SEType::Date:
            return 4;
        case SEType::Currency:
            return 5;
        default:
            return 1;
        }
    };
    static constexpr SEType kByRank[] = {SEType::Integer, SEType::Integer, SEType::Long,
                                         SEType::Single,  SEType::Double,  SEType::Currency};
    return kByRank[std::max({rank(start.type), rank(limit.type), rank(step.type)})];
}

uint32_t Within(const SEValue& counter, const SEValue& limit, const SEValue& step, bool* within)
{
    double c, l, s;
    if (uint32_t e = SEToDouble(counter, &c)) return e;
    if (uint32_t e = SEToDouble(limit, &l)) return e;
    if (uint32_t e = SEToDouble(step, &s)) return e;
    *within = s >= 0 ? c <= l : c >= l;
    return 0;
}

// The item's place in an array, or error 9.
uint32_t ItemIndex(const SEArray& array, const StackItem* indexes, uint32_t n, size_t* out)
{
    if (n != array.lower.size()) return kSEErrSubscript;
    size_t at = 0, scale = 1;
    for (uint32_t d = 0; d < n; ++d) {
        int64_t i;
        SEValue v = indexes[d].ref ? *indexes[d].ref : indexes[d].value;
        if (uint32_t e = SEToLong(v, &i)) return e;
        if (i < array.lower[d] || i > array.upper[d]) return kSEErrSubscript;
        at += static_cast<size_t>(i - array.lower[d]) * scale;
        scale *= static_cast<size_t>(array.upper[d] - array.lower[d] + 1);
    }
    if (at >= array.items.size()) return kSEErrSubscript;
    *out = at;
    return 0;
}

}  // namespace

void SEMachine::State::Leave()
{
    CallFrame& f = frames.back();
    for (auto it = f.walks.rbegin(); it != f.walks.rend(); ++it) host->WalkEnd(it->state);
    f.walks.clear();
    stack.resize(f.stackBase);
    frames.pop_back();
}

// Binds the argc items on the stack's top to a new frame of the procedure.
uint32_t SEMachine::State::Enter(uint32_t procedure, size_t argc)
{
    const SEProcedure& p = module->procedures[procedure];
    if (frames.size() >= kMaxFrames) return kSEErrOutOfStack;
    if (argc > p.parameters.size()) return kSEErrArgumentCount;
    CallFrame f;
    f.procedure = procedure;
    f.pc = p.start;
    f.errorPc = p.start;
    f.stackBase = stack.size() - argc;
    f.locals.resize(p.locals.size());
    f.slots.resize(p.locals.size());
    for (size_t i = 0; i < p.locals.size(); ++i) {
        f.locals[i] = SEDefault(p.locals[i]);
        f.slots[i] = &f.locals[i];
    }
    for (size_t i = 0; i < p.parameters.size(); ++i) {
        const SEParameter& q = p.parameters[i];
        StackItem* item = i < argc ? &stack[f.stackBase + i] : nullptr;
        if (!item || (!item->ref && item->value.missing)) {
            if (!q.optional) return kSEErrArgumentNotOptional;
            if (q.defaultConst >= 0) {
                if (uint32_t e = SEConvert(module->constants[static_cast<size_t>(q.defaultConst)],
                                           f.locals[i].type == SEType::Empty ? q.type : f.locals[i].type,
                                           &f.locals[i], host))
                    return e;
            } else if (p.locals[i] == kSEVariant) {
                f.locals[i].missing = true;
            }
            continue;
        }
        if (item->ref && q.byRef && (p.locals[i] == kSEVariant || item->ref->type == p.locals[i])) {
            f.slots[i] = item->ref;
            continue;
        }
        if (uint32_t e = Convert(Take(*item), p.locals[i], &f.locals[i])) return e;
    }
    stack.resize(f.stackBase);
    frames.push_back(std::move(f));
    return 0;
}

uint32_t SEMachine::State::Run(uint32_t procedure, uint32_t pc, uint32_t stop,
                               std::vector<SEValue>* arguments, SEValue* result, SERunError* error)
{
    if (runs >= kMaxRuns) return kSEErrOutOfStack;
    ++runs;
    size_t base = frames.size();
    size_t stackBase = stack.size();
    size_t argc = arguments ? arguments->size() : 0;
    for (size_t i = 0; i < argc; ++i) stack.push_back({SEValue{}, &(*arguments)[i]});
    uint32_t e = Enter(procedure, argc);
    if (e) {
        stack.resize(stackBase);
        if (error)
            *error =
                SERunError{e, u"", module->procedures[procedure].name, module->procedures[procedure].line};
    } else {
        frames.back().pc = pc;
        frames.back().stop = stop;
        e = Execute(base, result, error);
    }
    --runs;
    return e;
}

uint32_t SEMachine::State::Init(SERunError* error)
{
    if (initialised) return 0;
    initialised = true;
    const SEProcedure& main = module->procedures.back();
    if (module->initEnd == main.start) return 0;
    return Run(static_cast<uint32_t>(module->procedures.size() - 1), main.start, module->initEnd, nullptr,
               nullptr, error);
}

uint32_t SEMachine::State::Execute(size_t base, SEValue* result, SERunError* error)
{
    const SEModule& m = *module;
    const SEInstr* code = m.code.data();
    uint32_t fault = 0;  // the error being raised
    bool trappable = true;
    SEBuiltinContext context{host, &random, &lastRandom};
    std::vector<SEValue> args;

    auto slotOf = [&](CallFrame* f, bool isModule, uint32_t slot) -> SEValue* {
        return isModule ? &moduleVars[slot] : f->slots[slot];
    };
    // Moves the top n items into args (references undone) and drops them.
    auto takeArgs = [&](size_t n) {
        args.clear();
        size_t first = stack.size() - n;
        for (size_t i = first; i < stack.size(); ++i)
            args.push_back(stack[i].ref ? *stack[i].ref : stack[i].value);
    };
    auto writeBack = [&](size_t n) {
        size_t first = stack.size() - n;
        for (size_t i = 0; i < n; ++i)
            if (stack[first + i].ref) *stack[first + i].ref = args[i];
        stack.resize(first);
    };

    for (;;) {
        CallFrame* f = &frames.back();
        if (fault) {
            // the innermost place of the error
            if (errorProcedure.empty()) {
                errorProcedure = m.procedures[f->procedure].name;
                errorLine = code[f->errorPc].line;
            }
            if (trappable && f->onError == 2 && !f->inHandler && host->StopRequested()) {
                fault = errNumber = kSEErrUserBreak;  // going to the handler may be the way round a loop
                errDescription.clear();
                trappable = false;
                continue;
            }
            if (trappable && f->onError && !f->inHandler) {
                stack.resize(f->stackBase);
                errNumber = fault;
                if (f->onError == 2) {
                    f->inHandler = true;
                    f->pc = f->handler;
                } else {
                    const std::vector<SEStatement>& st = m.procedures[f->procedure].statements;
                    auto it =
                        std::upper_bound(st.begin(), st.end(), f->errorPc,
                                         [](uint32_t pc, const SEStatement& s) { return pc < s.start; });
                    f->pc = it != st.begin() && f->errorPc < (it - 1)->end ? (it - 1)->end : f->errorPc + 1;
                }
                fault = 0;
                errorProcedure.clear();
                continue;
            }
            if (frames.size() - 1 == base) {
                uint32_t e = fault;
                if (error) {
                    error->number = e;
                    error->text = errNumber == e ? errDescription : u"";
                    error->procedure = errorProcedure;
                    error->line = errorLine;
                }
                errorProcedure.clear();
                Leave();
                return e;
            }
            Leave();
            f = &frames.back();
            f->errorPc = f->pc - 1;  // the call
            continue;
        }
        if (f->pc == f->stop) {
            Leave();
            return 0;
        }
        const SEInstr& in = code[f->pc++];
        uint32_t e = 0;
        try {
            switch (in.op) {
            case SEOp::Const:
                stack.push_back({m.constants[static_cast<size_t>(in.a)]});
                break;
            case SEOp::LoadLocal:
                PushCopy(*f->slots[static_cast<size_t>(in.a)]);
                break;
            case SEOp::LoadModule:
                PushCopy(moduleVars[static_cast<size_t>(in.a)]);
                break;
            case SEOp::RefLocal:
                stack.push_back({SEValue{}, f->slots[static_cast<size_t>(in.a)]});
                break;
            case SEOp::RefModule:
                stack.push_back({SEValue{}, &moduleVars[static_cast<size_t>(in.a)]});
                break;
            case SEOp::StoreLocal:
            case SEOp::StoreModule: {
                SEValue* to = in.op == SEOp::StoreLocal ? f->slots[static_cast<size_t>(in.a)]
                                                        : &moduleVars[static_cast<size_t>(in.a)];
                StackItem& top = stack.back();
                SEType type = static_cast<SEType>(in.x);
                bool scalar = top.value.type >= SEType::Integer && top.value.type <= SEType::Date;
                bool plainTarget = to->type != SEType::String && to->type != SEType::Array;
                if (!top.ref && scalar && plainTarget && (top.value.type == type || type == kSEVariant)) {
                    to->type = top.value.type;
                    to->missing = false;
                    to->integer = top.value.integer;
                    to->real = top.value.real;
                } else {
                    SEValue v = Take(top);
                    if (v.type == SEType::Object && type == kSEVariant)
                        e = kSEErrArgumentCount;  // an object needs Set
                    else
                        e = Convert(std::move(v), type, to);
                }
                stack.pop_back();
                break;
            }
            case SEOp::SetLocal:
            case SEOp::SetModule: {
                SEValue v = Take(stack.back());
                stack.pop_back();
                if (v.type != SEType::Object) {
                    e = kSEErrObjectRequired;
                    break;
                }
                SEValue* to = in.op == SEOp::SetLocal ? f->slots[static_cast<size_t>(in.a)]
                                                      : &moduleVars[static_cast<size_t>(in.a)];
                *to = std::move(v);
                break;
            }
            case SEOp::LoadName: {
                SEValue v;
                size_t name = static_cast<size_t>(in.a);
                if (!notGlobal[name] && host->Global(m.names[name], &v)) {
                    stack.push_back({std::move(v)});
                } else if (in.x == 1) {
                    notGlobal[name] = true;
                    PushCopy(*f->slots[in.y]);
                } else if (in.x == 2) {
                    notGlobal[name] = true;
                    stack.push_back({SEValue{}, f->slots[in.y]});
                } else {
                    notGlobal[name] = true;
                    e = kSEErrUndefinedProcedure;
                }
                f = &frames.back();
                break;
            }
            case SEOp::Bind:
            case SEOp::HostConstant: {
                SEValue v;
                const std::u16string& name = m.names[static_cast<size_t>(in.a)];
                e = in.op == SEOp::Bind ? host->BindName(name, &v) : host->Constant(name, &v);
                if (!e) stack.push_back({std::move(v)});
                break;
            }
            case SEOp::Missing: {
                SEValue v;
                v.missing = true;
                stack.push_back({std::move(v)});
                break;
            }
            case SEOp::Pop:
                stack.pop_back();
                break;
            case SEOp::Unary: {
                SEValue v = Take(stack.back());
                e = SEApplyUnary(static_cast<SEOperator>(in.x), v, &stack.back().value);
                stack.back().ref = nullptr;
                break;
            }
            case SEOp::Binary: {
                StackItem& bi = stack.back();
                StackItem& ai = stack[stack.size() - 2];
                SEOperator op = static_cast<SEOperator>(in.x);
                SEValue& a = ai.value;
                const SEValue& b = bi.value;
                if (!ai.ref && !bi.ref && op == SEOperator::Add) {
                    if (a.type == SEType::Double && b.type == SEType::Double) {
                        a.real += b.real;
                        if (!std::isfinite(a.real)) e = kSEErrOverflow;
                        stack.pop_back();
                        break;
                    }
                    if ((a.type == SEType::Long || a.type == SEType::Integer) &&
                        (b.type == SEType::Long || b.type == SEType::Integer)) {
                        int64_t r = a.integer + b.integer;
                        SEType t =
                            a.type == SEType::Long || b.type == SEType::Long ? SEType::Long : SEType::Integer;
                        if (t == SEType::Long ? (r >= INT32_MIN && r <= INT32_MAX)
                                              : (r >= -32768 && r <= 32767)) {
                            a.type = t;
                            a.integer = r;
                            stack.pop_back();
                            break;
                        }  // a wider result takes the general way
                    }
                    if (a.type == SEType::Double && (b.type == SEType::Long || b.type == SEType::Integer)) {
                        a.real += static_cast<double>(b.integer);
                        stack.pop_back();
                        break;
                    }
                }
                SEValue x = Take(ai), y = Take(bi);
                SEValue r;
                if (op == SEOperator::Is) {
                    e = NeedObject(x) == kSEErrObjectRequired || NeedObject(y) == kSEErrObjectRequired
                            ? static_cast<uint32_t>(kSEErrObjectRequired)
                            : 0u;
                    bool same = x.object == y.object;
                    if (!e && x.object && y.object && !same) e = host->SameObject(x, y, &same);
                    r = SEMakeBoolean(same);
                } else {
                    e = SEApply(op, x, y, &r);
                }
                stack.pop_back();
                stack.back() = {std::move(r)};
                break;
            }
            case SEOp::Jump:
                if (static_cast<uint32_t>(in.a) < f->pc && host->StopRequested()) {
                    e = kSEErrUserBreak;
                    break;
                }
                f->pc = static_cast<uint32_t>(in.a);
                break;
            case SEOp::JumpFalse: {
                SEValue v = Take(stack.back());
                stack.pop_back();
                bool truth = false;
                if (v.type == SEType::Boolean)
                    truth = v.integer != 0;
                else if (v.type != SEType::Null)
                    e = SEToBoolean(v, &truth);
                if (e) break;
                if (!truth) {
                    if (static_cast<uint32_t>(in.a) < f->pc && host->StopRequested()) {
                        e = kSEErrUserBreak;
                        break;
                    }
                    f->pc = static_cast<uint32_t>(in.a);
                }
                break;
            }
            case SEOp::Call:
                if (host->StopRequested()) {
                    e = kSEErrUserBreak;
                    break;
                }
                f->errorPc = f->pc - 1;
                e = Enter(static_cast<uint32_t>(in.a), in.x);
                if (e) stack.resize(stack.size() - in.x);
                break;
            case SEOp::Builtin: {
                takeArgs(in.x);
                stack.resize(stack.size() - in.x);
                SEValue r;
                e = SERunBuiltin(static_cast<SEBuiltin>(in.a), context, args.data(), in.x, &r);
                stack.push_back({std::move(r)});
                break;
            }
            case SEOp::GetMember:
            case SEOp::CallMember: {
                takeArgs(in.x);
                SEValue object = Take(stack[stack.size() - in.x - 1]);
                if ((e = NeedObject(object))) break;
                SEValue r;
                const std::u16string& name = m.names[static_cast<size_t>(in.a)];
                e = in.op == SEOp::GetMember ? host->GetMember(object, name, args, &r)
                                             : host->CallMember(object, name, args, in.y ? nullptr : &r);
                if (args.size() != in.x) args.resize(in.x);
                writeBack(in.x);
                stack.back() = {std::move(r)};
                break;
            }
            case SEOp::SetMember: {
                SEValue value = Take(stack.back());
                stack.pop_back();
                takeArgs(in.x);
                SEValue object = Take(stack[stack.size() - in.x - 1]);
                if ((e = NeedObject(object))) break;
                if (in.y && value.type != SEType::Object) {
                    e = kSEErrObjectRequired;
                    break;
                }
                e = host->SetMember(object, m.names[static_cast<size_t>(in.a)], args, value, in.y != 0);
                if (args.size() != in.x) args.resize(in.x);
                writeBack(in.x);
                stack.pop_back();
                break;
            }
            case SEOp::Index: {
                size_t first = stack.size() - in.x;
                SEValue target = Take(stack[first - 1]);
                SEValue r;
                if (target.type == SEType::Array && target.array) {
                    size_t at;
                    e = ItemIndex(*target.array, &stack[first], in.x, &at);
                    if (!e) r = target.array->items[at];
                } else if (target.type == SEType::Object) {
                    takeArgs(in.x);
                    if (!(e = NeedObject(target))) e = host->GetMember(target, u"", args, &r);
                } else {
                    e = kSEErrTypeMismatch;
                }
                stack.resize(first);
                stack.back() = {std::move(r)};
                break;
            }
            case SEOp::StoreItem: {
                SEValue* to = slotOf(f, in.y & kSEItemModuleFlag, static_cast<uint32_t>(in.a));
                SEValue value = Take(stack.back());
                stack.pop_back();
                size_t first = stack.size() - in.x;
                if (to->type == SEType::Array && to->array) {
                    if (to->array.use_count() > 1) to->array = std::make_shared<SEArray>(*to->array);
                    size_t at;
                    e = ItemIndex(*to->array, &stack[first], in.x, &at);
                    if (!e)
                        e = Convert(std::move(value), static_cast<SEType>(in.y & 0xFF),
                                    &to->array->items[at]);
                } else if (to->type == SEType::Object) {
                    SEValue object = *to;
                    takeArgs(in.x);
                    if (!(e = NeedObject(object))) e = host->SetMember(object, u"", args, value, in.b != 0);
                } else {
                    e = kSEErrTypeMismatch;
                }
                stack.resize(first);
                break;
            }
            case SEOp::Return: {
                SEValue r = std::move(*f->slots[m.procedures[f->procedure].parameters.size()]);
                bool last = frames.size() - 1 == base;
                Leave();
                if (last) {
                    if (result) *result = std::move(r);
                    return 0;
                }
                stack.push_back({std::move(r)});
                break;
            }
            case SEOp::ForPrep:
            case SEOp::EachPrep:
            case SEOp::ForNext:
            case SEOp::EachNext: {
                SEValue* counter = slotOf(f, in.x & kSEModuleFlag, in.y);
                SEType type = static_cast<SEType>(in.x & 0x7F);
                SEValue* hidden = f->slots[static_cast<size_t>(in.b)];
                SEValue* hidden2 = f->slots[static_cast<size_t>(in.b) + 1];
                if (in.op == SEOp::ForPrep) {
                    SEValue step = Take(stack.back()), limit = Take(stack[stack.size() - 2]),
                            start = Take(stack[stack.size() - 3]);
                    stack.resize(stack.size() - 3);
                    if (type == kSEVariant) type = CounterType(start, limit, step);
                    if ((e = Convert(std::move(start), type, counter))) break;
                    if ((e = Convert(std::move(limit), type, hidden))) break;
                    if ((e = Convert(std::move(step), type, hidden2))) break;
                    bool within;
                    if ((e = Within(*counter, *hidden, *hidden2, &within))) break;
                    if (!within) f->pc = static_cast<uint32_t>(in.a);
                    break;
                }
                if (in.op == SEOp::ForNext) {
                    if (host->StopRequested()) {
                        e = kSEErrUserBreak;
                        break;
                    }
                    f = &frames.back();
                    counter = slotOf(f, in.x & kSEModuleFlag, in.y);
                    hidden = f->slots[static_cast<size_t>(in.b)];
                    hidden2 = f->slots[static_cast<size_t>(in.b) + 1];
                    SEType counting = counter->type;
                    if ((counting == SEType::Long || counting == SEType::Integer) &&
                        hidden->type == counting && hidden2->type == counting) {
                        int64_t next = counter->integer + hidden2->integer;
                        bool fits = counting == SEType::Long ? next >= INT32_MIN && next <= INT32_MAX
                                                             : next >= -32768 && next <= 32767;
                        if (!fits) {
                            e = kSEErrOverflow;
                            break;
                        }
                        counter->integer = next;
                        if (hidden2->integer >= 0 ? next <= hidden->integer : next >= hidden->integer)
                            f->pc = static_cast<uint32_t>(in.a);
                        break;
                    }
                    SEValue next;
                    if ((e = SEApply(SEOperator::Add, *counter, *hidden2, &next))) break;
                    if ((e = Convert(std::move(next), type, counter))) break;
                    bool within;
                    if ((e = Within(*counter, *hidden, *hidden2, &within))) break;
                    if (within) f->pc = static_cast<uint32_t>(in.a);
                    break;
                }
                if (in.op == SEOp::EachPrep) {
                    SEValue collection = Take(stack.back());
                    stack.pop_back();
                    auto old = std::find_if(f->walks.begin(), f->walks.end(),
                                            [&](const Walk& w) { return w.slot == in.b; });
                    if (old != f->walks.end()) {
                        host->WalkEnd(old->state);
                        f->walks.erase(old);
                    }
                    if (collection.type == SEType::Array && collection.array) {
                        *hidden2 = SEMakeLong(0);
                        *hidden = std::move(collection);
                        if (hidden->array->items.empty()) {
                            f->pc = static_cast<uint32_t>(in.a);
                            break;
                        }
                        hidden2->integer = 1;
                        e = Convert(SEValue(hidden->array->items[0]), type, counter);
                        break;
                    }
                    if ((e = NeedObject(collection))) break;
                    uint32_t state = 0;
                    bool found = false;
                    SEValue item;
                    if ((e = host->WalkFirst(collection, &state, &item, &found))) break;
                    f = &frames.back();
                    *f->slots[static_cast<size_t>(in.b)] = SEValue{};
                    if (!found) {
                        host->WalkEnd(state);
                        f->pc = static_cast<uint32_t>(in.a);
                        break;
                    }
                    f->walks.push_back({in.b, state});
                    e = Convert(std::move(item), type, slotOf(f, in.x & kSEModuleFlag, in.y));
                    break;
                }
                // EachNext
                if (host->StopRequested()) {
                    e = kSEErrUserBreak;
                    break;
                }
                f = &frames.back();
                hidden = f->slots[static_cast<size_t>(in.b)];
                hidden2 = f->slots[static_cast<size_t>(in.b) + 1];
                counter = slotOf(f, in.x & kSEModuleFlag, in.y);
                if (hidden->type == SEType::Array && hidden->array) {
                    if (hidden2->type != SEType::Long || hidden2->integer < 0) {
                        e = kSEErrForNotStarted;
                        break;
                    }
                    size_t i = static_cast<size_t>(hidden2->integer);
                    if (i >= hidden->array->items.size()) break;
                    hidden2->integer++;
                    e = Convert(SEValue(hidden->array->items[i]), type, counter);
                    if (!e) f->pc = static_cast<uint32_t>(in.a);
                    break;
                }
                auto walk = std::find_if(f->walks.begin(), f->walks.end(),
                                         [&](const Walk& w) { return w.slot == in.b; });
                if (walk == f->walks.end()) {
                    e = kSEErrForNotStarted;
                    break;
                }
                uint32_t state = walk->state;
                bool found = false;
                SEValue item;
                if ((e = host->WalkNext(state, &item, &found))) break;
                f = &frames.back();
                if (!found) {
                    auto w = std::find_if(f->walks.begin(), f->walks.end(),
                                          [&](const Walk& x) { return x.slot == in.b; });
                    if (w != f->walks.end()) f->walks.erase(w);
                    host->WalkEnd(state);
                    break;
                }
                e = Convert(std::move(item), type, slotOf(f, in.x & kSEModuleFlag, in.y));
                if (!e) f->pc = static_cast<uint32_t>(in.a);
                break;
            }
            case SEOp::EachEnd: {
                auto walk = std::find_if(f->walks.begin(), f->walks.end(),
                                         [&](const Walk& w) { return w.slot == in.b; });
                if (walk != f->walks.end()) {
                    uint32_t state = walk->state;
                    f->walks.erase(walk);
                    host->WalkEnd(state);
                }
                break;
            }
            case SEOp::OnError:
                f->onError = in.x;
                f->handler = static_cast<uint32_t>(in.a);
                f->inHandler = false;
                errNumber = 0;
                errDescription.clear();
                errSource.clear();
                break;
            case SEOp::Resume:
                if (!f->inHandler && !(f->onError == 1 && errNumber)) {
                    e = kSEErrResumeWithoutError;
                    break;
                }
                if (host->StopRequested()) {  // a statement that fails again and again is a loop too
                    e = kSEErrUserBreak;
                    break;
                }
                {
                    const std::vector<SEStatement>& st = m.procedures[f->procedure].statements;
                    auto it =
                        std::upper_bound(st.begin(), st.end(), f->errorPc,
                                         [](uint32_t pc, const SEStatement& s) { return pc < s.start; });
                    bool inside = it != st.begin() && f->errorPc < (it - 1)->end;
                    if (in.x == 0)
                        f->pc = inside ? (it - 1)->start : f->errorPc;
                    else if (in.x == 1)
                        f->pc = inside ? (it - 1)->end : f->errorPc + 1;
                    else
                        f->pc = static_cast<uint32_t>(in.a);
                }
                f->inHandler = false;
                errNumber = 0;
                errDescription.clear();
                break;
            case SEOp::ErrRaise: {
                takeArgs(in.x);
                stack.resize(stack.size() - in.x);
                int64_t number = 0;
                if (in.x < 1 || args[0].missing) {
                    e = kSEErrArgumentNotOptional;
                    break;
                }
                if ((e = SEToLong(args[0], &number))) break;
                if (number <= 0 || number > 65535) {
                    e = kSEErrInvalidCall;
                    break;
                }
                std::u16string source, description;
                if (in.x > 1 && !args[1].missing && (e = SEToText(args[1], &source))) break;
                if (in.x > 2 && !args[2].missing && (e = SEToText(args[2], &description))) break;
                e = static_cast<uint32_t>(number);
                errSource = source;
                errDescription = description;
                errNumber = e;
                f->errorPc = f->pc - 1;
                fault = e;
                trappable = true;
                continue;
            }
            case SEOp::ErrClear:
                errNumber = 0;
                errDescription.clear();
                errSource.clear();
                break;
            case SEOp::ErrGet:
                if (in.x == 0)
                    stack.push_back({SEMakeLong(errNumber)});
                else
                    stack.push_back({SEMakeText(in.x == 1 ? errDescription : errSource)});
                break;
            case SEOp::ReDim: {
                SEValue* to = slotOf(f, in.x & kSEModuleFlag, static_cast<uint32_t>(in.a));
                size_t first = stack.size() - 2u * in.y;
                auto array = std::make_shared<SEArray>();
                size_t count = 1;
                for (uint32_t d = 0; d < in.y && !e; ++d) {
                    int64_t lo, hi;
                    SEValue a = Take(stack[first + 2 * d]), b = Take(stack[first + 2 * d + 1]);
                    if ((e = SEToLong(a, &lo)) || (e = SEToLong(b, &hi))) break;
                    if (hi < lo - 1) {
                        e = kSEErrSubscript;
                        break;
                    }
                    array->lower.push_back(static_cast<int32_t>(lo));
                    array->upper.push_back(static_cast<int32_t>(hi));
                    count *= static_cast<size_t>(hi - lo + 1);
                    if (count > kMaxItems) e = kSEErrOutOfMemory;
                }
                stack.resize(first);
                if (e) break;
                SEType item = static_cast<SEType>(in.b);
                array->items.assign(count, SEDefault(item));
                if ((in.x & kSEPreserveFlag) && to->type == SEType::Array && to->array &&
                    to->array->lower.size() == array->lower.size()) {
                    const SEArray& old = *to->array;
                    // items whose indexes lie in both shapes keep their values
                    std::vector<int32_t> index(old.lower);
                    for (size_t k = 0; k < old.items.size(); ++k) {
                        size_t at = 0, scale = 1;
                        bool inside = true;
                        for (size_t d = 0; d < index.size(); ++d) {
                            if (index[d] < array->lower[d] || index[d] > array->upper[d]) inside = false;
                            at += static_cast<size_t>(index[d] - array->lower[d]) * scale;
                            scale *= static_cast<size_t>(array->upper[d] - array->lower[d] + 1);
                        }
                        if (inside) array->items[at] = old.items[k];
                        for (size_t d = 0; d < index.size(); ++d) {
                            if (++index[d] <= old.upper[d]) break;
                            index[d] = old.lower[d];
                        }
                    }
                }
                *to = SEValue{};
                to->type = SEType::Array;
                to->array = std::move(array);
                break;
            }
            case SEOp::End:
                while (frames.size() > base) Leave();
                return 0;
            default:
                e = kSEErrInvalidCall;
                break;
            }
        } catch (const std::bad_alloc&) {
            e = kSEErrOutOfMemory;  // a run that wants more than there is ends with an error
        }
        if (e) {
            f = &frames.back();
            f->errorPc = f->pc - 1;
            fault = e;
            errNumber = e;
            errDescription.clear();
            errSource.clear();
            trappable = e != kSEErrUserBreak;
        }
    }
}

SEMachine::SEMachine(std::shared_ptr<const SEModule> module, SEHost* host) : state_(std::make_unique<State>())
{
    state_->module = std::move(module);
    state_->host = host;
    for (SEType t : state_->module->moduleVariables) state_->moduleVars.push_back(SEDefault(t));
    state_->notGlobal.assign(state_->module->names.size(), false);
}

SEMachine::~SEMachine() = default;

const SEModule& SEMachine::Module() const { return *state_->module; }

uint32_t SEMachine::Call(std::u16string_view name, std::vector<SEValue>& arguments, SEValue* result,
                         SERunError* error)
{
    if (uint32_t e = state_->Init(error)) return e;
    const SEModule& m = *state_->module;
    std::u16string lower = SELower(name);
    for (size_t i = 0; i + 1 < m.procedures.size(); ++i) {
        if (SELower(m.procedures[i].name) != lower) continue;
        SEValue r;
        uint32_t e =
            state_->Run(static_cast<uint32_t>(i), m.procedures[i].start, UINT32_MAX, &arguments, &r, error);
        if (!e && result) *result = std::move(r);
        return e;
    }
    if (error) *error = SERunError{kSEErrUndefinedProcedure, u"", std::u16string(name), 0};
    return kSEErrUndefinedProcedure;
}

uint32_t SEMachine::RunMain(SERunError* error)
{
    if (uint32_t e = state_->Init(error)) return e;
    const SEModule& m = *state_->module;
    return state_->Run(static_cast<uint32_t>(m.procedures.size() - 1), m.initEnd, UINT32_MAX, nullptr,
                       nullptr, error);
}
