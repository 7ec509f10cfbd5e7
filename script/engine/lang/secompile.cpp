// Source text to byte code in one pass over the tokens; the procedures' names are gathered
// first so that calls may come before the procedure they call.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "script/engine/lang/sebuiltins_internal.h"
#include "script/engine/lang/sedate_internal.h"
#include "script/engine/lang/seerrors.h"
#include "script/engine/lang/selex_internal.h"
#include "script/engine/lang/semodule_internal.h"

namespace {

// The depth check is made after the increment, so 100 open levels are accepted and the next one is
// refused. Expression, Reference, Not, the unary signs, Block and the one-line If statements all
// draw on the same count.
constexpr int kMaxNesting = 100;  // blocks and parenthesised expressions together

// Thrown by Compiler::Fail and caught in SECompile, which copies the three fields into the
// caller's SESyntaxError. It does not leave this translation unit.
struct SyntaxFault {
    uint32_t number;
    uint32_t line, column;
};

struct Variable {
    // In the tables this is the plain index, 0 and up. FindVariable and Declare hand out module
    // variables re-encoded as -2 - slot, so read it through IsModule and SlotOf.
    int32_t slot = -1;
    SEType type = kSEVariant;  // what a store converts to (Variant for an array)
    SEType item = kSEVariant;  // an array's items
    bool isConst = false;
    bool implicit = false;  // made by its first use: the host's globals still come first
};

// One open For or Do, pushed before its body is compiled and popped after its closing word. The
// exits are the forward jumps of Exit statements, patched once the loop's end is known. While
// loops are not entered here.
struct Loop {
    bool isFor;
    int32_t walkSlot;  // a For Each over a collection: its hidden slots, else -1
    std::vector<size_t> exits;
};

// The compile-time state of one procedure, or of the main code. Offsets in code, labels and
// statements count from the frame's own first instruction; Place turns them into module offsets at
// the end.
struct Frame {
    SEProcedure proc;
    std::vector<SEInstr> code;
    std::map<std::u16string, Variable> locals;
    std::map<std::u16string, uint32_t> labels;
    std::vector<std::pair<size_t, SEToken>> gotos;  // instruction, label token
    std::vector<Loop> loops;
    std::vector<int32_t> withs;
    bool isMain = false;
};

enum class RefKind { Value, Local, Module, Proc, Builtin, Unknown, Member, Err };

// A parsed reference whose final instruction is still open, because a(1) may turn out to be read,
// stored to or called. The arguments are already emitted at this point; Materialize, Store or
// CallOf then emits the instruction that uses them.
struct Ref {
    RefKind kind = RefKind::Value;
    Variable var;
    int32_t index = 0;  // procedure, built-in, name, or the Err field
    bool hasArgs = false;
    uint32_t argc = 0;
    size_t insertAt = 0;  // where an unknown name's host look-up goes before its arguments
    SEToken token;
};

SEType SuffixType(char16_t suffix)
{
    switch (suffix) {
    case '%':
        return SEType::Integer;
    case '&':
        return SEType::Long;
    case '!':
        return SEType::Single;
    case '#':
        return SEType::Double;
    case '@':
        return SEType::Currency;
    case '$':
        return SEType::String;
    default:
        return kSEVariant;
    }
}

// A single-use, single-pass compiler. Gather numbers the procedures first; then a recursive
// descent over the tokens emits code as it parses, keeping no tree. Emit appends to the current
// frame, or to the set-up code while inInit_ is set, and forward jumps are patched once their
// target is reached. FinishFrame resolves the labels of a frame and Place joins the frames into
// the module.
class Compiler {
public:
    explicit Compiler(std::vector<SEToken> tokens) : t_(std::move(tokens)) {}

    // Call once per object: the tokens are consumed and the tables are filled on the way. Each
    // turn of the loop compiles one module-level item, which may be a whole procedure.
    std::shared_ptr<SEModule> Run()
    {
        module_ = std::make_shared<SEModule>();
        Gather();
        main_.isMain = true;
        main_.proc.name = u"(main)";
        main_.proc.locals.push_back(kSEVariant);  // the result slot every procedure has
        while (Peek().kind != SETok::Eof) {
            if (Peek().kind == SETok::End) {
                ++p_;
                continue;
            }
            ModuleStatement();
        }
        // Labels and gotos are offsets into main_.code alone, so they must be resolved here,
        // before the set-up code is put in front and shifts everything.
        FinishFrame(main_);
        // The main code is set-up, then the module-level statements.
        std::vector<SEInstr> mainCode = std::move(init_);
        size_t initEnd = mainCode.size();
        // First of two shifts for the main code. With 4 set-up instructions a jump to 3 becomes 7
        // here; if Place then puts the main code at 20, it ends up as 27.
        for (SEInstr& in : main_.code) Relocate(in, static_cast<uint32_t>(initEnd));
        for (SEStatement& s : main_.proc.statements) s.start += initEnd, s.end += initEnd;
        mainCode.insert(mainCode.end(), main_.code.begin(), main_.code.end());
        // Taken before main_.code is replaced below, so a module with nothing but declarations and
        // procedures has hasMainCode false even though set-up code and a Return exist.
        module_->hasMainCode = !main_.code.empty();
        SEInstr ret;
        ret.op = SEOp::Return;
        mainCode.push_back(ret);
        main_.code = std::move(mainCode);
        module_->initEnd = static_cast<uint32_t>(initEnd);
        module_->procedures.resize(procs_.size());
        // Gather registers a procedure wherever a line starts with Sub or Function, but only
        // Procedure marks it done. One that was counted and not compiled is reported at its name.
        for (size_t i = 0; i < procs_.size(); ++i)
            if (!done_[i]) Fail(kSESynUnclosedBlock, procTokens_[i]);
        Place(main_);
        return module_;
    }

private:
    // ---- tokens
    const SEToken& Peek(size_t ahead = 0) const { return t_[std::min(p_ + ahead, t_.size() - 1)]; }
    // The index is clamped like Peek's, so reading past the end keeps giving the last token. This
    // needs a token list that is not empty and whose last token is Eof, which the loops here test
    // for.
    const SEToken& Next() { return t_[std::min(p_++, t_.size() - 1)]; }
    // Keywords are recognised by context, not by the lexer. A name with a type suffix or a
    // bracketed name does not match, so if$ is not the keyword If.
    bool IsWord(const SEToken& t, const char16_t* word) const
    {
        return t.kind == SETok::Name && !t.suffix && t.lower == word;
    }
    bool AtWord(const char16_t* word, size_t ahead = 0) const { return IsWord(Peek(ahead), word); }
    bool AtOp(const char16_t* op) const { return Peek().kind == SETok::Op && Peek().text == op; }
    // Inside a one-line If the word Else also ends a statement; without that, the call in "If a
    // Then Foo Else Bar" would try to read Else as its first argument.
    bool AtEnd() const
    {
        return Peek().kind == SETok::End || Peek().kind == SETok::Eof || (oneLineIf_ && AtWord(u"else"));
    }
    bool Accept(const char16_t* word)
    {
        if (!AtWord(word)) return false;
        ++p_;
        return true;
    }
    bool AcceptOp(const char16_t* op)
    {
        if (!AtOp(op)) return false;
        ++p_;
        return true;
    }
    // Does not return: the throw unwinds the whole descent to SECompile. Callers rely on this,
    // with switch cases that end in Fail and no break, and optionals that are dereferenced
    // straight after a check.
    [[noreturn]] void Fail(uint32_t number, const SEToken& at)
    {
        throw SyntaxFault{number, at.line, at.column};
    }
    void Expect(const char16_t* word)
    {
        if (!Accept(word)) Fail(kSESynSyntax, Peek());
    }
    void ExpectOp(const char16_t* op)
    {
        if (!AcceptOp(op)) Fail(std::u16string_view(op) == u")" ? kSESynParenthesis : kSESynSyntax, Peek());
    }
    // In a one-line If the separator is checked but left in place, since OneLineStatements must
    // see whether it is a colon or the line's end. Otherwise one separator is consumed; Eof is
    // accepted and stays.
    void ExpectEnd()
    {
        if (!AtEnd()) Fail(kSESynEndOfStatement, Peek());
        if (!oneLineIf_ && Peek().kind == SETok::End) ++p_;
    }
    const SEToken& ExpectName()
    {
        if (Peek().kind != SETok::Name) Fail(kSESynName, Peek());
        return Next();
    }

    // Scope guard for the nesting count, which bounds the recursion of the parser itself. A nested
    // call costs two levels, one in Reference and one in the Expression of its argument.
    struct Depth {
        explicit Depth(Compiler* c) : c_(c)
        {
            // If this fails, the destructor does not run and the count stays one too high; that
            // has no effect because the fault ends the compilation.
            if (++c_->depth_ > kMaxNesting) c_->Fail(kSESynTooDeep, c_->Peek());
        }
        ~Depth() { --c_->depth_; }
        Compiler* c_;
    };

    // ---- tables
    int32_t Name(std::u16string_view name)
    {
        auto [it, added] = names_.emplace(std::u16string(name), static_cast<int32_t>(module_->names.size()));
        if (added) module_->names.emplace_back(name);
        return it->second;
    }
    // Returns the index of an equal constant if there is one. The type is part of the key, so an
    // Integer 1 and a Long 1 remain two entries.
    int32_t Constant(const SEValue& v)
    {
        uint64_t bits;
        // The real part is compared by its bits: 0.0 and -0.0 stay distinct, and a NaN cannot
        // upset the ordering that the map depends on.
        std::memcpy(&bits, &v.real, sizeof bits);
        auto key = std::make_tuple(static_cast<int>(v.type), v.integer, bits, v.text);
        auto [it, added] = constants_.emplace(key, static_cast<int32_t>(module_->constants.size()));
        if (added) module_->constants.push_back(v);
        return it->second;
    }

