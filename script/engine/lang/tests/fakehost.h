// A host for the language's tests: product objects are numbers, every member access is
// written to a log, a collection of class 'COLL' walks 10, 20, 30.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "script/engine/lang/selang.h"

// U and A convert one character at a time without decoding, so plain ASCII is all that survives
// the trip both ways.
inline std::u16string U(std::string_view s) { return std::u16string(s.begin(), s.end()); }
inline std::string A(std::u16string_view s) { return std::string(s.begin(), s.end()); }

inline constexpr uint32_t kCollectionClass = 0x4C4C4F43;  // 'COLL'

// The serial alone is an object's identity, as SameObject compares nothing else. classCode matters
// only to WalkFirst, which refuses any collection without kCollectionClass.
inline SEValue Object(uint32_t serial, uint32_t classCode = 0)
{
    SEValue v;
    v.type = SEType::Object;
    v.object = serial;
    v.classCode = classCode;
    return v;
}

class FakeHost : public SEHost {
public:
    // Entries keep the order of the engine's calls and the script's own spelling of names. Tests
    // compare the whole vector, so a new entry or a changed format alters their expected lists.
    std::vector<std::string> log;
    // Keyed by object serial and lower-case member name. Arguments are not part of the key, so
    // d(4) = y on object #1 is stored under #1 and the empty name.
    std::map<std::pair<uint32_t, std::string>, SEValue> properties;
    // walksOpen counts the walks ever started and does not go down when one ends, so equal counts
    // mean that every walk was closed.
    int walksOpen = 0, walksEnded = 0;
    long polls = 0, stopAfter = -1;
    uint32_t year = 2000, pivot = 30;
    // New objects start at #100, clear of the fixed serials 1, 7 and 50 given out below.
    uint32_t nextSerial = 100;

    // A missing argument is tested before its type, so .Move 1, , 3 gives "1,<missing>,3". Objects
    // appear as their serial, which keeps the log free of further member reads.
    static std::string Args(const std::vector<SEValue>& arguments)
    {
        std::string out;
        for (const SEValue& a : arguments) {
            std::u16string t;
            if (a.missing)
                t = u"<missing>";
            else if (a.type == SEType::Object)
                t = U("#" + std::to_string(a.object));
            else
                SEToText(a, &t);
            out += (out.empty() ? "" : ",") + A(t);
        }
        return out;
    }
    std::string Key(std::u16string_view name)
    {
        std::string k = A(name);
        // tolower is undefined for negative values, hence the step through unsigned char.
        for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return k;
    }

