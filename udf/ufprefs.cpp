// The saved preferences of the catalogue: the currency symbols a user replaced (values 171 and
// 172) and the frequently used entries (value 173), read at the build and written when the
// manager goes. Every 4-byte field is little-endian.
#include "udf/udf_internal.h"

#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkregkey.h"
#include "framework/kernel/tkreport.h"

#include <cstring>

namespace {

// Larger saved values than this are no preferences of ours.
constexpr uint32_t kMaxPreferenceBytes = 65536;

// Anything but kUFCategoryCurrencies falls to the ISO record, so pass one of the two currency
// categories: another one would read or overwrite the ISO symbols.
uint16_t RecordOf(uint32_t category)
{
    return category == kUFCategoryCurrencies ? kUFPrefSymbols : kUFPrefIsoSymbols;
}

// Appends the low byte first: 0x0102 becomes 02 01 00 00, the order UFPrefWord reads back.
void PutWord(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
}

bool Write(uint16_t record, const std::vector<uint8_t>& bytes)
{
    TKRegData data{};
    data.data = const_cast<uint8_t*>(bytes.data());
    data.kind = 1;
    return TKRegWrite(record, &data, uint32_t(bytes.size()), true) != 0;
}

}  // namespace

bool UFReadPreference(uint16_t record, std::vector<uint8_t>* bytes)
{
    uint32_t size = 0;
    uint8_t type = 0;
    // Type and size are tested before the buffer is sized, so a damaged or foreign value cannot
    // cause a large allocation.
    if (!TKRegQuery(record, &size, &type) || type != kTKRegBinary || size > kMaxPreferenceBytes) return false;
    bytes->assign(size, 0);
    TKRegData data{};
    data.data = bytes->data();
    data.kind = 1;
    TKQuietSection quiet;
    // A raise from the read ends here and becomes a plain false. The vector has been resized by
    // then, so its content means nothing after a false answer.
    TKCaught caught = TKCatch([&] { TKRegRead(record, &data, &size); });
    if (caught) return false;
    bytes->resize(size);
    return true;
}

// Bytes past the end count as 0 instead of being read: the two bytes 05 01 at the end give 0x0105,
// or 261. Callers that must tell a short value from a real 0 check the size themselves.
uint32_t UFPrefWord(const std::vector<uint8_t>& bytes, size_t offset)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | (offset + size_t(i) < bytes.size() ? bytes[offset + size_t(i)] : 0);
    return v;
}

void UFMgrLoadSymbols(UFcFmtMgr* manager, uint32_t category)
{
    std::vector<uint8_t> bytes;
    if (!UFReadPreference(RecordOf(category), &bytes) || bytes.size() < 4) return;
    uint32_t count = UFPrefWord(bytes, 0);
    size_t at = 4;
    // The saved count is not relied on alone: the walk also ends when fewer than 8 bytes are left
    // for the next number and length.
    for (uint32_t i = 0; i < count && at + 8 <= bytes.size(); ++i) {
        uint32_t number = UFPrefWord(bytes, at), n = UFPrefWord(bytes, at + 4);
        at += 8;
        // Here at is at most the size, so the subtraction cannot wrap, whereas at + n could for a
        // huge saved n where size_t has 32 bits.
        if (n > bytes.size() - at) break;
        UFcFormat* entry = UFMgrFormatAt(manager, number);
        UFcCndFormat* section = entry && entry->category == category ? entry->Section(0) : nullptr;
        if (section && (section->flags & kUFSecReplaceable)) {
            // The saved text has no terminator, hence the extra byte. The section keeps the
            // allocated text, so it is not freed here.
            auto* text = static_cast<char*>(TKMemAlloc(kTKGeneralPool, n + 1, 0, 0));
            std::memcpy(text, bytes.data() + at, n);
            text[n] = 0;
            section->SetCode(text);
            section->flags |= kUFSecReplaced;
        }
        // Skipped records are stepped over as well; otherwise an unknown or fixed entry would
        // throw off the reading of those behind it.
        at += n;
    }
}

void UFMgrSavePreferences(UFcFmtMgr* manager)
{
    bool ok = true;
    for (uint32_t category : {kUFCategoryCurrencies, kUFCategoryIsoCurrencies}) {
        std::vector<uint8_t> bytes;
        // Holds the place of the count, which is known only after the walk and is patched in
        // below.
        PutWord(bytes, 0);
        uint32_t count = 0;
        for (uint32_t n = 1; n <= kUFEntryCount; ++n) {
            UFcFormat* entry = UFMgrFormatAt(manager, n);
            UFcCndFormat* section = entry && entry->category == category ? entry->Section(0) : nullptr;
            if (!section || !(section->flags & kUFSecReplaced)) continue;
            const char* code = reinterpret_cast<const char*>(section->Code());
            uint32_t length = uint32_t(std::strlen(code));
            PutWord(bytes, n);
            PutWord(bytes, length);
            bytes.insert(bytes.end(), code, code + length);
            ++count;
        }
        // With no replaced symbol left the record has to go, or the next load would bring back
        // symbols the user has since reset.
        if (count == 0) {
            TKRegDelete(RecordOf(category));
            continue;
        }
        for (int i = 0; i < 4; ++i) bytes[size_t(i)] = uint8_t(count >> (8 * i));
        // Write stands before && so that a failure for one category does not keep the next from
        // being saved.
        ok = Write(RecordOf(category), bytes) && ok;
    }
    std::vector<uint8_t> bytes;
    UFcCategory* frequent = UFMgrCategoryAt(manager, kUFCategoryFrequent);
    uint32_t count = frequent ? frequent->entries.count : 0;
    // An empty list is still written, as a count of 0, unlike the symbols. Two entries make 12
    // bytes: the count and two numbers.
    PutWord(bytes, count);
    for (uint32_t i = 0; i < count; ++i)
        PutWord(bytes, static_cast<UFcFormat*>(frequent->entries.At(i))->number);
    ok = Write(kUFPrefFrequent, bytes) && ok;
    if (!ok) TKReportError(kTKErrPrefsWrite, nullptr, nullptr, nullptr, 0, 1);
}