    // ---- code
    size_t Emit(SEOp op, int32_t a = 0, uint8_t x = 0, uint16_t y = 0, int32_t b = 0)
    {
        SEInstr in;
        in.op = op;
        in.a = a;
        in.x = x;
        in.y = y;
        in.b = b;
        in.line = line_;
        Code().push_back(in);
        return Code().size() - 1;
    }
    // Here, Patch and Emit all go through this choice, so an index obtained while inInit_ was set
    // means nothing after it is cleared, and the reverse.
    std::vector<SEInstr>& Code() { return inInit_ ? init_ : f_->code; }
    uint32_t Here() { return static_cast<uint32_t>(Code().size()); }
    void Patch(size_t at, uint32_t target) { Code()[at].a = static_cast<int32_t>(target); }
    // Notes the half-open range [start, Here()) as one statement. Block statements record their
    // head and their closing part separately, so the body's own statements are not covered twice.
    // Empty ranges and set-up code are left out.
    void Record(uint32_t start)
    {
        if (!inInit_ && Here() > start) f_->proc.statements.push_back({start, Here()});
    }

    // Moves a jump target when code is placed at a new base. In other instructions the field a is
    // a slot, a constant or a name index and must stay as it is, hence the SEJumps test.
    static void Relocate(SEInstr& in, uint32_t base)
    {
        if (SEJumps(in)) in.a += static_cast<int32_t>(base);
    }

    // ---- procedures
    void Gather()
    {
        bool inProc = false;
        for (size_t i = 0; i < t_.size(); ++i) {
            bool start = i == 0 || t_[i - 1].kind == SETok::End;
            if (!start) continue;
            size_t j = i;
            while (IsWord(t_[j], u"public") || IsWord(t_[j], u"private") || IsWord(t_[j], u"static")) ++j;
            // Only an End Sub or End Function clears inProc, so a Sub line inside another
            // procedure's body is not registered here; Statement refuses it when the body is
            // compiled.
            if (IsWord(t_[j], u"end") && (IsWord(t_[j + 1], u"sub") || IsWord(t_[j + 1], u"function"))) {
                inProc = false;
                continue;
            }
            if (inProc || !(IsWord(t_[j], u"sub") || IsWord(t_[j], u"function"))) continue;
            const SEToken& name = t_[j + 1];
            if (name.kind != SETok::Name) continue;  // the statement itself reports it
            if (procIndex_.count(name.lower)) Fail(kSESynDuplicate, name);
            procIndex_[name.lower] = static_cast<int32_t>(procs_.size());
            procs_.emplace_back();
            procTokens_.push_back(name);
            done_.push_back(false);
            inProc = true;
        }
    }

    // Reads the name after As. The words in the table are matched without regard to case; anything
    // else counts as a host class and becomes Object, and Byte shares Integer.
    SEType ParseType()
    {
        const SEToken& t = ExpectName();
        static const std::pair<const char16_t*, SEType> kTypes[] = {
            {u"integer", SEType::Integer}, {u"long", SEType::Long},         {u"single", SEType::Single},
            {u"double", SEType::Double},   {u"currency", SEType::Currency}, {u"date", SEType::Date},
            {u"string", SEType::String},   {u"boolean", SEType::Boolean},   {u"variant", kSEVariant},
            {u"object", SEType::Object},   {u"byte", SEType::Integer},
        };
        if (IsWord(t, u"new")) Fail(kSESynType, t);
        for (auto& [word, type] : kTypes)
            if (IsWord(t, word)) return type;
        return SEType::Object;  // a class of the host
    }

    // Compiles one item outside procedures. The modifiers are skipped first, because the same word
    // may introduce a procedure, a constant or a plain variable.
    void ModuleStatement()
    {
        size_t save = p_;
        while (AtWord(u"public") || AtWord(u"private") || AtWord(u"static") || AtWord(u"global")) ++p_;
        if (AtWord(u"sub") || AtWord(u"function")) {
            Procedure();
            return;
        }
        if (AtWord(u"option")) {
            ++p_;
            if (Accept(u"explicit")) {
                // Takes effect from this point on: the flag is read as each name is compiled, so
                // names handled earlier are not looked at again.
                explicit_ = true;
            } else {
                Fail(kSESynSyntax, Peek());
            }
            ExpectEnd();
            return;
        }
        // A modifier without Sub or Function makes this a declaration even without Dim, as in
        // "Public x As Long". Without a modifier, Dim and Const go through Statement and still
        // become module-level, because the frame is the main one.
        bool declaration = p_ > save;
        if (declaration) {
            f_ = &main_;
            bool isConst = AtWord(u"const");
            if (isConst || AtWord(u"dim")) ++p_;
            if (isConst) {
                Const(true);
            } else {
                Dim(true);
            }
            return;
        }
        p_ = save;
        f_ = &main_;
        StatementLine();
    }

    // Compiles one procedure into a frame of its own. Its slots are laid out as the parameters,
    // then the result, then the locals: with two parameters they are 0 and 1, the result is slot 2
    // and the first local slot 3.
    void Procedure()
    {
        bool isFunction = AtWord(u"function");
        const SEToken& start = Next();
        const SEToken& name = ExpectName();
        auto found = procIndex_.find(name.lower);
        if (found == procIndex_.end()) Fail(kSESynSyntax, name);
        int32_t index = found->second;
        current_ = index;
        Frame frame;
        // From here on, name look-ups and emitted code belong to this frame, which lives on the
        // stack. f_ must be set back to main_ before the function returns.
        f_ = &frame;
        line_ = start.line;
        SEProcedure& proc = frame.proc;
        proc.name = name.text;
        proc.isFunction = isFunction;
        proc.line = start.line;
        proc.result = isFunction ? SuffixType(name.suffix) : kSEVariant;
        if (!isFunction && name.suffix) Fail(kSESynSyntax, name);
        if (AcceptOp(u"(")) {
            while (!AtOp(u")")) {
                SEParameter parameter;
                if (Accept(u"optional")) parameter.optional = true;
                if (Accept(u"byval"))
                    parameter.byRef = false;
                else
                    Accept(u"byref");
                const SEToken& pn = ExpectName();
                parameter.name = pn.text;
                parameter.type = SuffixType(pn.suffix);
                bool array = false;
                if (AcceptOp(u"(")) {
                    ExpectOp(u")");
                    array = true;
                }
                if (Accept(u"as")) parameter.type = ParseType();
                if (AcceptOp(u"=")) {
                    if (!parameter.optional) Fail(kSESynSyntax, Peek());
                    parameter.defaultConst = Constant(ConstantValue());
                }
                // Once one parameter is optional, those after it must be optional too, so
                // arguments can be matched by position and left out from the end.
                if (!parameter.optional && !proc.parameters.empty() && proc.parameters.back().optional)
                    Fail(kSESynSyntax, pn);
                if (frame.locals.count(pn.lower)) Fail(kSESynDuplicate, pn);
                Variable v;
                // The slot is taken before the push, so a parameter's slot equals its position in
                // the list.
                v.slot = static_cast<int32_t>(proc.locals.size());
                v.type = array ? kSEVariant : parameter.type;
                v.item = parameter.type;
                frame.locals[pn.lower] = v;
                proc.locals.push_back(v.type);
                proc.parameters.push_back(parameter);
                if (proc.parameters.size() > kSEMaxArguments) Fail(kSESynTooLarge, pn);
                if (!AcceptOp(u",")) break;
            }
            ExpectOp(u")");
        }
        if (isFunction && Accept(u"as")) proc.result = ParseType();
        // Must come after all the parameters and before any body code: Store and NameRef find the
        // result slot as parameters.size().
        proc.locals.push_back(proc.result);  // the result slot
        ExpectEnd();
        for (;;) {
            if (Peek().kind == SETok::Eof) Fail(kSESynUnclosedBlock, start);
            if (AtWord(u"end") && (AtWord(u"sub", 1) || AtWord(u"function", 1))) {
                // End Function cannot close a Sub, nor End Sub a Function. The mismatch is
                // reported at the End.
                if (AtWord(isFunction ? u"sub" : u"function", 1)) Fail(kSESynUnopenedBlock, Peek());
                p_ += 2;
                ExpectEnd();
                break;
            }
            if (Peek().kind == SETok::End) {
                ++p_;
                continue;
            }
            StatementLine();
        }
        line_ = Peek().line;
        // Running off the end of the body returns too. No statement range is recorded for this
        // instruction.
        Emit(SEOp::Return);
        FinishFrame(frame);
        // The frame is moved whole, with offsets that still start at 0. Its place was reserved by
        // Gather, so the procedures keep the order of the source.
        procs_[index] = std::move(frame);
        done_[index] = true;
        f_ = &main_;
        current_ = -1;
    }

    // The default value of an optional parameter: a single literal with an optional minus, not an
    // expression. It is evaluated now and kept in the constant table. Text, Empty and Null do not
    // take a minus.
    SEValue ConstantValue()
    {
        bool negative = AcceptOp(u"-");
        const SEToken& t = Next();
        SEValue v;
        if (t.kind == SETok::Number) {
            v = t.value;
        } else if (t.kind == SETok::Text && !negative) {
            v = SEMakeText(t.text);
        } else if (IsWord(t, u"true") || IsWord(t, u"false")) {
            v = SEMakeBoolean(IsWord(t, u"true"));
        } else if (IsWord(t, u"empty") && !negative) {
            return v;
        } else if (IsWord(t, u"null") && !negative) {
            v.type = SEType::Null;
            return v;
        } else {
            Fail(kSESynConstant, t);
        }
        // The sign is applied at compile time with SEApplyUnary, and a value it cannot negate is a
        // syntax fault at the literal.
        if (negative && SEApplyUnary(SEOperator::Neg, v, &v)) Fail(kSESynConstant, t);
        return v;
    }

