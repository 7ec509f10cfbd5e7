// The tool cache: the registry's tables as binary values of "ConfigCache", with the
// configuration's path and the time it was written.
#include "shell/vrdtoolreg.h"

#include "framework/kernel/tkregkey.h"

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Value records of the cache key.
enum : uint16_t {
    kToolCount = 0,
    kToolTable,
    kObjectCount,
    kObjectTable,
    kViewCount,
    kViewTable,
    kTraitCount,
    kTraitTable,
    kScopeCount,
    kScopeTable,
    kPath,
    kDate,
};

constexpr uint64_t kFileTimeTo1970 = 116444736000000000ull;  // 100 ns units from 1601 to 1970

// A little-endian block: fixed records first, then the texts they point to by offset.
class Block {
public:
    void U16(uint16_t v) { Bytes(&v, 2); }
    void U32(uint32_t v) { Bytes(&v, 4); }
    // Writes the offset the text will have once the records are written; 0 for none.
    void Text(const char* text)
    {
        U32(text ? uint32_t(recordsEnd_ + texts_.size()) : 0);
        if (text) texts_.insert(texts_.end(), text, text + std::strlen(text) + 1);
    }
    void SetRecordsEnd(size_t end) { recordsEnd_ = end; }
    std::vector<uint8_t> Finish()
    {
        bytes_.insert(bytes_.end(), texts_.begin(), texts_.end());
        return bytes_;
    }

private:
    void Bytes(const void* v, size_t n)
    {
        // The cache is written on little-endian machines only, as its readers expect.
        const auto* p = static_cast<const uint8_t*>(v);
        bytes_.insert(bytes_.end(), p, p + n);
    }
    std::vector<uint8_t> bytes_, texts_;
    size_t recordsEnd_ = 0;
};

void WriteNumber(uint16_t record, uint32_t number)
{
    TKRegData data{};
    data.number = number;
    data.kind = 0;
    TKRegWrite(record, &data, sizeof number, false);
}

void WriteBytes(uint16_t record, std::vector<uint8_t> bytes)
{
    uint8_t none = 0;
    TKRegData data{};
    data.data = bytes.empty() ? &none : bytes.data();
    data.kind = 1;
    TKRegWrite(record, &data, uint32_t(bytes.size()), false);
}

}  // namespace

void VRDWriteToolCache(const VRDToolRegistry* registry, const char* path)
{
    const TKToolRegistry& tools = registry->tools;
    Block toolTable;
    toolTable.SetRecordsEnd(size_t(tools.toolCount) * 22);
    for (uint16_t i = 0; i < tools.toolCount; ++i) {
        const TKToolEntry& e = tools.tools[i];
        toolTable.U32(e.toolId);
        toolTable.U16(e.flags);
        toolTable.Text(e.library);
        toolTable.Text(e.name);
        toolTable.Text(e.resourceLibrary);
        toolTable.U32(0);  // the tool object lives only in this process
    }
    Block objects;
    for (uint16_t i = 0; i < tools.classCount; ++i) {
        objects.U16(tools.classMap[i].toolIndex);
        objects.U32(tools.classMap[i].id);
        objects.U32(0);
    }
    Block views;
    views.SetRecordsEnd(size_t(registry->viewKindCount) * 14);
    for (uint16_t i = 0; i < registry->viewKindCount; ++i) {
        const VRDViewKindRecord& v = registry->viewKinds[i];
        views.U32(v.kind);
        views.Text(v.name);
        views.U32(v.extra);
        views.U16(v.objectIndex);
    }
    Block traits;
    for (uint16_t i = 0; i < registry->traitCount; ++i) {
        traits.U32(registry->traits[i].id);
        traits.U16(registry->traits[i].objectIndex);
    }
    Block scopes;
    for (uint16_t i = 0; i < registry->scopeCount; ++i) {
        scopes.U16(registry->scopes[i].objectIndex);
        scopes.U32(registry->scopes[i].id);
    }
    WriteNumber(kToolCount, tools.toolCount);
    WriteBytes(kToolTable, toolTable.Finish());
    WriteNumber(kObjectCount, tools.classCount);
    WriteBytes(kObjectTable, objects.Finish());
    WriteNumber(kViewCount, registry->viewKindCount);
    WriteBytes(kViewTable, views.Finish());
    WriteNumber(kTraitCount, registry->traitCount);
    WriteBytes(kTraitTable, traits.Finish());
    WriteNumber(kScopeCount, registry->scopeCount);
    WriteBytes(kScopeTable, scopes.Finish());
    std::string text = path ? path : "";
    WriteBytes(kPath, std::vector<uint8_t>(text.c_str(), text.c_str() + text.size() + 1));
    auto since1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    uint64_t fileTime = kFileTimeTo1970 + uint64_t(since1970.count()) / 100;
    Block date;
    date.U32(uint32_t(fileTime));
    date.U32(uint32_t(fileTime >> 32));
    WriteBytes(kDate, date.Finish());
}
