// The script language: the classic dialect that recorded statements and stored scripts are
// written in. Source text compiles into a module (its procedures and main code, complete on
// its own so that a file holding only the compiled stream still runs), which a machine runs
// against a host. The language knows nothing of the product: every member of a product
// object, every bound name, every constant and every message box goes through the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Value types. A declaration without a type (or As Variant) is kSEVariant.
enum class SEType : uint8_t {
    Empty,
    Null,
    Integer,  // 16 bits
    Long,  // 32 bits
    Single,
    Double,
    Currency,  // ten-thousandths in 64 bits
    Date,  // a date serial with the time as its fraction
    String,
    Object,  // a product object held by its handle serial; serial 0 is Nothing
    Boolean,  // -1 true, 0 false
    Array,
};
inline constexpr SEType kSEVariant = SEType::Empty;

struct SEArray;

// A script value: plain data. A product object is only its handle serial and class code; the
// host keeps a reference for every serial it hands out and lets them go with the machine, so
// copying or dropping a value never calls the host.
struct SEValue {
    SEType type = SEType::Empty;
    int64_t integer = 0;  // Integer, Long, Boolean, Currency
    double real = 0;  // Single, Double, Date
    std::u16string text;  // String
    uint32_t object = 0;  // Object: the handle serial
    uint32_t classCode = 0;  // Object: the first word of its class identifier
    std::shared_ptr<SEArray> array;  // Array, shared until written (copy on write)
    bool missing = false;  // an argument left out of a list (its type Empty)
};

struct SEArray {
    std::vector<int32_t> lower, upper;  // per dimension, inclusive
    std::vector<SEValue> items;  // first dimension fastest
};

// A syntax error: its place in the source (1-based) and the engine's text.
struct SESyntaxError {
    uint32_t number = 0;
    uint32_t line = 0;
    uint32_t column = 0;
    std::string text;
};

// A run-time error that no On Error handler took.
struct SERunError {
    uint32_t number = 0;
    std::u16string text;
    std::u16string procedure;
    uint32_t line = 0;
};

// What a run asks of the outside. Every answer is 0 or the number of a run-time error (the
// host gives its text through LastErrorText).
class SEHost {
public:
    // Members of product objects by name; arguments in order, by-reference ones written back.
    // An empty name is the object's default member.
    virtual uint32_t GetMember(const SEValue& object, std::u16string_view name,
                               std::vector<SEValue>& arguments, SEValue* out) = 0;
    // `set` is true for a Set statement (an object assigned by reference).
    virtual uint32_t SetMember(const SEValue& object, std::u16string_view name,
                               std::vector<SEValue>& arguments, const SEValue& value, bool set) = 0;
    // A method call; out is null when the caller does not use a result.
    virtual uint32_t CallMember(const SEValue& object, std::u16string_view name,
                                std::vector<SEValue>& arguments, SEValue* out) = 0;
    // Whether two objects are the same product object (the Is operator).
    virtual uint32_t SameObject(const SEValue& a, const SEValue& b, bool* same) = 0;
    // For Each over a product collection: state is the walk's number, found 0 after the last.
    virtual uint32_t WalkFirst(const SEValue& collection, uint32_t* state, SEValue* item, bool* found) = 0;
    virtual uint32_t WalkNext(uint32_t state, SEValue* item, bool* found) = 0;
    virtual void WalkEnd(uint32_t state) = 0;

    // Names: `[name]` (brackets undone), `$Name` constants, and the host's global names, which
    // answer false when the name is not one of them (the machine then takes it as a variable,
    // and does not ask for that name again: the set of global names is fixed for a machine).
    virtual uint32_t BindName(std::u16string_view name, SEValue* out) = 0;
    virtual uint32_t Constant(std::u16string_view name, SEValue* out) = 0;
    virtual bool Global(std::u16string_view name, SEValue* out) = 0;

    // The stop poll, at every loop's back edge and every call: true ends the run with a
    // user break. Yield lets the application run (DoEvents); a run on a task may be resumed
    // later from inside it.
    virtual bool StopRequested() = 0;
    virtual void Yield() = 0;

    // The built-ins that are host messages.
    virtual void Beep() = 0;
    virtual std::u16string CommandLine() = 0;
    virtual uint32_t MessageBox(std::u16string_view prompt, int32_t buttons, std::u16string_view title,
                                int32_t* answer) = 0;
    // cancelled: the user cancelled (the answer is then "").
    virtual uint32_t InputBox(std::u16string_view prompt, std::u16string_view title,
                              std::u16string_view initial, std::u16string* answer, bool* cancelled) = 0;
    virtual uint32_t Evaluate(std::u16string_view formula, SEValue* out) = 0;
    // Two-digit years: a year below pivot is in the century of `year`, else the one before.
    virtual void YearWindow(uint32_t* year, uint32_t* pivot) = 0;
    virtual std::u16string LastErrorText() = 0;

protected:
    ~SEHost() = default;
};

// A compiled module. Immutable once made; machines share it.
class SEModule;

// A procedure of a module as callers see it (signatures of functions called from formulas).
struct SEParameterInfo {
    std::u16string name;
    SEType type = kSEVariant;
    bool byRef = true;
    bool optional = false;
};
struct SEProcedureInfo {
    std::u16string name;
    bool isFunction = false;
    SEType result = kSEVariant;  // a Function's; a Sub's is Empty
    std::vector<SEParameterInfo> parameters;
    uint32_t line = 0;
};

// Compiles source text (lines end with CR LF, CR or LF). Null with the error on a syntax error.
std::shared_ptr<const SEModule> SECompile(std::u16string_view source, SESyntaxError* error);
std::vector<SEProcedureInfo> SEProcedures(const SEModule& module);
bool SEHasMainCode(const SEModule& module);

// The compiled stream: a version word, then the module. A stream of another version is not
// read (the caller compiles the source again); a damaged one is refused whole.
inline constexpr uint32_t kSECompiledVersion = 1;
enum class SELoad : uint8_t { Loaded, UnknownVersion, Damaged };
std::vector<uint8_t> SESaveCompiled(const SEModule& module);
SELoad SELoadCompiled(const uint8_t* data, size_t size, std::shared_ptr<const SEModule>* out);

// A run of a module: its module-level variables live as long as the machine. Not re-entrant
// across machines' hosts: one host per machine, user-interface thread only.
class SEMachine {
public:
    SEMachine(std::shared_ptr<const SEModule> module, SEHost* host);
    ~SEMachine();
    SEMachine(const SEMachine&) = delete;
    SEMachine& operator=(const SEMachine&) = delete;

    // Runs the procedure named (case ignored) with the arguments (by-reference ones written
    // back); 0, or the number of the run-time error that ended it, described in error.
    uint32_t Call(std::u16string_view name, std::vector<SEValue>& arguments, SEValue* result,
                  SERunError* error);
    uint32_t RunMain(SERunError* error);  // the module-level statements
    const SEModule& Module() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Conversions a host needs for the values it passes: the dialect's rules (a number's text in
// the invariant form, True -1, False 0), 0 or the run-time error number (13 type mismatch,
// 6 overflow).
uint32_t SEToDouble(const SEValue& value, double* out);
uint32_t SEToText(const SEValue& value, std::u16string* out);
