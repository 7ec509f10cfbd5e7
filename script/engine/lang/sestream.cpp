// The compiled stream: the version word, then the module's tables and code, little-endian.
// The reader trusts nothing: every count, index, type, jump and the operand stack's depth
// at every instruction are checked before a module is made.
#include <cstring>

#include "script/engine/lang/sebuiltins_internal.h"
#include "script/engine/lang/semodule_internal.h"

namespace {

// Splits numbers by shifting, low byte first, so the stream does not depend on the host's byte
// order: U16(0x1234) appends 0x34, then 0x12.
class Writer {
public:
    void U8(uint8_t v) { out.push_back(v); }
    void U16(uint16_t v)
    {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v)
    {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    void U64(uint64_t v)
    {
        U32(static_cast<uint32_t>(v));
        U32(static_cast<uint32_t>(v >> 32));
    }
    // The length counts 16-bit units, not bytes, and no terminator follows: a text of 3 units
    // takes 4 + 6 = 10 bytes.
    void Text(const std::u16string& s)
    {
        U32(static_cast<uint32_t>(s.size()));
        for (char16_t c : s) U16(c);
    }
    std::vector<uint8_t> out;
};

// Reads back what Writer appends. A false result may leave the value unset and the position inside
// a number, as when U32 finds its low half but not its high one, so callers stop at the first
// failure.
class Reader {
public:
    Reader(const uint8_t* d, size_t n) : d_(d), n_(n) {}
    bool U8(uint8_t* v)
    {
        if (p_ >= n_) return false;
        *v = d_[p_++];
        return true;
    }
    bool U16(uint16_t* v)
    {
        // p_ never passes n_, so this unsigned difference cannot wrap.
        if (n_ - p_ < 2) return false;
        *v = static_cast<uint16_t>(d_[p_] | d_[p_ + 1] << 8);
        p_ += 2;
        return true;
    }
    bool U32(uint32_t* v)
    {
        uint16_t lo, hi;
        if (!U16(&lo) || !U16(&hi)) return false;
        *v = lo | static_cast<uint32_t>(hi) << 16;
        return true;
    }
    bool U64(uint64_t* v)
    {
        uint32_t lo, hi;
        if (!U32(&lo) || !U32(&hi)) return false;
        *v = lo | static_cast<uint64_t>(hi) << 32;
        return true;
    }
    bool I32(int32_t* v)
    {
        uint32_t u;
        if (!U32(&u)) return false;
        *v = static_cast<int32_t>(u);
        return true;
    }
    // A count of items of at least `each` bytes that the rest of the stream can hold.
    bool Count(uint32_t* v, size_t each) { return U32(v) && *v <= (n_ - p_) / each; }
    bool Text(std::u16string* s)
    {
        uint32_t n;
        // Tested before the resize, so a damaged length cannot ask for a huge buffer: with 10
        // bytes left, at most 5 units pass.
        if (!Count(&n, 2)) return false;
        s->resize(n);
        for (uint32_t i = 0; i < n; ++i)
            if (!U16(reinterpret_cast<uint16_t*>(&(*s)[i]))) return false;
        return true;
    }
    bool Done() const { return p_ == n_; }

private:
    // borrowed: the caller's bytes must outlive the reader
    const uint8_t* d_;
    size_t n_;
    size_t p_ = 0;
};

// Takes the raw byte, so a type is tested before it is cast. Null is refused here as a declared
// type, while ReadValue accepts it as a constant's.
bool IsVariableType(uint8_t t)
{
    return t <= static_cast<uint8_t>(SEType::Boolean) && t != static_cast<uint8_t>(SEType::Null);
}

// The type byte decides what follows: 8 bytes for integers and reals, a counted text for String,
// nothing for the rest. ReadValue must branch the same way, or every later field would be read
// from the wrong place.
void WriteValue(Writer& w, const SEValue& v)
{
    w.U8(static_cast<uint8_t>(v.type));
    switch (v.type) {
    case SEType::Integer:
    case SEType::Long:
    case SEType::Boolean:
    case SEType::Currency:
        w.U64(static_cast<uint64_t>(v.integer));
        break;
    case SEType::Single:
    case SEType::Double:
    case SEType::Date: {
        uint64_t bits;
        // The bits are copied, not converted, so -0.0 and NaN survive the round trip.
        std::memcpy(&bits, &v.real, sizeof bits);
        w.U64(bits);
        break;
    }
    case SEType::String:
        w.Text(v.text);
        break;
    default:
        break;
    }
}

bool ReadValue(Reader& r, SEValue* v)
{
    uint8_t type;
    if (!r.U8(&type) || type > static_cast<uint8_t>(SEType::Boolean)) return false;
    v->type = static_cast<SEType>(type);
    uint64_t bits = 0;
    switch (v->type) {
    case SEType::Integer:
    case SEType::Long:
    case SEType::Boolean:
    case SEType::Currency:
        if (!r.U64(&bits)) return false;
        v->integer = static_cast<int64_t>(bits);
        // The stream holds 64 bits for each integer type, so the narrower ranges are enforced
        // here: an Integer of 40000 is refused, and a Boolean is 0 or -1. Currency may use all 64
        // bits.
        if (v->type == SEType::Integer && (v->integer < -32768 || v->integer > 32767)) return false;
        if (v->type == SEType::Long && (v->integer < INT32_MIN || v->integer > INT32_MAX)) return false;
        if (v->type == SEType::Boolean && v->integer != 0 && v->integer != -1) return false;
        return true;
    case SEType::Single:
    case SEType::Double:
    case SEType::Date:
        if (!r.U64(&bits)) return false;
        std::memcpy(&v->real, &bits, sizeof bits);
        return true;
    case SEType::String:
        return r.Text(&v->text);
    default:
        return true;  // Empty, Null, Nothing
    }
}

// Operands of one instruction against the module's tables; its pops and pushes.
bool CheckOperands(const SEModule& m, const SEProcedure& p, const SEInstr& in, uint32_t* pops,
                   uint32_t* pushes)
{
    size_t locals = p.locals.size(), vars = m.moduleVariables.size(), names = m.names.size();
    // The index stays signed until it is known not to be negative: cast first, -1 would become a
    // huge size_t.
    auto local = [&](int64_t i) { return i >= 0 && static_cast<size_t>(i) < locals; };
    auto variable = [&](bool isModule, int64_t i) {
        return i >= 0 && static_cast<size_t>(i) < (isModule ? vars : locals);
    };
    auto name = [&](int32_t i) { return i >= 0 && static_cast<size_t>(i) < names; };
    *pops = 0;
    *pushes = 0;
    switch (in.op) {
    case SEOp::Const:
        *pushes = 1;
        return in.a >= 0 && static_cast<size_t>(in.a) < m.constants.size();
    case SEOp::LoadLocal:
    case SEOp::RefLocal:
        *pushes = 1;
        return local(in.a);
    case SEOp::LoadModule:
    case SEOp::RefModule:
        *pushes = 1;
        return variable(true, in.a);
    case SEOp::StoreLocal:
    case SEOp::SetLocal:
        *pops = 1;
        return local(in.a) && IsVariableType(in.x);
    case SEOp::StoreModule:
    case SEOp::SetModule:
        *pops = 1;
        return variable(true, in.a) && IsVariableType(in.x);
    case SEOp::LoadName:
        *pushes = 1;
        // y is a local's index only when x is 1 or 2, so with x 0 it is not looked at.
        return name(in.a) && in.x <= 2 && (in.x == 0 || local(in.y));
    case SEOp::Bind:
    case SEOp::HostConstant:
        *pushes = 1;
        return name(in.a);
    case SEOp::Missing:
        *pushes = 1;
        return true;
    case SEOp::Pop:
        *pops = 1;
        return true;
    case SEOp::Unary:
        *pops = *pushes = 1;
        // The pop and the push cancel out, but the pop still makes CheckProcedure refuse an
        // operator on an empty stack.
        return in.x == static_cast<uint8_t>(SEOperator::Neg) || in.x == static_cast<uint8_t>(SEOperator::Not);
    case SEOp::Binary:
        *pops = 2;
        *pushes = 1;
        return in.x >= static_cast<uint8_t>(SEOperator::Add) &&
               in.x < static_cast<uint8_t>(SEOperator::Count);
    case SEOp::Jump:
        // The target is not tested here: CheckProcedure does that when it marks the targets.
        return true;
    case SEOp::JumpFalse:
        *pops = 1;
        return true;
    case SEOp::Call:
        *pops = in.x;
        *pushes = 1;
        // The + 1 keeps out the last procedure, the main code: of 3 procedures only 0 and 1 can be
        // called.
        return in.a >= 0 && static_cast<size_t>(in.a) + 1 < m.procedures.size() && in.x <= kSEMaxArguments;
    case SEOp::Builtin: {
        // The row is looked up by a, so a's range comes first; the row then bounds the argument
        // count.
        if (in.a < 0 || in.a >= static_cast<int32_t>(SEBuiltin::Count)) return false;
        const SEBuiltinRow& row = SEBuiltinInfo(static_cast<SEBuiltin>(in.a));
        *pops = in.x;
        *pushes = 1;
        return in.x >= row.fewest && in.x <= row.most;
    }
    case SEOp::GetMember:
    case SEOp::CallMember:
        *pops = in.x + 1u;
        *pushes = 1;
        // A result counts as pushed even when CallMember's y says it is unused, so the code must
        // still drop it before the next place where the stack has to be empty.
        return name(in.a) && in.x <= kSEMaxArguments && in.y <= 1;
    case SEOp::SetMember:
        *pops = in.x + 2u;
        return name(in.a) && in.x <= kSEMaxArguments && in.y <= 1;
    case SEOp::Index:
        *pops = in.x + 1u;
        *pushes = 1;
        return in.x <= kSEMaxArguments;
    case SEOp::StoreItem:
        *pops = in.x + 1u;
        // y packs the type in its low 8 bits and the module flag in bit 8: 0x103 is type 3 in a
        // module array. Higher bits must be clear.
        return (in.y & ~0x1FFu) == 0 && IsVariableType(in.y & 0xFF) &&
               variable(in.y & kSEItemModuleFlag, in.a) && in.x <= kSEMaxArguments &&
               (in.b == 0 || in.b == 1);
    case SEOp::Return:
    case SEOp::End:
    case SEOp::ErrClear:
        return true;
    case SEOp::ForPrep:
    case SEOp::EachPrep:
    case SEOp::ForNext:
    case SEOp::EachNext:
        *pops = in.op == SEOp::ForPrep ? 3 : in.op == SEOp::EachPrep ? 1 : 0;
        // All four loop instructions carry the same operands and are tested alike. The hidden pair
        // needs two slots: with 5 locals, b can be at most 3.
        return (in.x & 0x40) == 0 && IsVariableType(in.x & 0x3F) && variable(in.x & kSEModuleFlag, in.y) &&
               local(in.b) && local(static_cast<int64_t>(in.b) + 1);
    case SEOp::EachEnd:
        return local(in.b);
    case SEOp::OnError:
    case SEOp::Resume:
        return in.x <= 2;
    case SEOp::ErrRaise:
        *pops = in.x;
        return in.x >= 1 && in.x <= 3;
    case SEOp::ErrGet:
        *pushes = 1;
        return in.x <= 2;
    case SEOp::ReDim:
        *pops = 2u * in.y;
        // b is bounded at full width before the cast to 8 bits, which would turn 256 into 0. Two
        // dimensions (y 2) pop 4 bounds.
        return (in.x & ~0xC0) == 0 && in.y >= 1 && in.y <= kSEMaxDimensions && in.b >= 0 &&
               in.b <= static_cast<int32_t>(SEType::Boolean) && IsVariableType(static_cast<uint8_t>(in.b)) &&
               variable(in.x & kSEModuleFlag, in.a);
    default:
        // An opcode without a case above ends here, so a new one needs its case before a stream
        // using it can load.
        return false;
    }
}

// The operand stack is empty at every jump, every jump's target and every statement's edges.
bool CheckProcedure(const SEModule& m, const SEProcedure& p, bool isMain)
{
    // Has to come first: the steps below subtract start from end and index the code with both.
    if (p.start >= p.end || p.end > m.code.size()) return false;
    // The + 1 is the result's slot, asked of every procedure, function or not: 2 parameters need
    // at least 3 locals.
    if (p.locals.size() > kSEMaxLocals || p.parameters.size() > kSEMaxArguments ||
        p.locals.size() < p.parameters.size() + 1)
        return false;
    for (SEType t : p.locals)
        if (!IsVariableType(static_cast<uint8_t>(t))) return false;
    // A default of -1 means there is none; other values must index a constant.
    for (const SEParameter& q : p.parameters)
        if (!IsVariableType(static_cast<uint8_t>(q.type)) ||
            (q.defaultConst != -1 &&
             (q.defaultConst < 0 || static_cast<size_t>(q.defaultConst) >= m.constants.size())))
            return false;
    if (!IsVariableType(static_cast<uint8_t>(p.result))) return false;
    size_t n = p.end - p.start;
    std::vector<uint8_t> mustBeEmpty(n, 0);
    // Notes that the stack must be empty at pc, and fails when pc lies outside the procedure, so
    // no jump can lead into another one. The 64-bit signed parameter lets a negative target fail
    // the comparison instead of wrapping.
    auto mark = [&](int64_t pc) {
        if (pc < p.start || pc >= p.end) return false;
        mustBeEmpty[static_cast<size_t>(pc - p.start)] = 1;
        return true;
    };
    uint32_t previousStart = 0;
    for (const SEStatement& s : p.statements) {
        // Starts may repeat but not go back. mark refuses p.end itself, so an instruction must
        // follow the last statement, which gives Resume Next a place to land.
        if (s.start < previousStart || s.start >= s.end || !mark(s.start) || !mark(s.end)) return false;
        previousStart = s.start;
    }
    // All targets are marked before the depth is followed, because a backward jump marks a place
    // that the scan has by then passed.
    for (uint32_t pc = p.start; pc < p.end; ++pc)
        if (SEJumps(m.code[pc]) && !mark(m.code[pc].a)) return false;
    // cannot fail, as start < end was tested above
    mark(p.start);
    if (isMain && !mark(m.initEnd)) return false;
    // One pass in code order is enough: since jumps leave and land on an empty stack, only falling
    // through carries a depth onward. Const, Const, Binary, JumpFalse gives 1, 2, 1, 0.
    uint64_t depth = 0;
    bool reachable = true;
    for (uint32_t pc = p.start; pc < p.end; ++pc) {
        const SEInstr& in = m.code[pc];
        // Code after an instruction that never falls through is entered only from elsewhere, with
        // an empty stack, so the old depth does not apply.
        if (!reachable) depth = 0;
        if (mustBeEmpty[pc - p.start] && depth != 0) return false;
        uint32_t pops, pushes;
        // Too few operands must be refused before the unsigned subtraction below, which would
        // wrap.
        if (!CheckOperands(m, p, in, &pops, &pushes) || depth < pops) return false;
        // a loop's exit lies after it: only back edges ask the stop poll
        if ((in.op == SEOp::ForPrep || in.op == SEOp::EachPrep) && static_cast<int64_t>(in.a) <= pc)
            return false;
        depth = depth - pops + pushes;
        // Measured after the jump's own pops, so JumpFalse may consume its condition. OnError and
        // Resume skip this test, but their targets are marked all the same.
        if (SEJumps(in) && in.op != SEOp::OnError && in.op != SEOp::Resume && depth != 0) return false;
        // JumpFalse and the loop instructions can also go on to the next instruction, so they are
        // not listed.
        reachable = !(in.op == SEOp::Jump || in.op == SEOp::Return || in.op == SEOp::End ||
                      in.op == SEOp::ErrRaise || in.op == SEOp::Resume);
    }
    return !reachable;  // the last instruction never falls into the next procedure
}

// The procedures must cover the code in order, without gaps or overlaps: [0, 5) then [5, 9) fits 9
// instructions, while [0, 5) then [6, 9) is refused.
bool Check(const SEModule& m)
{
    if (m.procedures.empty() || m.code.empty()) return false;
    uint32_t at = 0;
    for (const SEProcedure& p : m.procedures) {
        if (p.start != at || !CheckProcedure(m, p, &p == &m.procedures.back())) return false;
        at = p.end;
    }
    const SEProcedure& main = m.procedures.back();
    // The main code takes no parameters, and its set-up part has to end inside it.
    return at == m.code.size() && m.initEnd >= main.start && m.initEnd < main.end && main.parameters.empty();
}

}  // namespace

// Writes the fields without tags, so SELoadCompiled must read them in exactly this order. A change
// of layout belongs in both functions and needs a new kSECompiledVersion, or older streams would
// be read by the wrong layout.
std::vector<uint8_t> SESaveCompiled(const SEModule& m)
{
    Writer w;
    w.U32(kSECompiledVersion);
    w.U8(m.hasMainCode ? 1 : 0);
    w.U32(m.initEnd);
    w.U32(static_cast<uint32_t>(m.constants.size()));
    for (const SEValue& v : m.constants) WriteValue(w, v);
    w.U32(static_cast<uint32_t>(m.names.size()));
    for (const std::u16string& s : m.names) w.Text(s);
    w.U32(static_cast<uint32_t>(m.moduleVariables.size()));
    for (SEType t : m.moduleVariables) w.U8(static_cast<uint8_t>(t));
    w.U32(static_cast<uint32_t>(m.procedures.size()));
    for (const SEProcedure& p : m.procedures) {
        w.Text(p.name);
        w.U8(p.isFunction ? 1 : 0);
        w.U8(static_cast<uint8_t>(p.result));
        w.U32(p.line);
        w.U32(p.start);
        w.U32(p.end);
        w.U32(static_cast<uint32_t>(p.parameters.size()));
        for (const SEParameter& q : p.parameters) {
            w.Text(q.name);
            w.U8(static_cast<uint8_t>(q.type));
            w.U8(q.byRef ? 1 : 0);
            w.U8(q.optional ? 1 : 0);
            // -1, no default, goes out as 0xFFFFFFFF, and I32 turns it back.
            w.U32(static_cast<uint32_t>(q.defaultConst));
        }
        w.U32(static_cast<uint32_t>(p.locals.size()));
        for (SEType t : p.locals) w.U8(static_cast<uint8_t>(t));
        w.U32(static_cast<uint32_t>(p.statements.size()));
        for (const SEStatement& s : p.statements) {
            w.U32(s.start);
            w.U32(s.end);
        }
    }
    w.U32(static_cast<uint32_t>(m.code.size()));
    for (const SEInstr& in : m.code) {
        w.U8(static_cast<uint8_t>(in.op));
        w.U8(in.x);
        w.U16(in.y);
        w.U32(static_cast<uint32_t>(in.a));
        w.U32(static_cast<uint32_t>(in.b));
        w.U32(in.line);
    }
    // w.out is a member, not a local variable, so without the move the whole buffer would be
    // copied.
    return std::move(w.out);
}

// Reads the tables, checks them as a whole and only then hands the module over. out is emptied
// first, so it stays null after a failure; a null out only tests the stream.
SELoad SELoadCompiled(const uint8_t* data, size_t size, std::shared_ptr<const SEModule>* out)
{
    if (out) out->reset();
    Reader r(data, size);
    uint32_t version;
    if (!data || !r.U32(&version)) return SELoad::Damaged;
    // Decided before anything else is read, since the rest has a known layout only for this
    // version.
    if (version != kSECompiledVersion) return SELoad::UnknownVersion;
    auto m = std::make_shared<SEModule>();
    uint8_t flag, b8;
    uint32_t n;
    // initEnd can only be bounded once the procedures are known, so Check does it.
    if (!r.U8(&flag) || flag > 1 || !r.U32(&m->initEnd)) return SELoad::Damaged;
    m->hasMainCode = flag;
    if (!r.Count(&n, 1)) return SELoad::Damaged;
    m->constants.resize(n);
    for (SEValue& v : m->constants)
        if (!ReadValue(r, &v)) return SELoad::Damaged;
    if (!r.Count(&n, 4)) return SELoad::Damaged;
    m->names.resize(n);
    for (std::u16string& s : m->names)
        if (!r.Text(&s)) return SELoad::Damaged;
    if (!r.Count(&n, 1)) return SELoad::Damaged;
    for (uint32_t i = 0; i < n; ++i) {
        if (!r.U8(&b8) || !IsVariableType(b8)) return SELoad::Damaged;
        m->moduleVariables.push_back(static_cast<SEType>(b8));
    }
    // 30 bytes is the smallest procedure: an empty name's length (4), two flag and type bytes (2),
    // line, start and end (12), and three counts (12). A new field changes this sum, as it does
    // the 11 of a parameter and the 8 of a statement.
    if (!r.Count(&n, 30)) return SELoad::Damaged;
    m->procedures.resize(n);
    for (SEProcedure& p : m->procedures) {
        uint8_t isFunction, result;
        uint32_t count;
        if (!r.Text(&p.name) || !r.U8(&isFunction) || isFunction > 1 || !r.U8(&result) ||
            !IsVariableType(result) || !r.U32(&p.line) || !r.U32(&p.start) || !r.U32(&p.end) ||
            !r.Count(&count, 11))
            return SELoad::Damaged;
        p.isFunction = isFunction;
        p.result = static_cast<SEType>(result);
        p.parameters.resize(count);
        for (SEParameter& q : p.parameters) {
            uint8_t type, byRef, optional;
            if (!r.Text(&q.name) || !r.U8(&type) || !IsVariableType(type) || !r.U8(&byRef) || byRef > 1 ||
                !r.U8(&optional) || optional > 1 || !r.I32(&q.defaultConst))
                return SELoad::Damaged;
            q.type = static_cast<SEType>(type);
            q.byRef = byRef;
            q.optional = optional;
        }
        if (!r.Count(&count, 1)) return SELoad::Damaged;
        for (uint32_t i = 0; i < count; ++i) {
            if (!r.U8(&b8) || !IsVariableType(b8)) return SELoad::Damaged;
            p.locals.push_back(static_cast<SEType>(b8));
        }
        if (!r.Count(&count, 8)) return SELoad::Damaged;
        p.statements.resize(count);
        for (SEStatement& s : p.statements)
            if (!r.U32(&s.start) || !r.U32(&s.end)) return SELoad::Damaged;
    }
    // An instruction takes exactly 16 bytes: op 1, x 1, y 2, then a, b and line with 4 each.
    if (!r.Count(&n, 16)) return SELoad::Damaged;
    m->code.resize(n);
    for (SEInstr& in : m->code) {
        uint8_t op;
        if (!r.U8(&op) || op >= static_cast<uint8_t>(SEOp::Count) || !r.U8(&in.x) || !r.U16(&in.y) ||
            !r.I32(&in.a) || !r.I32(&in.b) || !r.U32(&in.line))
            return SELoad::Damaged;
        in.op = static_cast<SEOp>(op);
    }
    // Bytes left over count as damage too. Check waits until here because operands point into
    // tables that must all be complete.
    if (!r.Done() || !Check(*m)) return SELoad::Damaged;
    if (out) *out = std::move(m);
    return SELoad::Loaded;
}
