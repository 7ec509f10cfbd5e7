// A query table's catalogue of the open files and of its definition's input tables, which names
// each table by its file and range name, and the list of those names that scripts read.
#include "query/dqtool.h"

#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwcollection.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Both rooms count the ending null: 278 bytes take a file name of 262 characters and 15 more of a
// table's name, and Copy cuts what goes beyond.
constexpr uint32_t kFileNameRoom = 263;
constexpr uint32_t kDisplayNameRoom = 278;

template <typename T>
T* Allocate(uint32_t count)
{
    return static_cast<T*>(
        TKMemAlloc(kTKGeneralPool, count * uint32_t(sizeof(T)), kTKMemZeroFill, kTKCleanupKeep));
}

char* Copy(const char* text, uint32_t room)
{
    char* copy = Allocate<char>(room);
    std::snprintf(copy, room, "%s", text);
    return copy;
}

// Tables given by a text rather than a range name: a range of this file or of another, a name,
// a name of another file and a link.
bool ByTableText(uint32_t kind) { return kind == 4 || kind == 6 || kind == 7 || kind == 8 || kind == 9; }

// The count must be the one the array was made for. A null array belongs to a catalogue whose
// table names were not built yet.
void FreeNames(char** names, uint32_t count)
{
    if (!names) return;
    for (uint32_t i = 0; i < count; ++i) TKMemFree(names[i]);
    TKMemFree(names);
}

}  // namespace

void DQcQuery::BuildFileCatalog()
{
    DCLContext* c = Select();
    FreeCatalog();
    catalogue = Allocate<DCLFileCatalog>(1);
    DCLFileCatalog& k = *catalogue;
    uint32_t count = 0;
    DQACheck(c, DCLGetFileCount(c, &count));
    k.fileCount = count;
    // One slot more than the files, so that a count of 0 still asks for memory. The count is
    // stored before the arrays are filled, which lets FreeCatalog walk a partly filled one.
    k.fileIds = Allocate<uint16_t>(count + 1);
    k.form2Names = Allocate<char*>(count + 1);
    k.form0Names = Allocate<char*>(count + 1);
    uint32_t written = 0;
    DQACheck(c, DCLGetFileIds(c, k.fileIds, count, &written));
    for (uint32_t i = 0; i < written; ++i) {
        char name[kFileNameRoom];
        DQACheck(c, DCLGetFileName(c, k.fileIds[i], name, 0, 1, sizeof name));
        k.form0Names[i] = Copy(name, kFileNameRoom);
        const uint32_t length = c->doc ? c->doc->FileName(k.fileIds[i], 2, 1, name, sizeof name) : 0;
        // Without a document the length is 0, which clears the form 0 name still in the buffer. A
        // length of 263 or more also gives an empty name instead of a write past the end.
        name[length < sizeof name ? length : 0] = 0;
        k.form2Names[i] = Copy(name, kFileNameRoom);
    }
    catalogueFreed = 0;
}

uint32_t DQcQuery::BuildTableNames()
{
    DCLContext* c = Select();
    if (!catalogue) BuildFileCatalog();
    DCLFileCatalog& k = *catalogue;
    uint32_t count = 0;
    if (uint32_t rc = DCLGetTableCount(c, &count)) return DQAStatusCode(c, rc);
    // The arrays keep the count they were made for, which their freeing walks, whatever the
    // count is later.
    if (k.displayNames) return 0;
    // The cap also bounds the writes into tableFileIds, which gets no allocation here.
    count = count < kDQCatalogTables ? count : kDQCatalogTables;
    k.tableCount = count;
    k.displayNames = Allocate<char*>(count + 1);
    k.tables = Allocate<DCLTableEntry*>(count + 1);
    // A table that is not of its file's range names, or the failing step's code.
    uint32_t status = 0, listed = 0;
    auto list = [&](DCLTableEntry* t) {
        k.tables[listed] = t;
        std::string name;
        // With file ids {3, 7}, a table of file 3 is at place 0 and shows its bare name, one of
        // file 7 gets form2Names[1] in front, and one of file 9 stops at 2, the file count, so its
        // file name is asked for.
        uint32_t at = 0;
        while (at < k.fileCount && k.fileIds[at] != t->fileId) ++at;
        if (at == k.fileCount) {
            char file[kDisplayNameRoom];
            if (uint32_t rc = DCLGetFileName(c, t->fileId, file, 0, 1, sizeof file)) return rc;
            name = file;
        } else if (at) {
            name = k.form2Names[at] ? k.form2Names[at] : "";
        }
        k.tableFileIds[listed] = t->fileId;
        if (ByTableText(t->kind)) {
            name += std::string(t->tableText, strnlen(t->tableText, kDCLTableTextRoom));
            // One such table makes the whole call return this code, though the rest are still
            // listed.
            status = kDCLErrUnresolved;
        } else {
            name += t->rangeName;
        }
        k.displayNames[listed++] = Copy(name.c_str(), kDisplayNameRoom);
        return 0u;
    };
    DCLTableEntry* t = nullptr;
    uint32_t rc = count ? DCLFirstTable(c, &t) : kDCLNoMoreItems;
    // kDCLEndOfData comes with the last table still in t, so that table is listed before the loop
    // ends.
    while (listed < count && (rc == 0 || rc == kDCLEndOfData)) {
        if (uint32_t failed = list(t)) {
            rc = failed;
            break;
        }
        if (rc == kDCLEndOfData) break;
        rc = DCLNextTable(c, &t);
    }
    k.listed = listed;
    if (rc != 0 && rc != kDCLEndOfData && rc != kDCLNoMoreItems) return DQAStatusCode(c, rc);
    return status;
}

void DQcQuery::FreeCatalog()
{
    if (catalogue) {
        DCLFileCatalog& k = *catalogue;
        TKMemFree(k.fileIds);
        FreeNames(k.form2Names, k.fileCount);
        FreeNames(k.form0Names, k.fileCount);
        FreeNames(k.displayNames, k.tableCount);
        // The array is freed but not the entries it points to, which DCLFirstTable and
        // DCLNextTable handed out.
        TKMemFree(k.tables);
        TKMemFree(catalogue);
        catalogue = nullptr;
    }
    catalogueFreed = 1;
}

void DQcQuery::InputTableNames(TKValue* value)
{
    DCLContext* c = Select();
    uint16_t current = 0;
    DQACheck(c, DCLGetCurrentFile(c, &current, nullptr, 0));
    std::unique_ptr<TKCollection> names(new TKCollection(0, 0));
    DCLTableEntry* t = nullptr;
    int32_t at = -1;
    for (uint32_t rc = DCLFirstTable(c, &t); rc != kDCLNoMoreItems; rc = DCLNextTable(c, &t)) {
        if (rc != 0 && rc != kDCLEndOfData) DQACheck(c, rc);
        // The file is compared with the current one here, not with the catalogue's first as in
        // BuildTableNames.
        std::string text = std::string(t->fileId != current ? t->fileText : "") + t->rangeName;
        if (at < 0)
            TKCollectionAddNamed(names.get(), text.c_str(), 0, kTKItemOwnsName);
        else
            TKCollectionInsertNamed(names.get(), text.c_str(), 0, kTKItemOwnsName, at, 0);
        ++at;
        if (rc == kDCLEndOfData) break;
    }
    // The old value is cleared after the walk, so a failure on the way leaves it as it was. Then
    // release passes the collection to the value, marked as owned.
    TKValueClear(value);
    TKValueSet(value, reinterpret_cast<uintptr_t>(names.release()),
               uint16_t(kTKValCollection | (kTKValOwned << 8)));
}