    // The order of the tests decides the answer: Fail and Items come before stored properties, so
    // a script cannot replace them by assignment. A stored value is returned only for a read
    // without arguments; Cells and the nameless default member otherwise make a new object, and
    // other names read as empty.
    uint32_t GetMember(const SEValue& object, std::u16string_view name, std::vector<SEValue>& arguments,
                       SEValue* out) override
    {
        log.push_back("get #" + std::to_string(object.object) + "." + A(name) + "(" + Args(arguments) + ")");
        if (Key(name) == "fail") return 1004;
        if (Key(name) == "items") {
            *out = Object(50, kCollectionClass);
            return 0;
        }
        auto it = properties.find({object.object, Key(name)});
        if (it != properties.end() && arguments.empty()) {
            *out = it->second;
        } else if (Key(name) == "cells" || name.empty()) {
            *out = Object(nextSerial++);
        } else {
            *out = SEValue{};
        }
        return 0;
    }
    uint32_t SetMember(const SEValue& object, std::u16string_view name, std::vector<SEValue>& arguments,
                       const SEValue& value, bool set) override
    {
        std::vector<SEValue> all = arguments;
        // The value is logged as the last argument, so d(4) = y shows as "let #1.(4,#101)".
        all.push_back(value);
        log.push_back(std::string(set ? "set " : "let ") + "#" + std::to_string(object.object) + "." +
                      A(name) + "(" + Args(all) + ")");
        properties[{object.object, Key(name)}] = value;
        return 0;
    }
    uint32_t CallMember(const SEValue& object, std::u16string_view name, std::vector<SEValue>& arguments,
                        SEValue* out) override
    {
        // Logged before the call changes anything: Double on 2 is recorded as Double(2) although
        // the argument is 4 afterwards. A null out means that the statement drops the result,
        // which the log marks as unused.
        log.push_back("call #" + std::to_string(object.object) + "." + A(name) + "(" + Args(arguments) + ")" +
                      (out ? "" : " unused"));
        if (Key(name) == "double" && !arguments.empty()) {  // writes its argument back doubled
            double d = 0;
            SEToDouble(arguments[0], &d);
            arguments[0].type = SEType::Double;
            arguments[0].real = 2 * d;
        }
        if (out) *out = SEValue{};
        return 0;
    }
    uint32_t SameObject(const SEValue& a, const SEValue& b, bool* same) override
    {
        *same = a.object == b.object;
        return 0;
    }
    // The running count doubles as the walk's state, so nested walks over the same collection keep
    // separate positions. A refused collection is not counted and needs no WalkEnd.
    uint32_t WalkFirst(const SEValue& collection, uint32_t* state, SEValue* item, bool* found) override
    {
        if (collection.classCode != kCollectionClass) return 438;
        *state = static_cast<uint32_t>(++walksOpen);
        return WalkNext(*state, item, found);
    }
    uint32_t WalkNext(uint32_t state, SEValue* item, bool* found) override
    {
        // A new state starts at 0 in the map, so successive calls reach 1, 2 and 3 and give 10, 20
        // and 30. The fourth call sets found to false and leaves the item alone.
        walkAt_[state]++;
        *found = walkAt_[state] <= 3;
        if (*found) {
            item->type = SEType::Long;
            item->integer = 10 * walkAt_[state];
        }
        return 0;
    }
    void WalkEnd(uint32_t state) override
    {
        walkAt_.erase(state);
        ++walksEnded;
    }
    // Each bracketed name becomes the same object #7; only the log tells two names apart.
    uint32_t BindName(std::u16string_view name, SEValue* out) override
    {
        log.push_back("bind " + A(name));
        *out = Object(7);
        return 0;
    }
    uint32_t Constant(std::u16string_view name, SEValue* out) override
    {
        // Compared with its exact case, unlike the member and global names, which go through Key.
        if (name != u"Answer") return 5;
        out->type = SEType::Long;
        out->integer = 42;
        return 0;
    }
    bool Global(std::u16string_view name, SEValue* out) override
    {
        if (Key(name) != "currentdocument") return false;
        *out = Object(1);
        return true;
    }
    // A negative stopAfter never stops and leaves polls uncounted. With stopAfter at 1000 the
    // first 1000 polls answer false, and the 1001st and later ones true.
    bool StopRequested() override { return stopAfter >= 0 && ++polls > stopAfter; }
    void Yield() override { log.push_back("yield"); }
    void Beep() override { log.push_back("beep"); }
    std::u16string CommandLine() override { return u"-x file"; }
    uint32_t MessageBox(std::u16string_view prompt, int32_t buttons, std::u16string_view title,
                        int32_t* answer) override
    {
        log.push_back("box " + A(prompt) + "|" + std::to_string(buttons) + "|" + A(title));
        *answer = 6;
        return 0;
    }
    uint32_t InputBox(std::u16string_view prompt, std::u16string_view, std::u16string_view initial,
                      std::u16string* answer, bool* cancelled) override
    {
        log.push_back("input " + A(prompt));
        *answer = U("typed ") + std::u16string(initial);
        *cancelled = false;
        return 0;
    }
    uint32_t Evaluate(std::u16string_view formula, SEValue* out) override
    {
        // The result is the formula's length, so a test can predict it without a formula engine:
        // "A1" gives 2.
        out->type = SEType::Double;
        out->real = static_cast<double>(formula.size());
        return 0;
    }
    void YearWindow(uint32_t* y, uint32_t* p) override
    {
        *y = year;
        *p = pivot;
    }
    std::u16string LastErrorText() override { return u"host error"; }

private:
    std::map<uint32_t, int> walkAt_;
};

// When compiling fails, error repeats syntax.number and value and run keep their defaults;
// otherwise error is what the machine's call returned.
struct Outcome {
    uint32_t error = 0;  // a syntax error's number or a run-time error's
    SEValue value;
    SERunError run;
    SESyntaxError syntax;
};

// Compiles the source and calls its procedure `name` with no arguments.
inline Outcome CallIn(std::string_view source, FakeHost& host, std::string_view name = "Main")
{
    Outcome o;
    auto module = SECompile(U(source), &o.syntax);
    if (!module) {
        o.error = o.syntax.number;
        return o;
    }
    // The machine lives only inside this call, so whatever it releases at its end has reached the
    // host before the test looks at the log and the counts.
    SEMachine machine(module, &host);
    std::vector<SEValue> none;
    o.error = machine.Call(U(name), none, &o.value, &o.run);
    return o;
}

// Null, objects and arrays get markers of their own, so an expected text can tell them from
// ordinary strings and numbers.
inline std::string TextOf(const SEValue& v)
{
    std::u16string t;
    if (v.type == SEType::Null) return "<null>";
    if (v.type == SEType::Object) return "#" + std::to_string(v.object);
    if (v.type == SEType::Array) return "<array>";
    SEToText(v, &t);
    return A(t);
}
