// A query table's catalogue of files and tables: each input table shown by its file's name and
// its range name, or its table text; the list of input-table names that scripts read.
#include "query/tests/table_fixture.h"

#include <cstdio>

namespace {

// Two open files, 0 the current one, each with its name in three forms.
class TwoFiles : public DCLDocIface {
public:
    // Form 0 gives the full path, form 1 the bare name and form 2 the name in double angle
    // brackets; a form above 2 falls back to form 0. The number shown is the file's index plus
    // one, so file 1 in form 2 reads <<BOOK2>>. An index past the two open files still gets a
    // name, which the case with file 9 relies on.
    uint32_t FileName(uint16_t file, uint32_t form, uint32_t, char* buffer, uint32_t size) override
    {
        static const char* const kForms[] = {"C:\\DATA\\BOOK%u.WK4", "BOOK%u.WK4", "<<BOOK%u>>"};
        int n = std::snprintf(buffer, size, kForms[form < 3 ? form : 0], file + 1u);
        // snprintf counts the whole name without its terminator, even when the buffer cuts it
        // short; a negative result, a failed format, becomes 0.
        return n > 0 ? uint32_t(n) : 0;
    }
    void RefreshViews(uint16_t, uint32_t) override {}
    void Saved(uint16_t) override {}
    uint32_t DefaultSheet(uint16_t) override { return 0; }
    uint16_t CurrentFile() override { return 0; }
    // Goes from 0 to 1 and then gives 0xFFFF, which ends the walk.
    uint16_t NextFile(uint16_t file) override { return file + 1 < 2 ? uint16_t(file + 1) : 0xFFFF; }
    uint16_t FileOfSheet(uint32_t) override { return 0; }
    uint32_t FileCount() override { return 2; }
    bool CurrentCell(CMCellAddr*) override { return false; }
};

class CatalogueTest : public QueryTableTest {
protected:
    void SetUp() override
    {
        QueryTableTest::SetUp();
        context_ = static_cast<DatabaseTool*>(tool_)->context;
        kept_ = context_->doc;
        // The context holds a bare pointer to a member of this test, so TearDown must put the kept
        // one back before the test object goes.
        context_->doc = &files_;
    }
    void TearDown() override
    {
        context_->doc = kept_;
        QueryTableTest::TearDown();
    }

    TwoFiles files_;
    DCLContext* context_ = nullptr;
    DCLDocIface* kept_ = nullptr;
};

TEST_F(CatalogueTest, TheFilesComeWithTheCurrentOneFirstInBothForms)
{
    DQcQuery* q = Define();
    q->BuildFileCatalog();
    ASSERT_NE(q->catalogue, nullptr);
    EXPECT_EQ(q->catalogueFreed, 0u);
    const DCLFileCatalog& k = *q->catalogue;
    ASSERT_EQ(k.fileCount, 2u);
    EXPECT_EQ(k.fileIds[0], 0u);
    EXPECT_EQ(k.fileIds[1], 1u);
    EXPECT_STREQ(k.form0Names[1], "C:\\DATA\\BOOK2.WK4");
    EXPECT_STREQ(k.form2Names[1], "<<BOOK2>>");
    // A null follows the last name in both lists, so a reader can stop there without the count.
    EXPECT_EQ(k.form0Names[2], nullptr);
    EXPECT_EQ(k.form2Names[2], nullptr);
    q->FreeCatalog();
    EXPECT_EQ(q->catalogue, nullptr);
    EXPECT_EQ(q->catalogueFreed, 1u);
}

TEST_F(CatalogueTest, EachTableIsShownByItsFileAndItsRangeNameOrItsText)
{
    DQcQuery* q = Define();
    DCLTableEntry* t = q->definition->tables;
    struct Case {
        uint16_t file;
        uint32_t kind;
        const char* rangeName;
        const char* shown;
        uint32_t status;
    } cases[] = {
        {0, 3, "Sales", "Sales", 0},  // the current file's
        {1, 3, "Sales", "<<BOOK2>>Sales", 0},
        {9, 3, "Sales", "C:\\DATA\\BOOK10.WK4Sales", 0},  // a file the catalogue does not know
        {0, 4, "", "A1..C6", kDCLErrUnresolved},
        {1, 6, "Sales", "<<BOOK2>>A1..C6", kDCLErrUnresolved},
    };
    for (const Case& k : cases) {
        t->fileId = k.file;
        t->kind = k.kind;
        std::snprintf(t->rangeName, sizeof t->rangeName, "%s", k.rangeName);
        q->BuildFileCatalog();
        // Kind 3 shows the range name; kinds 4 and 6 show the table text, even where a range name
        // is set, and return the unresolved status. The shown name is filled in either way.
        EXPECT_EQ(q->BuildTableNames(), k.status) << k.shown;
        ASSERT_EQ(q->catalogue->listed, 1u);
        EXPECT_EQ(q->catalogue->tables[0], t);
        // The id is listed as the table has it, even 9, which is not among the catalogue's files.
        EXPECT_EQ(q->catalogue->tableFileIds[0], k.file);
        EXPECT_STREQ(q->catalogue->displayNames[0], k.shown);
        EXPECT_EQ(q->catalogue->displayNames[1], nullptr);
    }
    // Built again without freeing in between: the names of before.
    std::snprintf(t->rangeName, sizeof t->rangeName, "Other");
    t->kind = 3;
    // The same names gave the unresolved status when first made; with a list already there the
    // call returns 0 and leaves it alone.
    EXPECT_EQ(q->BuildTableNames(), 0u);
    EXPECT_STREQ(q->catalogue->displayNames[0], "<<BOOK2>>A1..C6");
    // A table added since changes nothing, and the names made are the ones freed.
    DCLContext* c = q->Select();
    DCLTableEntry more{};
    std::snprintf(more.tableText, sizeof more.tableText, "A1..B6");
    ASSERT_EQ(DCLAddTable(c, &more, nullptr), 0u);
    EXPECT_EQ(q->BuildTableNames(), 0u);
    EXPECT_EQ(q->catalogue->listed, 1u);
    q->FreeCatalog();
}

TEST_F(CatalogueTest, TheJoinedSourceTablesNameEachTableWithItsFileWhenItIsAnother)
{
    DQcQuery* q = Define();
    DCLTableEntry* t = q->definition->tables;
    std::snprintf(t->rangeName, sizeof t->rangeName, "Sales");
    std::snprintf(t->fileText, sizeof t->fileText, "<<other.wk4>>");
    // Pairs the error code with the names, so one comparison checks both; after an error the list
    // is left empty.
    auto names = [&] {
        TKValue v;
        TKValueInitRecord(&v);
        uint32_t code = TKCatch([&] { TKGetById(q, 0, kDQPropJoinedSourceTables, &v); }).code;
        return std::make_pair(code, code ? std::vector<std::string>{} : TakeNames(&v));
    };
    using Names = std::pair<uint32_t, std::vector<std::string>>;
    EXPECT_EQ(names(), (Names{0, {"Sales"}}));
    // The file text was set for the first read too, but file 0 is the current one, so it only
    // shows now.
    t->fileId = 1;
    EXPECT_EQ(names(), (Names{0, {"<<other.wk4>>Sales"}}));
}

}  // namespace