    // Completes a frame after its last instruction: fills in the label targets, checks the slot
    // count and orders the statement ranges. Targets have to wait until now because a GoTo may
    // come before its label.
    void FinishFrame(Frame& frame)
    {
        for (auto& [at, token] : frame.gotos) {
            // Number labels are kept with an empty lower and their value in text, as GotoTarget
            // leaves them; name labels use lower.
            auto it = frame.labels.find(token.lower.empty() ? token.text : token.lower);
            if (it == frame.labels.end()) Fail(kSESynUndefinedLabel, token);
            frame.code[at].a = static_cast<int32_t>(it->second);
        }
        // NewLocal checks the limit for locals, but parameters and the result slot are pushed
        // directly, so the total is checked again here.
        if (frame.proc.locals.size() > kSEMaxLocals) Fail(kSESynTooLarge, Peek());
        std::sort(frame.proc.statements.begin(), frame.proc.statements.end(),
                  [](const SEStatement& a, const SEStatement& b) { return a.start < b.start; });
    }

    // Lays the procedures' code end to end, the main code last.
    void Place(Frame& mainFrame)
    {
        // Appends one frame: shifts its jumps and its statement ranges by the current code size,
        // then moves the finished procedure into the module. The frame's procedure must not be
        // used afterwards.
        auto put = [&](Frame& frame, SEProcedure* to) {
            uint32_t base = static_cast<uint32_t>(module_->code.size());
            for (SEInstr in : frame.code) {
                Relocate(in, base);
                module_->code.push_back(in);
            }
            for (SEStatement& s : frame.proc.statements) s.start += base, s.end += base;
            frame.proc.start = base;
            frame.proc.end = static_cast<uint32_t>(module_->code.size());
            *to = std::move(frame.proc);
        };
        for (size_t i = 0; i < procs_.size(); ++i) put(procs_[i], &module_->procedures[i]);
        // initEnd was relative to the main code. The code size at this moment is where the main
        // code will start, so the addition has to happen before it is put.
        module_->initEnd += static_cast<uint32_t>(module_->code.size());
        // The main code becomes the last entry, after those numbered by Gather, so the indexes in
        // Call instructions still fit. Growing the vector here is possible because the pointers
        // into it are no longer in use.
        module_->procedures.emplace_back();
        put(mainFrame, &module_->procedures.back());
        // Jump targets are stored in the signed 32-bit field a, which sets the upper limit for an
        // offset.
        if (module_->code.size() > 0x7FFFFFFF) Fail(kSESynTooLarge, Peek());
    }

    // ---- names
    std::optional<Variable> FindVariable(const std::u16string& lower)
    {
        // Locals come first, so they hide module variables of the same name. Module variables are
        // known only from their declaration on, because the table fills as the source is read.
        if (auto it = f_->locals.find(lower); it != f_->locals.end()) return it->second;
        if (auto it = moduleVars_.find(lower); it != moduleVars_.end()) {
            Variable v = it->second;
            // Slot 0 becomes -2 and slot 3 becomes -5; SlotOf applies the same formula and gets 0
            // and 3 back. -1 stays free to mean no slot. Only the returned copy is re-encoded.
            v.slot = -2 - v.slot;  // module slots are marked below -1
            return v;
        }
        return std::nullopt;
    }
    static bool IsModule(const Variable& v) { return v.slot <= -2; }
    static int32_t SlotOf(const Variable& v) { return IsModule(v) ? -2 - v.slot : v.slot; }

    // Adds a slot without giving it a name, which is also how blocks get hidden slots that the
    // script cannot refer to. Slots are not reused within a frame.
    int32_t NewLocal(SEType type)
    {
        int32_t slot = static_cast<int32_t>(f_->proc.locals.size());
        if (slot >= static_cast<int32_t>(kSEMaxLocals)) Fail(kSESynTooLarge, Peek());
        f_->proc.locals.push_back(type);
        return slot;
    }

    // Enters a new variable and returns it ready for EmitStore or EmitLoad. An array's own slot is
    // Variant, with the declared type kept in item.
    Variable Declare(const SEToken& name, SEType type, bool array, bool isConst, bool atModule)
    {
        Variable v;
        v.type = array ? kSEVariant : type;
        v.item = type;
        v.isConst = isConst;
        if (atModule) {
            // Module variables and procedures share one name space. Locals are checked against
            // their own frame only, so they may repeat a module name.
            if (moduleVars_.count(name.lower) || procIndex_.count(name.lower)) Fail(kSESynDuplicate, name);
            v.slot = static_cast<int32_t>(module_->moduleVariables.size());
            module_->moduleVariables.push_back(v.type);
            moduleVars_[name.lower] = v;
            // The table keeps the plain index and the caller gets the encoded one, the same form
            // that FindVariable returns.
            v.slot = -2 - v.slot;
        } else {
            if (f_->locals.count(name.lower)) Fail(kSESynDuplicate, name);
            v.slot = NewLocal(v.type);
            f_->locals[name.lower] = v;
        }
        return v;
    }

    void EmitLoad(const Variable& v) { Emit(IsModule(v) ? SEOp::LoadModule : SEOp::LoadLocal, SlotOf(v)); }
    // Set stores the reference as it is, while a plain store carries the variable's type so that
    // the value is converted. Constants are not refused here: Const uses this very call to give
    // them their value.
    void EmitStore(const Variable& v, bool set)
    {
        if (set) {
            Emit(IsModule(v) ? SEOp::SetModule : SEOp::SetLocal, SlotOf(v));
        } else {
            Emit(IsModule(v) ? SEOp::StoreModule : SEOp::StoreLocal, SlotOf(v), static_cast<uint8_t>(v.type));
        }
    }
    // Packs the counter's type and its module flag into the one byte x. In loop instructions a
    // holds the jump target and y the slot, so no other field is left.
    uint8_t CounterFlags(const Variable& v)
    {
        return static_cast<uint8_t>(v.type) | (IsModule(v) ? kSEModuleFlag : 0);
    }

    // An undeclared name assigned to or counted with: an implicit local, unless Option Explicit.
    Variable Implicit(const SEToken& name)
    {
        // Reached for stores, counters and by-name loads alike. The new variable is local to the
        // current frame, also in the main code, so procedures do not see the main code's
        // undeclared names.
        if (explicit_) Fail(kSESynUndefinedVariable, name);
        Variable v = Declare(name, SuffixType(name.suffix), false, false, false);
        // Declare returned a copy, so the mark is set both in the table, for later look-ups, and
        // in the copy the caller is about to use.
        f_->locals[name.lower].implicit = true;
        v.implicit = true;
        return v;
    }

    // ---- declarations
    void Dim(bool atModuleLevel)
    {
        // A Dim anywhere in the main code, even inside a block, declares a module variable, and
        // its bounds and ReDim go to the set-up code, which is placed before the main statements.
        bool atModule = atModuleLevel || f_->isMain;
        do {
            const SEToken& name = ExpectName();
            SEType type = SuffixType(name.suffix);
            bool array = false;
            std::vector<std::pair<uint32_t, uint32_t>> bounds;  // code ranges of lower, upper
            uint32_t dims = 0;
            bool inInit = atModule;
            if (AcceptOp(u"(")) {
                array = true;
                if (!AtOp(u")")) {
                    // The switch is set only around the parts that emit code, and cleared again,
                    // so later statements do not end up in the set-up code.
                    inInit_ = inInit;
                    dims = Bounds();
                    inInit_ = false;
                }
                ExpectOp(u")");
            }
            if (Accept(u"as")) {
                if (name.suffix) Fail(kSESynSyntax, Peek());
                if (AtWord(u"new")) Fail(kSESynType, Peek());
                type = ParseType();
            }
            Variable v = Declare(name, type, array, false, atModule);
            // "Dim a()" has no dimensions and emits nothing; a later ReDim gives the array its
            // size.
            if (dims) {
                inInit_ = inInit;
                Emit(SEOp::ReDim, SlotOf(v), IsModule(v) ? kSEModuleFlag : 0, static_cast<uint16_t>(dims),
                     static_cast<int32_t>(type));
                inInit_ = false;
            }
        } while (AcceptOp(u","));
        ExpectEnd();
    }

    // Pairs of bounds onto the stack: "n" is 0 To n.
    uint32_t Bounds()
    {
        // Returns the number of dimensions, with two values left on the stack for each. For "(5, 1
        // To 3)" these are 0, 5, 1, 3 and the result is 2.
        uint32_t dims = 0;
        do {
            size_t at = Here();
            Expression();
            if (Accept(u"to")) {
                Expression();
            } else {
                // Whether To follows is known only after the first expression has been emitted, so
                // the lower bound 0 is inserted in front of it. No code in between holds jumps
                // that the insertion could displace, since expressions emit none.
                SEInstr zero;
                zero.op = SEOp::Const;
                zero.a = Constant(SEMakeLong(0));
                zero.line = line_;
                Code().insert(Code().begin() + static_cast<ptrdiff_t>(at), zero);
            }
            if (++dims > kSEMaxDimensions) Fail(kSESynTooLarge, Peek());
        } while (AcceptOp(u","));
        return dims;
    }

    // Constants are not folded. Each is a variable marked isConst, stored once and loaded wherever
    // it is used; Store, Counter and ReDim refuse to change it.
    void Const(bool atModuleLevel)
    {
        bool atModule = atModuleLevel || f_->isMain;
        do {
            const SEToken& name = ExpectName();
            SEType type = SuffixType(name.suffix);
            if (Accept(u"as")) type = ParseType();
            ExpectOp(u"=");
            inInit_ = atModule;
            // Makes Primary reject whatever is not a literal, a constant or a host constant. It
            // must be cleared before the next statement is parsed.
            constantsOnly_ = true;
            Expression();
            constantsOnly_ = false;
            // Declared after its expression, so a constant cannot be used in its own value. Since
            // set-up code runs in source order, "Const A = 1, B = A + 1" finds A already stored.
            Variable v = Declare(name, type, false, true, atModule);
            EmitStore(v, false);
            inInit_ = false;
        } while (AcceptOp(u","));
        ExpectEnd();
    }

