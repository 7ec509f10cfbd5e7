// The saved form of a style pool: written through a caller's writer, read back whole
// through a reader and checked before anything of the pool changes.
#include "platform/gfx/wsm_internal.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kMagic[4] = {'W', 'S', 'M', 'P'};
constexpr uint16_t kVersion = 1;
constexpr uint32_t kMaxPayload = 64u << 20;
constexpr uint8_t kKindValue = 0;
constexpr uint8_t kKindText = 1;
constexpr uint8_t kStyleNamed = 1;

void Put16(std::string& out, uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutStyle(std::string& out, WSMID id, const WsmStyle& s)
{
    static const WsmValues plain = [] {
        WsmValues p;
#define WSM_ELEMENT_DEFAULT(name, eid, value) p.v[eid] = value;
        WSM_ELEMENTS(WSM_ELEMENT_DEFAULT)
#undef WSM_ELEMENT_DEFAULT
        return p;
    }();
    Put16(out, id);
    out.push_back(static_cast<char>(s.named ? kStyleNamed : 0));
    std::string body;
    uint16_t n = 0;
    for (uint16_t e = 0; e < WSM_ELEMENT_COUNT; ++e) {
        if (e == kWsmFace) {
            body.push_back(static_cast<char>(e));
            body.push_back(static_cast<char>(kKindText));
            Put16(body, static_cast<uint16_t>(s.values.face.size()));
            body += s.values.face;
            ++n;
        } else if (s.values.v[e] != plain.v[e]) {
            body.push_back(static_cast<char>(e));
            body.push_back(static_cast<char>(kKindValue));
            Put32(body, static_cast<uint32_t>(s.values.v[e]));
            ++n;
        }
    }
    Put16(out, n);
    out += body;
}

class Cursor {
public:
    explicit Cursor(const std::string& bytes) : bytes_(bytes) {}
    bool Take(size_t n, const char** at)
    {
        if (bytes_.size() - pos_ < n) return false;
        *at = bytes_.data() + pos_;
        pos_ += n;
        return true;
    }
    bool U8(uint8_t* v)
    {
        const char* p;
        if (!Take(1, &p)) return false;
        *v = static_cast<uint8_t>(*p);
        return true;
    }
    bool U16(uint16_t* v)
    {
        const char* p;
        if (!Take(2, &p)) return false;
        *v = static_cast<uint16_t>(static_cast<uint8_t>(p[0]) | (static_cast<uint8_t>(p[1]) << 8));
        return true;
    }
    bool U32(uint32_t* v)
    {
        const char* p;
        if (!Take(4, &p)) return false;
        *v = 0;
        for (int i = 0; i < 4; ++i) *v |= static_cast<uint32_t>(static_cast<uint8_t>(p[i])) << (8 * i);
        return true;
    }
    bool AtEnd() const { return pos_ == bytes_.size(); }

private:
    const std::string& bytes_;
    size_t pos_ = 0;
};

struct ReadStyle {
    WSMID id;
    bool named;
    WsmValues values;
};

// Parses a payload into styles; false for anything that is not a pool of ours.
bool Parse(const std::string& payload, WSMID* registered, std::vector<ReadStyle>* styles)
{
    Cursor c(payload);
    uint32_t count = 0;
    if (!c.U16(registered) || !c.U32(&count)) return false;
    if (count > payload.size() / 5) return false;  // every style takes five bytes at least
    for (uint32_t i = 0; i < count; ++i) {
        ReadStyle s{};
        uint8_t flags = 0;
        uint16_t n = 0;
        if (!c.U16(&s.id) || !c.U8(&flags) || !c.U16(&n)) return false;
        if (flags & ~kStyleNamed) return false;
        s.named = flags & kStyleNamed;
        s.values = WsmLookup(WsmPool{}, WSM_PLAIN);
        for (uint16_t k = 0; k < n; ++k) {
            uint8_t element = 0, kind = 0;
            if (!c.U8(&element) || !c.U8(&kind) || element >= WSM_ELEMENT_COUNT) return false;
            if (kind == kKindText) {
                uint16_t len = 0;
                const char* text = nullptr;
                if (element != kWsmFace || !c.U16(&len) || len > 63 || !c.Take(len, &text)) return false;
                if (std::memchr(text, 0, len)) return false;
                s.values.face.assign(text, len);
                if (s.values.face.empty()) s.values.face = "Arial";
            } else if (kind == kKindValue) {
                uint32_t v = 0;
                if (element == kWsmFace || !c.U32(&v)) return false;
                s.values.v[element] = static_cast<int32_t>(v);
            } else {
                return false;
            }
        }
        styles->push_back(std::move(s));
    }
    return c.AtEnd();
}

}  // namespace

