// The SQL statement of the current definition, for display and for passing on: nothing reads
// it back, and nothing runs it.
#include "query/dcl_internal.h"

#include "core/string/cmstring.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kNameRoom = 512;
constexpr uint32_t kConvertedRoom = 512;

// The statement written within the caller's size: each piece asks for the room it needs. Its
// texts come in the second code page, cut to their blocks as the conversion leaves them.
class Statement {
public:
    Statement(DCLContext* c, uint32_t size) : c_(c), size_(size) {}

    void Put(const std::string& text, size_t need)
    {
        if (size_ < text_.size() || size_ - text_.size() < need) DCLFail(c_, kDCLErrBufferRoom);
        text_ += text;
    }
    static std::string Converted(const char* text, size_t length, uint32_t room = kConvertedRoom)
    {
        char block[kConvertedRoom];
        CMStrToSecond(block, room, text, int32_t(length));
        return block;
    }
    // The last ", " of a list taken off again, never into the keyword before it.
    void EndList(size_t start)
    {
        if (text_.size() >= start + 2 && text_.compare(text_.size() - 2, 2, ", ") == 0)
            text_.resize(text_.size() - 2);
    }
    size_t Length() const { return text_.size(); }
    void Into(char* buffer)
    {
        if (text_.size() >= size_) DCLFail(c_, kDCLErrBufferRoom);
        std::memcpy(buffer, text_.c_str(), text_.size() + 1);
    }

private:
    DCLContext* c_;
    uint32_t size_;
    std::string text_;
};

std::string FullName(DCLContext* c, DCLFieldEntry* f)
{
    char name[kNameRoom];
    DCLFullName(c, f, f->qualification, name, sizeof name);
    return Statement::Converted(name, std::strlen(name));
}

bool Away(const DCLFieldEntry* f) { return f->flags & (kDCLFieldHidden | kDCLFieldDeleted); }

// An aggregate text starts with one prefix character before the aggregate's name.
bool Aggregated(const DCLFieldEntry* f)
{
    return (f->flags & kDCLFieldAggregated) && f->aggregate && *f->aggregate;
}

// A table of kind 4, 6 or 8 (a range of this file, a name, a range of another file) is written
// by the text it was given by, as is one without a range name.
std::string TableName(const DCLTableEntry* t)
{
    const bool byText = !t->rangeName[0] || t->kind == 4 || t->kind == 6 || t->kind == 8;
    const char* text = byText ? t->tableText : t->rangeName;
    return Statement::Converted(text, strnlen(text, kDCLTableTextRoom), kDCLTableTextRoom);
}

}  // namespace

uint32_t DCLBuildSQL(DCLContext* c, char* buffer, uint32_t size, const char* condition)
{
    return DCLCall(c, [&] {
        DCLQueryDef* q = DCLCurrent(c);
        Statement s(c, size);
        s.Put("SELECT ", 7);
        if (q->options & kDCLUnique) s.Put("DISTINCT ", 9);
        size_t list = s.Length();
        bool grouped = false;
        for (DCLFieldEntry* f = q->fields; f; f = f->next) {
            if (Away(f) || ((f->flags & kDCLFieldComputed) && !f->outputPosition)) continue;
            grouped = grouped || Aggregated(f);
            std::string item = Aggregated(f)
                                   ? Statement::Converted(f->aggregate + 1, std::strlen(f->aggregate + 1))
                                   : FullName(c, f);
            s.Put(item, item.size() + 2);
            if ((f->flags & kDCLFieldAliased) && f->alias) {
                std::string alias = Statement::Converted(f->alias, strnlen(f->alias, kDCLAliasRoom));
                s.Put(" " + alias, alias.size() + 1);
            }
            s.Put(", ", 2);
        }
        s.EndList(list);
        s.Put(" FROM ", 6);
        list = s.Length();
        for (DCLTableEntry* t = q->tables; t; t = t->next) {
            std::string name = TableName(t);
            s.Put(name + ", ", name.size() + 2);
        }
        s.EndList(list);
        if (condition && *condition) s.Put(std::string(" WHERE ") + condition, std::strlen(condition) + 7);
        if (grouped) {
            s.Put(" GROUP BY ", 10);
            list = s.Length();
            for (DCLFieldEntry* f = q->fields; f; f = f->next) {
                if (Away(f) || (f->flags & kDCLFieldAggregated)) continue;
                std::string name = FullName(c, f);
                s.Put(name + ", ", name.size() + 2);
            }
            s.EndList(list);
        }
        // Position p holds the field whose sort position is p; the key count is one byte.
        std::vector<DCLFieldEntry*> keys(256, nullptr);
        uint32_t count = 0;
        for (DCLFieldEntry* f = q->fields; f; f = f->next)
            if ((f->flags & kDCLFieldSortKey) && f->sortPosition && f->sortPosition < keys.size()) {
                keys[f->sortPosition] = f;
                count = f->sortPosition > count ? f->sortPosition : count;
            }
        if (count) {
            s.Put(" ORDER BY ", 10);
            list = s.Length();
            for (uint32_t p = 1; p <= count; ++p) {
                if (!keys[p]) continue;
                std::string name = FullName(c, keys[p]);
                s.Put(name + (keys[p]->sortDirection == 'A' ? " ASC, " : " DESC, "), name.size() + 7);
            }
            s.EndList(list);
        }
        s.Into(buffer);
    });
}