    // Each array gets its bounds on the stack, then one ReDim instruction with the dimension count
    // in y and the item type in b.
    void ReDim()
    {
        bool preserve = Accept(u"preserve");
        do {
            const SEToken& name = ExpectName();
            ExpectOp(u"(");
            uint32_t dims = Bounds();
            ExpectOp(u")");
            SEType type = SuffixType(name.suffix);
            if (Accept(u"as")) type = ParseType();
            std::optional<Variable> v = FindVariable(name.lower);
            // An unknown name becomes a new local array, also under Option Explicit, because ReDim
            // counts as a declaration.
            if (!v) v = Declare(name, type, true, false, false);
            if (v->isConst) Fail(kSESynAssignConstant, name);
            // The item type comes from the variable, so an array that is already declared keeps
            // the type of its declaration whatever As says here.
            Emit(SEOp::ReDim, SlotOf(*v),
                 (IsModule(*v) ? kSEModuleFlag : 0) | (preserve ? kSEPreserveFlag : 0),
                 static_cast<uint16_t>(dims), static_cast<int32_t>(v->item));
        } while (AcceptOp(u","));
        ExpectEnd();
    }

    // ---- statements
    void StatementLine()
    {
        // A label: a name and ':' at the start of a statement, or a line number.
        if (Peek().kind == SETok::Number && (p_ == 0 || t_[p_ - 1].text == u"\n")) {
            const SEToken& n = Next();
            std::u16string key;
            // GotoTarget builds its key with the same call, so a numeric label and a GoTo to it
            // meet under the same text.
            SEToText(n.value, &key);
            Label(n, key);
            // A number may stand alone on its line or be followed by a statement, as in "10 x =
            // 1", which then goes on to Statement.
            if (Peek().kind == SETok::End) {
                ++p_;
                return;
            }
        } else if (Peek().kind == SETok::Name && Peek(1).kind == SETok::End && Peek(1).text == u":" &&
                   !IsKeyword(Peek().lower)) {
            // A lone name before a colon is taken as a label, so a procedure called without
            // arguments has to use Call or stand last on its line.
            const SEToken& n = Next();
            Label(n, n.lower);
            ++p_;
            return;
        }
        Statement();
    }

    void Label(const SEToken& at, const std::u16string& key)
    {
        if (f_->labels.count(key)) Fail(kSESynDuplicate, at);
        // The offset of the next instruction to be emitted. A label at the very end of a procedure
        // points at the final Return.
        f_->labels[key] = Here();
    }

    // Words that form a whole statement or a block part by themselves. Without this list "Else:"
    // or "Stop:" would be read as a label.
    static bool IsKeyword(const std::u16string& w)
    {
        static const char16_t* const kWords[] = {u"else",   u"end",  u"next", u"loop", u"wend",
                                                 u"resume", u"beep", u"do",   u"stop", u"doevents"};
        for (const char16_t* k : kWords)
            if (w == k) return true;
        return false;
    }

    // Dispatches on the first word. Simple statements are recorded here from start to the current
    // end; the block statements record their own pieces. Anything unrecognised is an assignment or
    // a call.
    void Statement()
    {
        const SEToken& t = Peek();
        line_ = t.line;
        uint32_t start = Here();
        if (t.kind == SETok::Name && !t.suffix) {
            const std::u16string& w = t.lower;
            if (w == u"dim" || w == u"static") {
                ++p_;
                Dim(false);
                return;
            }
            if (w == u"const") {
                ++p_;
                Const(false);
                return;
            }
            if (w == u"redim") {
                ++p_;
                ReDim();
                Record(start);
                return;
            }
            if (w == u"if") return If();
            if (w == u"select") return Select();
            if (w == u"for") return For();
            if (w == u"do") return Do();
            if (w == u"while") return While();
            if (w == u"with") return With();
            if (w == u"set" || w == u"let") {
                ++p_;
                Assignment(w == u"set");
                Record(start);
                return;
            }
            if (w == u"call") {
                ++p_;
                CallStatement();
                Record(start);
                return;
            }
            if (w == u"exit") return Exit();
            if (w == u"goto") {
                ++p_;
                // The target is unknown until FinishFrame, so the jump is emitted with 0 and its
                // index is queued by GotoTarget.
                size_t at = Emit(SEOp::Jump);
                GotoTarget(at);
                ExpectEnd();
                Record(start);
                return;
            }
            if (w == u"on") return OnError();
            if (w == u"resume") return Resume();
            if (w == u"error") {
                ++p_;
                Expression();
                // The same instruction as Err.Raise with a single argument; x is the number of
                // values on the stack.
                Emit(SEOp::ErrRaise, 0, 1);
                ExpectEnd();
                Record(start);
                return;
            }
            // Only a bare End stops the program. "End If" and the like fall through to the check
            // below, since a closing word that reaches Statement has no open block.
            if (w == u"end" && (AtEnd1())) {
                ++p_;
                Emit(SEOp::End);
                ExpectEnd();
                Record(start);
                return;
            }
            if (w == u"stop") {
                ++p_;
                Emit(SEOp::End);
                ExpectEnd();
                return;
            }
            if (w == u"option" || w == u"sub" || w == u"function" || w == u"public" || w == u"private" ||
                w == u"global")
                Fail(kSESynInvalidHere, t);
            if (w == u"end" || w == u"else" || w == u"elseif" || w == u"next" || w == u"loop" ||
                w == u"wend" || w == u"case")
                Fail(kSESynUnopenedBlock, t);
        }
        // Err is not a reserved word: a variable of that name takes precedence. Other members of
        // Err go on to the ordinary reference path.
        if (t.kind == SETok::Name && IsWord(t, u"err") && !FindVariable(t.lower) && AtOp1(u".")) {
            // Err.Raise and Err.Clear as statements
            const SEToken& member = Peek(2);
            if (IsWord(member, u"raise") || IsWord(member, u"clear")) {
                p_ += 3;
                if (IsWord(member, u"clear")) {
                    Emit(SEOp::ErrClear);
                } else {
                    bool parens = AcceptOp(u"(");
                    uint32_t n = Arguments(false, parens);
                    if (n < 1 || n > 3) Fail(kSESynSyntax, member);
                    Emit(SEOp::ErrRaise, 0, static_cast<uint8_t>(n));
                }
                ExpectEnd();
                Record(start);
                return;
            }
        }
        Assignment(false);
        Record(start);
    }
    bool AtEnd1() const { return Peek(1).kind == SETok::End || Peek(1).kind == SETok::Eof; }
    bool AtOp1(const char16_t* op) const { return Peek(1).kind == SETok::Op && Peek(1).text == op; }

    // Accepts a name or a number and queues the instruction with its label. The token is copied so
    // the key can be normalised while line and column stay available for an undefined-label fault.
    void GotoTarget(size_t at)
    {
        const SEToken& t = Next();
        SEToken key = t;
        if (t.kind == SETok::Number) {
            SEToText(t.value, &key.text);
            key.lower.clear();
        } else if (t.kind != SETok::Name) {
            Fail(kSESynName, t);
        }
        f_->gotos.emplace_back(at, key);
    }

    // A statement that starts with a reference: an assignment, a Set, or a call.
    void Assignment(bool set)
    {
        // Reference stops before an operator, so the = that follows is the assignment and not a
        // comparison. The target's object and arguments are emitted before the value, which leaves
        // the value on top of the stack for Store.
        Ref r = Reference();
        if (AcceptOp(u"=")) {
            Expression();
            Store(r, set);
            ExpectEnd();
            return;
        }
        if (set) Fail(kSESynSyntax, Peek());
        CallOf(r);
        ExpectEnd();
    }

    void CallStatement()
    {
        Ref r = Reference();
        CallOf(r);
        ExpectEnd();
    }

    // A reference used as a statement: its arguments may follow without parentheses.
    void CallOf(Ref& r)
    {
        // For "Foo 1, 2" the arguments are still to be parsed. insertAt was set when the name was
        // read, so it still points in front of them.
        if (!AtEnd()) {
            if (r.hasArgs) Fail(kSESynEndOfStatement, Peek());
            // Procedures, members and host names can receive variables by reference; built-ins get
            // values.
            bool refs = r.kind == RefKind::Proc || r.kind == RefKind::Member || r.kind == RefKind::Unknown;
            if (r.kind == RefKind::Local || r.kind == RefKind::Module || r.kind == RefKind::Value ||
                r.kind == RefKind::Err)
                Fail(kSESynEndOfStatement, Peek());
            r.argc = Arguments(refs, false);
            r.hasArgs = true;
        }
        switch (r.kind) {
        case RefKind::Member:
            Emit(SEOp::CallMember, r.index, static_cast<uint8_t>(r.argc), 1);
            break;
        case RefKind::Unknown:
            if (r.hasArgs) {
                // The look-up must end up under the arguments on the stack, and it is emitted only
                // now because only now is the name's use known.
                InsertLookup(r);
                Emit(SEOp::CallMember, Name(u""), static_cast<uint8_t>(r.argc), 1);
            } else {
                Emit(SEOp::LoadName, Name(r.token.text), 0);
            }
            break;
        case RefKind::Value:
            if (!r.hasArgs) Fail(kSESynSyntax, r.token);
            Emit(SEOp::Index, 0, static_cast<uint8_t>(r.argc));
            break;
        default:
            Materialize(r);
            break;
        }
        // Each case above leaves one value, and a statement has no use for it. Without the Pop the
        // stack would grow with each call.
        Emit(SEOp::Pop);
    }

