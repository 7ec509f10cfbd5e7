// A least-form worksheet tool for the information @functions' tests, until the worksheet
// ranges exist: range objects over blocks of cells whose properties, dimensions and format
// codes come from maps that a test fills (a default style where it sets nothing), whose
// contents property is the cell's label as stored, whose owner may answer the OLE link
// interface, and which count themselves, so that a test sees every object released. Its
// table also answers the workbook documents' modification dates and the named values that a
// test publishes.
#pragma once

#include "core/atfunc/atinfoservices.h"
#include "core/cellmgr/cellmgr.h"
#include "core/system/cmerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkobject.h"

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A stored property: a word, a number or a text.
struct LeastProperty {
    uint8_t type = kTKValLong;
    int64_t word = 0;
    double real = 0;
    std::string text;
};

class LeastSheet {
public:
    static constexpr uint32_t kContents = 0x0118140F;
    static constexpr uint32_t kRowHeight = 0x01181400;
    static constexpr uint32_t kColumnWidth = 0x01181401;
    static constexpr uint32_t kFileDate = 0x01007C0C;
    static constexpr uint32_t kDefaultCode = 0x71;  // general

    // An object value of ranges: a collection of them (interface 0x01005000), or one range.
    class RangeList : public TKcBasicObject {
    public:
        struct Item {
            CMCellAddr first, last;
            std::string text;  // the address text the range writes
        };
        explicit RangeList(std::vector<Item> items) : TKcBasicObject(kTKModeNotNew), items(std::move(items))
        {
        }
        std::vector<Item> items;
    };

    LeastSheet()
    {
        g_sheet = this;
        ATSetInfoServices(&kServices);
    }
    ~LeastSheet()
    {
        ATSetInfoServices(nullptr);
        g_sheet = nullptr;
    }
    // The bytes that the texts of typed values hold now: every value read is cleared again.
    static size_t ValueTextBytes() { return TKPoolBytesInUse(TKValueStringPool()); }
    LeastSheet(const LeastSheet&) = delete;
    LeastSheet& operator=(const LeastSheet&) = delete;

    void Set(CMCellAddr cell, uint32_t id, int64_t word)
    {
        properties[{cell, id}] = {kTKValLong, word, 0, {}};
    }
    void SetText(CMCellAddr cell, uint32_t id, const char* text)
    {
        properties[{cell, id}] = {kTKValText, 0, 0, text};
    }

    std::map<std::pair<CMCellAddr, uint32_t>, LeastProperty> properties;
    std::map<CMCellAddr, uint32_t> codes;  // format codes; kDefaultCode elsewhere
    std::set<uint32_t> sheetsWithoutRanges;  // global sheets no range object can be made on
    std::set<uint32_t> sheetsWithoutWorksheet;  // global sheets whose ranges have no worksheet
    uint32_t raisingProperty = 0;  // a property whose reading raises 0x800cc101
    ATcOleLink* oleLink = nullptr;  // the owner's link interface
    // Published values by name: the id and a filler of the value (false: not available).
    std::map<std::string, std::pair<int32_t, std::function<bool(TKValue*)>>> names;
    int32_t made = 0, live = 0;
    CMCellAddr lastFirst = 0, lastLast = 0;  // the block of the range made last

private:
    class Range final : public ATcSheetRange {
    public:
        Range(LeastSheet* sheet, CMCellAddr first, CMCellAddr last, std::string text)
            : sheet_(sheet), first_(first), last_(last), text_(std::move(text))
        {
        }
        uint32_t GetProperty(uint32_t id, TKValue* value) override
        {
            if (id == sheet_->raisingProperty) TKThrow(kCMErrOutOfMemory);
            if (id == kContents) {
                const char* label = CMLabelText(first_);
                TKValueSetString(value, label ? label : "", 0);
                return 0;
            }
            Put(id, value);
            return 0;
        }
        uint32_t GetDimProperty(uint32_t id, TKValue* value) override
        {
            if (id != kRowHeight && id != kColumnWidth) return 0x803FC13F;
            Put(id, value);
            return 0;
        }
        int32_t FormatUniform(uint32_t mask, uint32_t* code) override
        {
            if (sheet_->sheetsWithoutWorksheet.count(CMAddrSheet(first_))) return -1;
            bool any = false;
            for (uint32_t c = CMAddrColumn(first_); c <= CMAddrColumn(last_); ++c)
                for (uint32_t r = CMAddrRow(first_); r <= CMAddrRow(last_); ++r) {
                    auto it = sheet_->codes.find(CMAddrMake(c, r, CMAddrSheet(first_)));
                    uint32_t masked = (it == sheet_->codes.end() ? kDefaultCode : it->second) & mask;
                    if (any && masked != *code) return 0;
                    *code = masked;
                    any = true;
                }
            return 1;
        }
        void Reference(CMRefRecord* out) override
        {
            int32_t file = CMSheetFileIndex(CMAddrSheet(first_));
            uint32_t base = uint32_t(CMFileFirstSheet(uint32_t(file)));
            *out = {kCMRefPlainRange, 0, int16_t(file), first_ - (base << 16), last_ - (base << 16)};
        }
        bool WriteText(char** cursor, uint32_t room, uint32_t) override
        {
            if (text_.size() + 1 > room) return false;
            std::memcpy(*cursor, text_.c_str(), text_.size() + 1);
            *cursor += text_.size();
            return true;
        }
        void* OwnerIface(TKClassId id) override { return id == kATOleLinkIface ? sheet_->oleLink : nullptr; }
        void Release() override
        {
            --sheet_->live;
            delete this;
        }

