// The bytes of a container's database file on their way to and from the carrier: gathered into
// large writes, read in large blocks, and empty overflow pages held back until they are needed.
// A value stored whole is first made of such pages and then filled, so each of its pages reaches
// the carrier once.
#include "platform/storage/storage_internal.h"

#include <algorithm>
#include <cstring>

namespace {

// The most that is gathered before it goes to the carrier, and what is read at once.
constexpr size_t kRunLimit = 1u << 20;
constexpr size_t kReadAhead = 256u << 10;

bool Overlap(uint64_t a, uint64_t aCount, uint64_t b, uint64_t bCount)
{
    return a < b + bCount && b < a + aCount;
}

bool WriteRun(StgCarrier* c)
{
    if (c->run.empty()) return true;
    c->setPos(c->carrier, c->runAt);
    const uint32_t put = c->write(c->carrier, c->run.data(), uint32_t(c->run.size()));
    const bool whole = put == c->run.size() && !c->context->failed;
    c->run.clear();
    return whole;
}

// What is written over bytes read ahead is written into them too.
void Overwrite(StgCarrier* c, const unsigned char* bytes, uint32_t count, uint64_t offset)
{
    if (!Overlap(offset, count, c->aheadAt, c->ahead.size())) return;
    const uint64_t from = std::max(offset, c->aheadAt),
                   to = std::min(offset + count, c->aheadAt + c->ahead.size());
    std::memcpy(c->ahead.data() + (from - c->aheadAt), bytes + (from - offset), size_t(to - from));
}

bool Append(StgCarrier* c, const unsigned char* page, uint32_t size, uint64_t offset, uint64_t number)
{
    if (!c->run.empty() && (offset != c->runAt + c->run.size() || c->run.size() + size > kRunLimit) &&
        !WriteRun(c))
        return false;
    if (c->run.empty()) c->runAt = offset;
    // The page is sealed in the gathered copy: its buffer is the database's.
    c->run.insert(c->run.end(), page, page + size);
    unsigned char* put = c->run.data() + c->run.size() - size;
    if (number) StgSealPage(put, size, number);
    Overwrite(c, put, size, offset);
    return true;
}

// Whether the page holds nothing but its first word (every byte after it equal to the next, and
// the first of them zero).
bool IsBlank(const unsigned char* page, uint32_t size)
{
    return size > 8 && page[4] == 0 && std::memcmp(page + 4, page + 5, size - 5) == 0;
}

bool BlankWithin(const StgCarrier* c, uint64_t offset, uint32_t count)
{
    auto after = c->blanks.upper_bound(offset);
    if (after != c->blanks.end() && after->first < offset + count) return true;
    if (after == c->blanks.begin()) return false;
    --after;
    return Overlap(after->first, after->second.size, offset, count);
}

uint32_t ReadAhead(StgCarrier* c, unsigned char* buffer, uint32_t count, uint64_t offset)
{
    if (offset < c->aheadAt || offset + count > c->aheadAt + c->ahead.size()) {
        c->ahead.clear();
        c->setPos(c->carrier, offset);
        if (count >= kReadAhead) return c->read(c->carrier, buffer, count);
        c->ahead.resize(kReadAhead);
        const uint32_t got = c->read(c->carrier, c->ahead.data(), uint32_t(kReadAhead));
        c->ahead.resize(c->context->failed ? 0 : got);
        c->aheadAt = offset;
    }
    const uint64_t from = offset - c->aheadAt;
    const uint32_t got =
        uint32_t(std::min<uint64_t>(count, c->ahead.size() - std::min<uint64_t>(from, c->ahead.size())));
    std::memcpy(buffer, c->ahead.data() + from, got);
    return got;
}

}  // namespace

bool StgCarrierPut(StgCarrier* c, const unsigned char* page, uint32_t size, uint64_t offset, uint64_t number)
{
    if (offset != 0 && IsBlank(page, size)) {
        uint32_t word = 0;
        std::memcpy(&word, page, 4);
        c->blanks[offset] = {word, size, number};
        return true;
    }
    c->blanks.erase(offset);
    return Append(c, page, size, offset, number);
}

bool StgCarrierGet(StgCarrier* c, unsigned char* buffer, uint32_t count, uint64_t offset, uint32_t* got)
{
    *got = 0;
    if (auto blank = c->blanks.find(offset); blank != c->blanks.end() && blank->second.size == count) {
        std::memset(buffer, 0, count);
        std::memcpy(buffer, &blank->second.word, 4);
        if (blank->second.number) StgSealPage(buffer, count, blank->second.number);
        *got = count;
        return true;
    }
    if (BlankWithin(c, offset, count) && !StgCarrierSettle(c)) return false;
    if (Overlap(offset, count, c->runAt, c->run.size()) && !WriteRun(c)) return false;
    *got = ReadAhead(c, buffer, count, offset);
    return !c->context->failed;
}

bool StgCarrierSettle(StgCarrier* c)
{
    // After what was gathered, so that a page held back wins over an older copy of it there.
    std::vector<unsigned char> page;
    for (const auto& [offset, blank] : c->blanks) {
        page.assign(blank.size, 0);
        std::memcpy(page.data(), &blank.word, 4);
        if (!Append(c, page.data(), blank.size, offset, blank.number)) {
            c->blanks.clear();
            return false;
        }
    }
    c->blanks.clear();
    return WriteRun(c);
}

void StgCarrierCut(StgCarrier* c, uint64_t size)
{
    c->blanks.erase(c->blanks.lower_bound(size), c->blanks.end());
    c->ahead.clear();
}