    // Inserts the host look-up of an unknown name in front of its arguments. In foo(bar(1)) the
    // inner name is inserted first and foo then goes in at the same spot ahead of it, giving foo,
    // bar, 1.
    void InsertLookup(const Ref& r)
    {
        SEInstr in;
        in.op = SEOp::LoadName;
        in.a = Name(r.token.text);
        in.line = line_;
        Code().insert(Code().begin() + static_cast<ptrdiff_t>(r.insertAt), in);
    }

    // Emits the store for a parsed target; the value was just pushed. For an array item, y holds
    // the item type and the module flag, and b tells Set from a plain store.
    void Store(Ref& r, bool set)
    {
        switch (r.kind) {
        case RefKind::Local:
        case RefKind::Module:
            if (r.var.isConst) Fail(kSESynAssignConstant, r.token);
            if (r.hasArgs) {
                Emit(SEOp::StoreItem, SlotOf(r.var), static_cast<uint8_t>(r.argc),
                     static_cast<uint16_t>(static_cast<uint16_t>(r.var.item) |
                                           (IsModule(r.var) ? kSEItemModuleFlag : 0)),
                     set ? 1 : 0);
            } else {
                EmitStore(r.var, set);
            }
            return;
        case RefKind::Proc:
            // Only the function being compiled can be assigned to by name, and only without
            // arguments. In the main code current_ is -1, which matches no procedure.
            if (r.hasArgs || r.index != current_ || !f_->proc.isFunction) Fail(kSESynAssignConstant, r.token);
            {
                Variable result;
                result.slot = static_cast<int32_t>(f_->proc.parameters.size());
                result.type = f_->proc.result;
                EmitStore(result, set);
            }
            return;
        case RefKind::Member:
            Emit(SEOp::SetMember, r.index, static_cast<uint8_t>(r.argc), set ? 1 : 0);
            return;
        case RefKind::Unknown:
            if (r.hasArgs) {
                InsertLookup(r);
                Emit(SEOp::SetMember, Name(u""), static_cast<uint8_t>(r.argc), set ? 1 : 0);
            } else {
                // In "x = x + 1" with a new x, the left side is parsed as Unknown and the right
                // side then creates the variable. Looking it up again avoids declaring it twice.
                std::optional<Variable> made = FindVariable(r.token.lower);  // by the value's own use
                EmitStore(made ? *made : Implicit(r.token), set);
            }
            return;
        case RefKind::Value:
            if (!r.hasArgs) Fail(kSESynAssignConstant, r.token);
            Emit(SEOp::SetMember, Name(u""), static_cast<uint8_t>(r.argc), set ? 1 : 0);
            return;
        default:
            Fail(kSESynAssignConstant, r.token);
        }
    }

    // Pushes the value of a reference.
    void Materialize(Ref& r)
    {
        // Emits whatever instruction the reference still needs. Values that are already on the
        // stack need nothing more unless arguments have been collected.
        switch (r.kind) {
        case RefKind::Value:
            if (r.hasArgs) Emit(SEOp::Index, 0, static_cast<uint8_t>(r.argc));
            break;
        case RefKind::Local:
        case RefKind::Module:
            if (r.hasArgs) {
                // the indexes are on the stack: the array goes under them
                SEInstr in;
                in.op = IsModule(r.var) ? SEOp::LoadModule : SEOp::LoadLocal;
                in.a = SlotOf(r.var);
                in.line = line_;
                Code().insert(Code().begin() + static_cast<ptrdiff_t>(r.insertAt), in);
                Emit(SEOp::Index, 0, static_cast<uint8_t>(r.argc));
            } else if (r.var.implicit) {
                // The name is looked up at run time, with y as the variable's own slot to fall
                // back on: x = 1 says there is such a slot, x = 0 that there is none.
                Emit(SEOp::LoadName, Name(r.token.text), 1, static_cast<uint16_t>(r.var.slot));
            } else {
                EmitLoad(r.var);
            }
            break;
        case RefKind::Proc:
            // The argument count is not compared with the parameters, because the called procedure
            // may not have been parsed yet.
            Emit(SEOp::Call, r.index, static_cast<uint8_t>(r.argc));
            break;
        case RefKind::Builtin: {
            const SEBuiltinRow& row = SEBuiltinInfo(static_cast<SEBuiltin>(r.index));
            // The built-in table is known in advance, so a wrong number of arguments is already a
            // syntax fault. A name without parentheses counts as 0 arguments.
            if (r.argc < row.fewest || r.argc > row.most) Fail(kSESynSyntax, r.token);
            Emit(SEOp::Builtin, r.index, static_cast<uint8_t>(r.argc));
            break;
        }
        case RefKind::Unknown:
            if (r.hasArgs) {
                InsertLookup(r);
                Emit(SEOp::Index, 0, static_cast<uint8_t>(r.argc));
            } else if (explicit_) {
                // Under Option Explicit no variable is made, so the name can only come from the
                // host when the code runs.
                Emit(SEOp::LoadName, Name(r.token.text), 0);
            } else {
                Variable v = Implicit(r.token);
                Emit(SEOp::LoadName, Name(r.token.text), 1, static_cast<uint16_t>(v.slot));
            }
            break;
        case RefKind::Member:
            Emit(SEOp::GetMember, r.index, static_cast<uint8_t>(r.argc));
            break;
        case RefKind::Err:
            Emit(SEOp::ErrGet, 0, static_cast<uint8_t>(r.index));
            break;
        }
        // The reference now stands for the value on the stack, so a second call emits nothing
        // more. The token is kept for error positions.
        r = Ref{RefKind::Value, {}, 0, false, 0, 0, r.token};
    }

    // An argument list: values, left-out ones, and plain variables by reference when refs.
    uint32_t Arguments(bool refs, bool parens)
    {
        // Returns how many values were pushed, left-out ones included. parens means the opening
        // parenthesis has been consumed and the closing one is to be consumed here.
        uint32_t n = 0;
        // "()" is no argument at all, and must be caught before the loop, which would count it as
        // one left out.
        if (parens && AcceptOp(u")")) return 0;
        for (;;) {
            if (AtOp(u",") || (parens && AtOp(u")")) || (!parens && AtEnd())) {
                // Keeps the positions right: f(, 2) pushes Missing and 2 and returns 2, and f(1, )
                // also returns 2.
                Emit(SEOp::Missing);
            } else if (refs && Peek().kind == SETok::Name && IsPlainEnd(Peek(1), parens) &&
                       FindVariable(Peek().lower) && !FindVariable(Peek().lower)->isConst &&
                       !FindVariable(Peek().lower)->implicit) {
                // Only a name that fills the whole argument gets here. f(x) passes the variable;
                // f((x)), f(x + 0) and f(a(1)) pass values, and so does a constant.
                Variable v = *FindVariable(Next().lower);
                Emit(IsModule(v) ? SEOp::RefModule : SEOp::RefLocal, SlotOf(v));
            } else {
                bool plainName = refs && Peek().kind == SETok::Name && IsPlainEnd(Peek(1), parens);
                uint32_t start = Here();
                Expression();
                // a variable made by its use goes by reference too, unless the host owns the name
                if (plainName && Here() == start + 1 && Code().back().op == SEOp::LoadName &&
                    Code().back().x == 1)
                    Code().back().x = 2;
            }
            if (++n > kSEMaxArguments) Fail(kSESynTooLarge, Peek());
            if (!AcceptOp(u",")) break;
        }
        if (parens) ExpectOp(u")");
        return n;
    }
    // Tells whether an argument ends at this token. With parentheses a line end does not count;
    // without them a closing parenthesis does not.
    bool IsPlainEnd(const SEToken& t, bool parens) const
    {
        if (t.kind == SETok::Op) return t.text == u"," || (parens && t.text == u")");
        return !parens && (t.kind == SETok::End || t.kind == SETok::Eof);
    }

    // A name, member chain or call, left for its user to load, store or call.
    Ref Reference()
    {
        // Parses the start of the chain, then loops over .member and (arguments). Each further
        // link first materialises what came before, so only the last link is left open for the
        // caller.
        Depth depth(this);
        Ref r;
        r.token = Peek();
        const SEToken& t = Peek();
        if (t.kind == SETok::Bracket) {
            ++p_;
            Emit(SEOp::Bind, Name(t.text));
        } else if (t.kind == SETok::Dollar) {
            ++p_;
            Emit(SEOp::HostConstant, Name(t.text));
        } else if (t.kind == SETok::Op && t.text == u"." && t.spaceBefore) {
            if (f_->withs.empty()) Fail(kSESynInvalidHere, t);
            // The dot is not consumed here; the loop below reads it and the member's name as for
            // any other object.
            Emit(SEOp::LoadLocal, f_->withs.back());
        } else if (t.kind == SETok::Name) {
            ++p_;
            NameRef(t, &r);
        } else {
            Fail(kSESynExpression, t);
        }
        for (;;) {
            if (AtOp(u".")) {
                if (r.kind == RefKind::Err) Fail(kSESynSyntax, Peek());
                Materialize(r);
                ++p_;
                const SEToken& member = Next();
                if (member.kind != SETok::Name && member.kind != SETok::Bracket) Fail(kSESynName, member);
                r.kind = RefKind::Member;
                r.index = Name(member.text);
                r.token = member;
                r.hasArgs = false;
                r.argc = 0;
                // A space matters after a member: "obj.Add (x)" as a statement leaves the
                // parenthesis to CallOf, which parses it as part of an expression and so passes x
                // by value.
                if (AtOp(u"(") && !Peek().spaceBefore) {
                    ++p_;
                    r.argc = Arguments(true, true);
                    r.hasArgs = true;
                }
                continue;
            }
            if (AtOp(u"(") && !Peek().spaceBefore &&
                (r.kind == RefKind::Value || r.kind == RefKind::Member)) {
                // For obj.f(1)(2) this first completes f(1), and the second list then indexes its
                // result.
                Materialize(r);
                ++p_;
                r.argc = Arguments(false, true);
                r.hasArgs = true;
                continue;
            }
            break;
        }
        return r;
    }