    private:
        void Put(uint32_t id, TKValue* value)
        {
            auto it = sheet_->properties.find({first_, id});
            LeastProperty p = it != sheet_->properties.end() ? it->second : Default(id);
            if (p.type == kTKValText)
                TKValueSetString(value, p.text.c_str(), 0);
            else if (p.type == kTKValReal)
                TKValueSetReal(value, p.real);
            else
                TKValueSet(value, uintptr_t(uint32_t(p.word)), p.type);
        }
        static LeastProperty Default(uint32_t id)
        {
            if (id == 0x01000A00) return {kTKValText, 0, 0, "Arial"};
            if (id == 0x01000A01) return {kTKValLong, 10, 0, {}};
            if (id == kRowHeight) return {kTKValLong, 12, 0, {}};
            if (id == kColumnWidth) return {kTKValLong, 9, 0, {}};
            return {};
        }

        LeastSheet* sheet_;
        CMCellAddr first_, last_;
        std::string text_;
    };

    ATcSheetRange* Make(CMCellAddr first, CMCellAddr last, std::string text)
    {
        ++made;
        ++live;
        lastFirst = first;
        lastLast = last;
        return new Range(this, first, last, std::move(text));
    }

    static ATcSheetRange* MakeRange(CMCellAddr first, CMCellAddr last)
    {
        if (g_sheet->sheetsWithoutRanges.count(CMAddrSheet(first))) return nullptr;
        return g_sheet->Make(first, last, {});
    }
    static uint32_t DocumentProperty(int16_t fileId, uint32_t id, TKValue* value)
    {
        if (fileId != 0 || id != kFileDate) return 0x803FC13F;
        TKValueSetReal(value, 34773.5);
        return 0;
    }
    static int32_t NamedValueId(const char* name)
    {
        auto it = g_sheet->names.find(name);
        return it == g_sheet->names.end() ? -1 : it->second.first;
    }
    static bool NamedValue(int32_t id, TKValue* value)
    {
        for (auto& [name, entry] : g_sheet->names)
            if (entry.first == id) return entry.second(value);
        return false;
    }
    static ATcSheetRange* RangeOfObject(TKcObject* object, uint32_t index)
    {
        auto* list = static_cast<RangeList*>(object);
        if (index >= list->items.size()) return nullptr;
        const RangeList::Item& item = list->items[index];
        return g_sheet->Make(item.first, item.last, item.text);
    }

    static inline LeastSheet* g_sheet = nullptr;
    static constexpr ATInfoServices kServices{
        .makeRange = MakeRange,
        .documentProperty = DocumentProperty,
        .namedValueId = NamedValueId,
        .namedValue = NamedValue,
        .rangeOfObject = RangeOfObject,
    };
};