uint32_t WSMSWrite(WSMHANDLE manager, void* stream, WSMWriter writer, uint32_t)
{
    auto pool = WsmGetPool(manager);
    if (!pool) return kWglBadHandle;
    if (!writer) return kWglBadArgument;
    std::string payload;
    Put16(payload, pool->registered);
    std::string styles;
    uint32_t count = 0;
    auto write = [&](WSMID id) {
        auto it = pool->styles.find(id);
        if (it == pool->styles.end()) return;
        PutStyle(styles, id, it->second);
        ++count;
    };
    if (pool->marking) {
        for (WSMID id : pool->marks) write(id == WSM_DEFAULT ? pool->registered : id);
    } else {
        std::vector<WSMID> ids;
        for (auto& [id, s] : pool->styles) ids.push_back(id);
        std::sort(ids.begin(), ids.end());
        for (WSMID id : ids) write(id);
    }
    Put32(payload, count);
    payload += styles;
    std::string out(kMagic, sizeof kMagic);
    Put16(out, kVersion);
    Put32(out, static_cast<uint32_t>(payload.size()));
    out += payload;
    return writer(stream, out.data(), static_cast<uint32_t>(out.size())) == 0 ? kWglOk : kWglWriteFailed;
}

uint32_t WSMSRead(WSMHANDLE manager, void* stream, WSMReader reader, uint32_t)
{
    auto pool = WsmGetPool(manager);
    if (!pool) return kWglBadHandle;
    if (!reader) return kWglBadArgument;
    char head[10];
    if (reader(stream, head, sizeof head) != 0) return kWglReadFailed;
    if (std::memcmp(head, kMagic, sizeof kMagic) != 0) return kWglBadData;
    uint16_t version =
        static_cast<uint16_t>(static_cast<uint8_t>(head[4]) | (static_cast<uint8_t>(head[5]) << 8));
    uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length |= static_cast<uint32_t>(static_cast<uint8_t>(head[6 + i])) << (8 * i);
    if (version == 0) return kWglBadData;
    if (version > kVersion) return kWglBadVersion;
    if (length > kMaxPayload) return kWglBadData;
    std::string payload;
    // Read in steps so that a length the stream cannot back is refused before it is allocated whole.
    while (payload.size() < length) {
        size_t step = std::min<size_t>(length - payload.size(), 1u << 16);
        size_t at = payload.size();
        payload.resize(at + step);
        if (reader(stream, payload.data() + at, static_cast<uint32_t>(step)) != 0) return kWglReadFailed;
    }
    WSMID registered = WSM_NONE;
    std::vector<ReadStyle> styles;
    if (!Parse(payload, &registered, &styles)) return kWglBadData;

    std::unordered_map<WSMID, WSMID> map;
    for (ReadStyle& s : styles) {
        WSMID now;
        auto there = pool->styles.find(s.id);
        bool free = !WsmIsFixed(s.id) && s.id != 0 && there == pool->styles.end();
        if (!pool->mapMode && free) {
            now = s.id;
            WsmStyle& st = pool->styles[now];
            st.values = s.values;
            st.named = s.named;
            if (!s.named) pool->interned.emplace(s.values.Key(), now);
        } else if (!pool->mapMode && there != pool->styles.end() && there->second.values == s.values) {
            now = s.id;
        } else {
            now = WsmIntern(*pool, s.values, s.named);
        }
        if (now != s.id) map[s.id] = now;
    }
    for (auto& [from, to] : map) pool->map[from] = to;
    if (registered != WSM_NONE) {
        auto it = map.find(registered);
        pool->registered = it == map.end() ? registered : it->second;
    }
    WsmNotify(manager, *pool, WSM_NONE);
    return kWglOk;
}

uint32_t WSMSReadBytes(WSMHANDLE manager, const void* data, size_t size)
{
    struct Cursor {
        const uint8_t* at;
        size_t left;
    } cursor{static_cast<const uint8_t*>(data), size};
    auto reader = [](void* stream, void* buffer, uint32_t length) -> uint32_t {
        auto* c = static_cast<Cursor*>(stream);
        if (length > c->left) return 1;
        std::memcpy(buffer, c->at, length);
        c->at += length;
        c->left -= length;
        return 0;
    };
    return WSMSRead(manager, &cursor, reader, 0);
}