    // Decides what a name means, in this order: Err, a variable, a procedure, a built-in, and
    // otherwise a name for the host. Changing the order changes which one hides the other.
    void NameRef(const SEToken& t, Ref* r)
    {
        bool parens = AtOp(u"(");
        if (IsWord(t, u"err") && !FindVariable(t.lower)) {
            r->kind = RefKind::Err;
            if (AtOp(u".")) {
                ++p_;
                const SEToken& m = ExpectName();
                static const char16_t* const kFields[] = {u"number", u"description", u"source"};
                // The bare word Err skips this and keeps the index 0, which is Number.
                r->index = -1;
                for (int i = 0; i < 3; ++i)
                    if (m.lower == kFields[i]) r->index = i;
                if (r->index < 0) Fail(kSESynSyntax, m);
            }
            return;
        }
        if (std::optional<Variable> v = FindVariable(t.lower)) {
            r->kind = IsModule(*v) ? RefKind::Module : RefKind::Local;
            r->var = *v;
            // Here, before the indexes are emitted, is where Materialize will insert the load of
            // the array.
            r->insertAt = Here();
            if (parens) {
                ++p_;
                r->argc = Arguments(false, true);
                r->hasArgs = true;
            }
            return;
        }
        if (auto it = procIndex_.find(t.lower); it != procIndex_.end()) {
            // Inside function F, "F = F + 1" reads and writes the result slot, while a recursive
            // call needs parentheses, F(). A following dot also makes it a call, whose result then
            // gives the member.
            if (it->second == current_ && f_->proc.isFunction && !parens && !AtOp(u".")) {
                // a function's own name without arguments is its result
                r->kind = RefKind::Local;
                r->var.slot = static_cast<int32_t>(f_->proc.parameters.size());
                r->var.type = f_->proc.result;
                r->var.item = f_->proc.result;
                return;
            }
            r->kind = RefKind::Proc;
            r->index = it->second;
            if (parens) {
                ++p_;
                r->argc = Arguments(true, true);
                r->hasArgs = true;
            }
            return;
        }
        int builtin = SEFindBuiltin(t.lower);
        // The $ form of a built-in is the same function; with any other suffix the name is not
        // taken as a built-in.
        if (builtin >= 0 && (!t.suffix || t.suffix == '$')) {
            r->kind = RefKind::Builtin;
            r->index = builtin;
            if (parens) {
                ++p_;
                r->argc = Arguments(false, true);
                r->hasArgs = true;
            }
            return;
        }
        r->kind = RefKind::Unknown;
        // Set even without parentheses, because CallOf may still parse arguments after the name.
        r->insertAt = Here();
        if (parens) {
            ++p_;
            r->argc = Arguments(true, true);
            r->hasArgs = true;
        }
    }

    // ---- expressions, loosest first
    void Expression()
    {
        // Leaves exactly one value on the stack. The descent runs from Binary through Not,
        // comparison and arithmetic down to Primary.
        Depth depth(this);
        Binary(0);
    }

    // One word operator per level, in the first element of each array.
    struct Level {
        const char16_t* ops[3];
        SEOperator codes[3];
    };
    static const Level* Levels()
    {
        static const Level kLevels[] = {
            {{u"imp"}, {SEOperator::Imp}}, {{u"eqv"}, {SEOperator::Eqv}}, {{u"xor"}, {SEOperator::Xor}},
            {{u"or"}, {SEOperator::Or}},   {{u"and"}, {SEOperator::And}},
        };
        return kLevels;
    }

    // Parses a left-associative run at this level over the next tighter one; past the last table
    // row comes Not. Both operands are evaluated before the operator, so And and Or do not skip
    // their right side.
    void Binary(int level)
    {
        if (level == 5) return NotLevel();
        Binary(level + 1);
        const Level& l = Levels()[level];
        while (AtWord(l.ops[0])) {
            ++p_;
            Binary(level + 1);
            Emit(SEOp::Binary, 0, static_cast<uint8_t>(l.codes[0]));
        }
    }

    // Binds looser than comparison and tighter than And: "Not a = b And c" is (Not (a = b)) And c.
    void NotLevel()
    {
        if (Accept(u"not")) {
            Depth depth(this);
            NotLevel();
            Emit(SEOp::Unary, 0, static_cast<uint8_t>(SEOperator::Not));
            return;
        }
        Comparison();
    }

    // Comparisons share one level and group from the left: "a = b = c" compares the result of a =
    // b with c. Is belongs to the same level.
    void Comparison()
    {
        Arithmetic();
        for (;;) {
            static const std::pair<const char16_t*, SEOperator> kOps[] = {
                {u"=", SEOperator::Eq}, {u"<>", SEOperator::Ne}, {u"<", SEOperator::Lt},
                {u">", SEOperator::Gt}, {u"<=", SEOperator::Le}, {u">=", SEOperator::Ge},
            };
            std::optional<SEOperator> op;
            for (auto& [text, code] : kOps)
                if (AtOp(text)) op = code;
            if (AtWord(u"is")) op = SEOperator::Is;
            if (!op) return;
            ++p_;
            Arithmetic();
            Emit(SEOp::Binary, 0, static_cast<uint8_t>(*op));
        }
    }

    // The arithmetic levels, loosest first: each a left-associative run of its signs (or its
    // word) over the next level, the tightest over negation.
    struct ArithmeticLevel {
        // A level with one operator leaves the second entry's text null, which Arithmetic tests
        // before comparing.
        std::pair<const char16_t*, SEOperator> ops[2];
        bool word;
    };
    static constexpr ArithmeticLevel kArithmetic[] = {
        {{{u"&", SEOperator::Concat}, {}}, false},
        {{{u"+", SEOperator::Add}, {u"-", SEOperator::Sub}}, false},
        {{{u"mod", SEOperator::Mod}, {}}, true},
        {{{u"\\", SEOperator::IntDiv}, {}}, false},
        {{{u"*", SEOperator::Mul}, {u"/", SEOperator::Div}}, false},
    };

    // Recurses to the tighter level for each operand. In "7 Mod 2 * 2" the product is made first,
    // giving 7 Mod 4 = 3, and "a" & 1 + 2 joins the text with 3.
    void Arithmetic(size_t level = 0)
    {
        if (level == std::size(kArithmetic)) return Negation();
        const ArithmeticLevel& l = kArithmetic[level];
        Arithmetic(level + 1);
        for (;;) {
            std::optional<SEOperator> op;
            for (auto& [text, code] : l.ops)
                if (text && (l.word ? AtWord(text) : AtOp(text))) op = code;
            if (!op) return;
            ++p_;
            Arithmetic(level + 1);
            Emit(SEOp::Binary, 0, static_cast<uint8_t>(*op));
        }
    }

    // Sits above Power, so -2 ^ 2 is -(2 ^ 2) = -4. A unary plus emits no instruction.
    void Negation()
    {
        if (AcceptOp(u"-")) {
            Depth depth(this);
            Negation();
            Emit(SEOp::Unary, 0, static_cast<uint8_t>(SEOperator::Neg));
            return;
        }
        if (AcceptOp(u"+")) {
            Depth depth(this);
            return Negation();
        }
        Power();
    }

    // Groups from the left: 2 ^ 3 ^ 2 is 8 ^ 2 = 64. A minus after ^ has to be handled here, as
    // Primary does not accept signs; it applies to that one exponent only.
    void Power()
    {
        Primary();
        while (AcceptOp(u"^")) {
            if (AcceptOp(u"-")) {  // 2 ^ -1
                Primary();
                Emit(SEOp::Unary, 0, static_cast<uint8_t>(SEOperator::Neg));
            } else {
                Primary();
            }
            Emit(SEOp::Binary, 0, static_cast<uint8_t>(SEOperator::Pow));
        }
    }

    // Literals become constants; names and chains go through Reference and are loaded at once. A
    // literal word with a type suffix is treated as an ordinary name.
    void Primary()
    {
        const SEToken& t = Peek();
        switch (t.kind) {
        case SETok::Number:
            ++p_;
            Emit(SEOp::Const, Constant(t.value));
            return;
        case SETok::Text:
            ++p_;
            Emit(SEOp::Const, Constant(SEMakeText(t.text)));
            return;
        case SETok::Date: {
            double check;
            // The parse only checks the literal, so that a bad one is reported with its position.
            // The text itself is stored, and the DateLiteral built-in converts it when the code
            // runs.
            if (!SEParseDate(t.text, 2000, 30, &check)) Fail(kSESynLiteral, t);
            ++p_;
            Emit(SEOp::Const, Constant(SEMakeText(t.text)));
            Emit(SEOp::Builtin, static_cast<int32_t>(SEBuiltin::DateLiteral), 1);
            return;
        }
        case SETok::Op:
            if (t.text == u"(") {
                ++p_;
                Expression();
                ExpectOp(u")");
                return;
            }
            // A dot after a space starts a member of the enclosing With, which Reference handles.
            if (t.text == u"." && t.spaceBefore) break;
            Fail(kSESynExpression, t);
        case SETok::Name:
            if (!t.suffix) {
                SEValue v;
                bool literal = true;
                if (t.lower == u"true" || t.lower == u"false")
                    v = SEMakeBoolean(t.lower == u"true");
                else if (t.lower == u"nothing")
                    v.type = SEType::Object;
                else if (t.lower == u"null")
                    v.type = SEType::Null;
                else if (t.lower == u"empty")
                    v.type = SEType::Empty;
                else
                    literal = false;
                if (literal) {
                    ++p_;
                    Emit(SEOp::Const, Constant(v));
                    return;
                }
                // Reports an operator or block word where a value should be, as in "x = And",
                // instead of treating it as a name.
                if (IsReserved(t.lower)) Fail(kSESynExpression, t);
            }
            break;
        case SETok::Bracket:
        case SETok::Dollar:
            break;
        default:
            Fail(kSESynExpression, t);
        }
        bool hostConstant = t.kind == SETok::Dollar;
        Ref r = Reference();
        bool isConstant =
            (r.kind == RefKind::Local || r.kind == RefKind::Module) && r.var.isConst && !r.hasArgs;
        // Literals returned earlier, so what is left here must be a script constant or a $
        // constant.
        if (constantsOnly_ && !hostConstant && !isConstant) Fail(kSESynConstant, r.token);
        Materialize(r);
    }

