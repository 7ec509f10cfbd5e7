// What a run asks of the product: members of product objects by name through the class
// control, bound names, constants and globals, and the host messages of the instance's host
// callback. Every object serial it hands the machine is held with one reference until the host
// goes with the machine; walks still open end then too.
#pragma once

#include "script/engine/lang/selang.h"
#include "script/seengine.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class SEcEngineInstance;

class SEcProductHost final : public SEHost {
public:
    explicit SEcProductHost(SEcEngineInstance* instance);
    ~SEcProductHost();
    SEcProductHost(const SEcProductHost&) = delete;
    SEcProductHost& operator=(const SEcProductHost&) = delete;

    uint32_t GetMember(const SEValue& object, std::u16string_view name, std::vector<SEValue>& arguments,
                       SEValue* out) override;
    uint32_t SetMember(const SEValue& object, std::u16string_view name, std::vector<SEValue>& arguments,
                       const SEValue& value, bool set) override;
    uint32_t CallMember(const SEValue& object, std::u16string_view name, std::vector<SEValue>& arguments,
                        SEValue* out) override;
    uint32_t SameObject(const SEValue& a, const SEValue& b, bool* same) override;
    uint32_t WalkFirst(const SEValue& collection, uint32_t* state, SEValue* item, bool* found) override;
    uint32_t WalkNext(uint32_t state, SEValue* item, bool* found) override;
    void WalkEnd(uint32_t state) override;
    uint32_t BindName(std::u16string_view name, SEValue* out) override;
    uint32_t Constant(std::u16string_view name, SEValue* out) override;
    bool Global(std::u16string_view name, SEValue* out) override;
    bool StopRequested() override;
    void Yield() override;
    void Beep() override;
    std::u16string CommandLine() override;
    uint32_t MessageBox(std::u16string_view prompt, int32_t buttons, std::u16string_view title,
                        int32_t* answer) override;
    uint32_t InputBox(std::u16string_view prompt, std::u16string_view title, std::u16string_view initial,
                      std::u16string* answer, bool* cancelled) override;
    uint32_t Evaluate(std::u16string_view formula, SEValue* out) override;
    void YearWindow(uint32_t* year, uint32_t* pivot) override;
    std::u16string LastErrorText() override { return lastErrorText_; }

    // The value conversions both ways: strings through the instance's handles (those made for
    // a call listed in made, to be let go after it), objects by serial and class code.
    uint32_t ToScript(const SEValue& value, SCValue* out, std::vector<uint32_t>* made);
    void FromScript(const SCValue& value, SEValue* out);

    // Where a yield goes: the run's fiber gives way (none: the yield only polls).
    std::function<void()> yieldHook;
    bool endRequested = false;  // the runtime ends the run at its next stop poll

private:
    uint32_t Control(uint16_t message, uint32_t serial, void* parameters);
    uint32_t Fail(uint32_t number, std::u16string text = {});
    uint32_t MemberId(const SEValue& object, std::u16string_view name, bool* isCommand, uint32_t* error);
    uint32_t Invoke(const SEValue& object, uint32_t memberId, std::vector<SEValue>& arguments,
                    const SEValue* extra, SEValue* out);
    void Hold(uint32_t serial);

    SEcEngineInstance* instance_;
    std::set<uint32_t> held_;  // serials with the host's reference
    std::map<uint32_t, uint32_t> walks_;  // open walk state -> the walked collection's serial
    std::u16string lastErrorText_;
    bool stopSeen_ = false;  // a yield's poll answered the stop
};