    static bool IsReserved(const std::u16string& w)
    {
        static const char16_t* const kWords[] = {u"and",  u"or",   u"xor", u"eqv",  u"imp",  u"mod",
                                                 u"is",   u"then", u"to",  u"step", u"else", u"end",
                                                 u"next", u"loop", u"dim", u"if"};
        for (const char16_t* k : kWords)
            if (w == k) return true;
        return false;
    }

    // ---- blocks
    // Statements up to one of the words (a line starting with it); returns its index.
    int Block(std::initializer_list<const char16_t*> words, const SEToken& opener)
    {
        // Stops at the closing word without consuming it, so the caller can tell which one it was
        // and skip it: one token, or two for "end if".
        Depth depth(this);
        for (;;) {
            if (Peek().kind == SETok::Eof) Fail(kSESynUnclosedBlock, opener);
            if (Peek().kind == SETok::End) {
                ++p_;
                continue;
            }
            int i = 0;
            for (const char16_t* w : words) {
                std::u16string_view word(w);
                size_t space = word.find(' ');
                if (space == std::u16string_view::npos
                        ? AtWord(w)
                        : (IsWord(Peek(), std::u16string(word.substr(0, space)).c_str()) &&
                           IsWord(Peek(1), std::u16string(word.substr(space + 1)).c_str())))
                    return i;
                ++i;
            }
            // The procedure ends while the block is open. Reporting the opener points at the
            // unclosed block instead of the End line.
            if (AtWord(u"end") && (AtWord(u"sub", 1) || AtWord(u"function", 1)))
                Fail(kSESynUnclosedBlock, opener);
            StatementLine();
        }
    }

    // Each arm's condition jumps to the next arm when false, and each arm ends with a jump to the
    // end. If two arms have the code condition 0, test 1, body 2-3, jump 4, condition 5, test 6,
    // body 7-8, jump 9, then 1 goes to 5, 6 goes to 10, and both 4 and 9 go to 10.
    void If()
    {
        const SEToken opener = Next();
        uint32_t start = Here();
        Expression();
        Expect(u"then");
        size_t skip = Emit(SEOp::JumpFalse);
        Record(start);
        if (!AtEnd()) {
            // the one-line form: statements up to the line's end, an Else part
            bool outer = oneLineIf_;
            // Saved and restored, because one-line Ifs may nest. An Else belongs to the innermost
            // If, whose statements stop at it first.
            oneLineIf_ = true;
            OneLineStatements();
            if (Accept(u"else")) {
                size_t over = Emit(SEOp::Jump);
                Patch(skip, Here());
                OneLineStatements();
                Patch(over, Here());
            } else {
                Patch(skip, Here());
            }
            oneLineIf_ = outer;
            // Only the outermost one-line If consumes the line's end; an inner one leaves it, so
            // that the outer one stops there too.
            if (!oneLineIf_ && Peek().kind == SETok::End) ++p_;
            return;
        }
        ExpectEnd();
        std::vector<size_t> ends;
        for (;;) {
            int which = Block({u"elseif", u"else", u"end if"}, opener);
            if (which == 2) {
                ends.push_back(Emit(SEOp::Jump));
                Patch(skip, Here());
                p_ += 2;
                break;
            }
            ends.push_back(Emit(SEOp::Jump));
            Patch(skip, Here());
            ++p_;
            if (which == 0) {
                uint32_t s = Here();
                line_ = Peek().line;
                Expression();
                Expect(u"then");
                skip = Emit(SEOp::JumpFalse);
                Record(s);
                ExpectEnd();
                continue;
            }
            ExpectEnd();
            Block({u"end if"}, opener);
            p_ += 2;
            // The false jump of the last condition already goes to the Else part, so it must not
            // be patched to the end as well.
            skip = SIZE_MAX;
            break;
        }
        if (skip != SIZE_MAX) Patch(skip, Here());
        for (size_t e : ends) Patch(e, Here());
        ExpectEnd();
    }

    // Statements separated by colons, up to the line's end or an Else, neither of which is
    // consumed.
    void OneLineStatements()
    {
        for (;;) {
            if (Peek().kind == SETok::Eof || (Peek().kind == SETok::End && Peek().text == u"\n") ||
                AtWord(u"else"))
                return;
            if (Peek().kind == SETok::End) {
                ++p_;
                continue;
            }
            Depth depth(this);
            Statement();
        }
    }

    // Compiled as a chain of tests against a saved value. Each Case jumps to the next one when its
    // test fails, and each body jumps to the end when another Case follows.
    void Select()
    {
        const SEToken opener = Next();
        Expect(u"case");
        uint32_t start = Here();
        Expression();
        // The tested expression is evaluated once, into a slot of its own, so nested Selects do
        // not disturb each other.
        int32_t test = NewLocal(kSEVariant);
        Emit(SEOp::StoreLocal, test);
        Record(start);
        ExpectEnd();
        std::vector<size_t> ends;
        size_t skip = SIZE_MAX;
        for (;;) {
            while (Peek().kind == SETok::End) ++p_;
            if (AtWord(u"end") && AtWord(u"select", 1)) {
                p_ += 2;
                break;
            }
            if (!AtWord(u"case")) Fail(kSESynSyntax, Peek());
            const SEToken& caseToken = Next();
            line_ = caseToken.line;
            if (skip != SIZE_MAX) {
                // The jump for the previous body must come before the patch; otherwise that body
                // would run on into the next Case's test.
                ends.push_back(Emit(SEOp::Jump));
                Patch(skip, Here());
                skip = SIZE_MAX;
            }
            bool isElse = Accept(u"else");
            if (!isElse) {
                uint32_t s = Here();
                uint32_t n = 0;
                do {
                    if (Accept(u"is")) {
                        static const std::pair<const char16_t*, SEOperator> kOps[] = {
                            {u"=", SEOperator::Eq}, {u"<>", SEOperator::Ne}, {u"<", SEOperator::Lt},
                            {u">", SEOperator::Gt}, {u"<=", SEOperator::Le}, {u">=", SEOperator::Ge},
                        };
                        std::optional<SEOperator> op;
                        for (auto& [text, code] : kOps)
                            if (AtOp(text)) op = code;
                        if (!op) Fail(kSESynSyntax, Peek());
                        ++p_;
                        Emit(SEOp::LoadLocal, test);
                        Expression();
                        Emit(SEOp::Binary, 0, static_cast<uint8_t>(*op));
                    } else {
                        // "Case 1, 3 To 5" becomes test = 1, then test >= 3 And test <= 5, joined
                        // by Or. All the parts are evaluated, even when the first already matches.
                        Emit(SEOp::LoadLocal, test);
                        Expression();
                        if (Accept(u"to")) {
                            Emit(SEOp::Binary, 0, static_cast<uint8_t>(SEOperator::Ge));
                            Emit(SEOp::LoadLocal, test);
                            Expression();
                            Emit(SEOp::Binary, 0, static_cast<uint8_t>(SEOperator::Le));
                            Emit(SEOp::Binary, 0, static_cast<uint8_t>(SEOperator::And));
                        } else {
                            Emit(SEOp::Binary, 0, static_cast<uint8_t>(SEOperator::Eq));
                        }
                    }
                    // The first part has nothing to be joined with; each later one is combined
                    // with the result so far.
                    if (n++) Emit(SEOp::Binary, 0, static_cast<uint8_t>(SEOperator::Or));
                } while (AcceptOp(u","));
                skip = Emit(SEOp::JumpFalse);
                Record(s);
            }
            if (Peek().kind == SETok::End) ++p_;
            // The index is not needed, since the loop's head looks again at whether a Case or the
            // End Select comes next.
            Block({u"case", u"end select"}, opener);
        }
        if (skip != SIZE_MAX) Patch(skip, Here());
        for (size_t e : ends) Patch(e, Here());
        ExpectEnd();
    }

    // The variable that a For or For Each steps through. It may be undeclared, as in an
    // assignment, but not a constant.
    Variable Counter(const SEToken& name)
    {
        std::optional<Variable> v = FindVariable(name.lower);
        if (!v) v = Implicit(name);
        if (v->isConst) Fail(kSESynAssignConstant, name);
        return *v;
    }

    // The prepare instruction stands before the body and the next instruction after it. The first
    // gets the loop's end patched into a, the second carries the body's start, so the limits or
    // the collection are evaluated once.
    void For()
    {
        const SEToken opener = Next();
        uint32_t start = Here();
        if (Accept(u"each")) {
            const SEToken& name = ExpectName();
            Variable v = Counter(name);
            Expect(u"in");
            Expression();
            int32_t hidden = NewLocal(kSEVariant);
            // The second slot directly follows the first. The pair is passed by its first index,
            // so nothing may be allocated between the two calls.
            NewLocal(kSEVariant);
            size_t prep = Emit(SEOp::EachPrep, 0, CounterFlags(v), static_cast<uint16_t>(SlotOf(v)), hidden);
            Record(start);
            ExpectEnd();
            uint32_t body = Here();
            f_->loops.push_back({true, hidden, {}});
            Block({u"next"}, opener);
            ++p_;
            // The step back is attributed to the For Each line and not to the last line of the
            // body.
            line_ = opener.line;
            if (Peek().kind == SETok::Name && !IsWord(Peek(), u"else")) ++p_;
            uint32_t s = Here();
            Emit(SEOp::EachNext, static_cast<int32_t>(body), CounterFlags(v),
                 static_cast<uint16_t>(SlotOf(v)), hidden);
            Record(s);
            Patch(prep, Here());
            // Exits land behind the EachNext instruction, so Exit has to close the walk itself
            // with EachEnd.
            for (size_t e : f_->loops.back().exits) Patch(e, Here());
            f_->loops.pop_back();
            ExpectEnd();
            return;
        }
        const SEToken& name = ExpectName();
        Variable v = Counter(name);
        ExpectOp(u"=");
        Expression();
        Expect(u"to");
        Expression();
        if (Accept(u"step")) {
            Expression();
        } else {
            // Without Step the increment is an Integer 1, so the prepare instruction finds start,
            // limit and step on the stack in either form.
            SEValue one;
            one.type = SEType::Integer;
            one.integer = 1;
            Emit(SEOp::Const, Constant(one));
        }
        int32_t hidden = NewLocal(kSEVariant);
        NewLocal(kSEVariant);
        size_t prep = Emit(SEOp::ForPrep, 0, CounterFlags(v), static_cast<uint16_t>(SlotOf(v)), hidden);
        Record(start);
        ExpectEnd();
        uint32_t body = Here();
        f_->loops.push_back({true, -1, {}});
        Block({u"next"}, opener);
        ++p_;
        if (Peek().kind == SETok::Name) {
            // The name after Next is optional, but if given it must be this loop's counter.
            if (Peek().lower != name.lower) Fail(kSESynSyntax, Peek());
            ++p_;
        }
        uint32_t s = Here();
        Emit(SEOp::ForNext, static_cast<int32_t>(body), CounterFlags(v), static_cast<uint16_t>(SlotOf(v)),
             hidden);
        Record(s);
        Patch(prep, Here());
        for (size_t e : f_->loops.back().exits) Patch(e, Here());
        f_->loops.pop_back();
        ExpectEnd();
    }

    // The condition of Do While / Until: JumpFalse's place to patch, or the jump out.
    void Do()
    {
        // The condition may stand at the top, at the bottom, at both or at neither. Jumps back to
        // top are emitted complete; those that leave the loop are collected in outs.
        const SEToken opener = Next();
        uint32_t top = Here();
        std::vector<size_t> outs;
        if (AtWord(u"while") || AtWord(u"until")) {
            bool until = Next().lower == u"until";
            uint32_t s = Here();
            Expression();
            if (until) {
                // The only conditional jump used here is on false, so Until takes two
                // instructions: false skips to the body, true runs into the jump out.
                size_t toBody = Emit(SEOp::JumpFalse);
                outs.push_back(Emit(SEOp::Jump));
                Patch(toBody, Here());
            } else {
                outs.push_back(Emit(SEOp::JumpFalse));
            }
            Record(s);
        }
        ExpectEnd();
        f_->loops.push_back({false, -1, {}});
        Block({u"loop"}, opener);
        const SEToken& loop = Next();
        line_ = loop.line;
        uint32_t s = Here();
        if (AtWord(u"while") || AtWord(u"until")) {
            bool until = Next().lower == u"until";
            Expression();
            if (until) {
                // At the bottom Until is the shorter form: false goes back to the top, and true
                // falls out of the loop.
                Emit(SEOp::JumpFalse, static_cast<int32_t>(top));
            } else {
                outs.push_back(Emit(SEOp::JumpFalse));
                Emit(SEOp::Jump, static_cast<int32_t>(top));
            }
        } else {
            Emit(SEOp::Jump, static_cast<int32_t>(top));
        }
        Record(s);
        for (size_t e : outs) Patch(e, Here());
        for (size_t e : f_->loops.back().exits) Patch(e, Here());
        f_->loops.pop_back();
        ExpectEnd();
    }

    // Has no entry in loops, so an Exit Do inside it leaves the enclosing Do, if there is one.
    void While()
    {
        const SEToken opener = Next();
        uint32_t top = Here();
        Expression();
        size_t out = Emit(SEOp::JumpFalse);
        Record(top);
        ExpectEnd();
        Block({u"wend"}, opener);
        ++p_;
        uint32_t s = Here();
        Emit(SEOp::Jump, static_cast<int32_t>(top));
        Record(s);
        Patch(out, Here());
        ExpectEnd();
    }

    // The object is evaluated once and kept in a hidden slot that each leading dot in the body
    // loads.
    void With()
    {
        const SEToken opener = Next();
        uint32_t start = Here();
        Expression();
        int32_t slot = NewLocal(kSEVariant);
        Emit(SEOp::SetLocal, slot);
        Record(start);
        ExpectEnd();
        // Pushed only after the expression, so that "With .Child" inside another With refers to
        // the outer object.
        f_->withs.push_back(slot);
        Block({u"end with"}, opener);
        p_ += 2;
        f_->withs.pop_back();
        ExpectEnd();
    }

    // Exit For and Exit Do look for the innermost open loop of their own kind, passing over loops
    // of the other kind.
    void Exit()
    {
        const SEToken& exit = Next();
        uint32_t start = Here();
        const SEToken& what = ExpectName();
        if (IsWord(what, u"sub") || IsWord(what, u"function")) {
            // The word must match the kind of procedure, and the main code has none to leave.
            if (f_->isMain || f_->proc.isFunction != IsWord(what, u"function")) Fail(kSESynInvalidHere, what);
            Emit(SEOp::Return);
        } else if (IsWord(what, u"for") || IsWord(what, u"do")) {
            bool isFor = IsWord(what, u"for");
            auto it = std::find_if(f_->loops.rbegin(), f_->loops.rend(),
                                   [&](const Loop& l) { return l.isFor == isFor; });
            if (it == f_->loops.rend()) Fail(kSESynInvalidHere, exit);
            // walks of the loops left end here
            for (auto j = f_->loops.rbegin(); j != it + 1; ++j)
                if (j->walkSlot >= 0) Emit(SEOp::EachEnd, 0, 0, 0, j->walkSlot);
            it->exits.push_back(Emit(SEOp::Jump));
        } else {
            Fail(kSESynSyntax, what);
        }
        ExpectEnd();
        Record(start);
    }

    // x tells the forms apart: 0 for GoTo 0, 1 for Resume Next, 2 for a label, whose offset
    // FinishFrame writes into a.
    void OnError()
    {
        ++p_;
        uint32_t start = Here();
        Expect(u"error");
        if (Accept(u"resume")) {
            Expect(u"next");
            Emit(SEOp::OnError, 0, 1);
        } else {
            Expect(u"goto");
            // The literal 0 is taken as the form without a handler, so a line labelled 0 cannot be
            // named here.
            if (Peek().kind == SETok::Number && Peek().value.integer == 0 &&
                Peek().value.type == SEType::Integer) {
                ++p_;
                Emit(SEOp::OnError, 0, 0);
            } else {
                GotoTarget(Emit(SEOp::OnError, 0, 2));
            }
        }
        ExpectEnd();
        Record(start);
    }

    // Uses the same kind of code in x: 0 for Resume alone or Resume 0, 1 for Resume Next, 2 for a
    // label. In the second form the condition itself consumes the 0.
    void Resume()
    {
        ++p_;
        uint32_t start = Here();
        if (Accept(u"next")) {
            Emit(SEOp::Resume, 0, 1);
        } else if (AtEnd() || (Peek().kind == SETok::Number && Peek().value.integer == 0 && (++p_, true))) {
            Emit(SEOp::Resume, 0, 0);
        } else {
            GotoTarget(Emit(SEOp::Resume, 0, 2));
        }
        ExpectEnd();
        Record(start);
    }

    // Not changed after construction, so the many references to tokens held across parsing calls
    // stay valid.
    std::vector<SEToken> t_;
    size_t p_ = 0;
    int depth_ = 0;
    int32_t current_ = -1;  // the procedure being compiled
    // Copied into each emitted instruction. Statement sets it from its first token, and the block
    // statements set it again for their later parts.
    uint32_t line_ = 1;
    bool explicit_ = false;
    bool oneLineIf_ = false;
    // While set, code goes to init_ and no statement ranges are recorded.
    bool inInit_ = false;
    bool constantsOnly_ = false;  // a Const's value: literals, constants and operators
    std::shared_ptr<SEModule> module_;
    // Lower-case name to index; the same index is used for procs_, procTokens_ and done_.
    std::map<std::u16string, int32_t> procIndex_;
    std::vector<Frame> procs_;
    std::vector<SEToken> procTokens_;
    std::vector<bool> done_;
    Frame main_;
    // Points into this same object, so a copied or moved Compiler would still refer to the old
    // one's main_.
    Frame* f_ = &main_;
    // Stores of constants and sizing of arrays at module level, in source order; Run puts it in
    // front of the main code.
    std::vector<SEInstr> init_;
    std::map<std::u16string, Variable> moduleVars_;
    std::map<std::u16string, int32_t> names_;
    std::map<std::tuple<int, int64_t, uint64_t, std::u16string>, int32_t> constants_;
};

}  // namespace

// Returns the module, or null with the position and number of the first fault in error.
// Compilation stops at that fault, and no partial module is handed out.
std::shared_ptr<const SEModule> SECompile(std::u16string_view source, SESyntaxError* error)
{
    // error may be null; the lexer and the handler below then write to this one, so neither needs
    // a check.
    SESyntaxError local;
    SESyntaxError* e = error ? error : &local;
    std::vector<SEToken> tokens;
    if (!SELex(source, &tokens, e)) {
        e->text = "";
        return nullptr;
    }
    try {
        Compiler compiler(std::move(tokens));
        return compiler.Run();
    } catch (const SyntaxFault& fault) {
        e->number = fault.number;
        e->line = fault.line;
        e->column = fault.column;
        return nullptr;
    }
}
