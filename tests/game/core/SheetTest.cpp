/*
 * Checks how a sheet manager reads workbooks from the data folder and how the resulting sheets
 * answer lookups. Open() writes a workbook to disk, attaches a Book to an object of the same name
 * and initialises it; the tests then take sheets by table name and compare cells, keys and logged
 * warnings. Later tests cover column filters, unreadable files and swapping one workbook for
 * another. Some mistakes just log a warning and others throw LoadError, and the tests pin down
 * which is which.
 */
#include "framework/core/BaseSheetManager.h"
#include "framework/core/Sheet.h"
#include "game/core/SheetFixture.h"

#include "engine/base/Error.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nk {
namespace {

using testing::MakeTable;

// Re-declares SetFilter as public so that the tests can set column filters from outside.
class Book : public BaseSheetManager<Book> {
public:
    using BaseSheetManager::SetFilter;
};

class SheetManagerTest : public testing::DataFolderTest {
protected:
    SheetManagerTest() {
        // The registry is shared by the whole process while the fixture is built anew for each
        // test, so the class is added just the first time.
        if (!Registry::Find(typeid(Book)))
            Registry::Add<Book>("Book");
    }

    // The object's name also picks the workbook: "Lang_a" is read from Sheets/Lang_a.nkc. The file
    // is written first so that it exists whenever the manager opens it.
    Book& Open(const Workbook& workbook, const std::string& name = "Book") {
        WriteBook("Sheets/" + name + ".nkc", workbook);
        Book* book = world.CreateObject(name).AddComponent<Book>();
        book->Init();
        return *book;
    }

    // Collects ids through the sheet's iterator, so it shows where enumeration ends, which Keys()
    // does not.
    std::vector<std::string> Ids(const Sheet& sheet) {
        std::vector<std::string> ids;
        for (const Sheet::Row& row : sheet)
            ids.push_back(row.Id());
        return ids;
    }
};

TEST_F(SheetManagerTest, RowsInheritFromParentsResolvedFirstWhateverTheOrder) {
    // B <- A <- C, children listed before parents; A holds "-" to stop C's value.
    Book& book = Open({{MakeTable("T", {{"#id", "#inherits", "#x", "#y", "#z"},
                                        {"B", "A", "", "", "b"},
                                        {"B2", "A", "", "own", ""},
                                        {"A", "C", "", "-", ""},
                                        {"C", "", "cx", "cy", "cz"}})}});
    Sheet sheet = book["T"];
    ASSERT_TRUE(sheet);
    struct Case {
        const char* id;
        const char* x;
        const char* y;
        const char* z;
    };
    // A takes x and z from C, while its "-" leaves y empty. B then inherits from the finished A: x
    // is "cx", y is empty and z is its own "b". B2 keeps its own y and gets "cz" through A. Were B
    // filled before A, its x would stay empty.
    for (const Case& c : {Case{"B", "cx", "", "b"}, Case{"B2", "cx", "own", "cz"}, Case{"A", "cx", "", "cz"},
                          Case{"C", "cx", "cy", "cz"}}) {
        SCOPED_TRACE(c.id);
        Sheet::Row row = sheet.Get(c.id);
        EXPECT_EQ(row["#x"], c.x);
        EXPECT_EQ(row["#y"], c.y);
        EXPECT_EQ(row["#z"], c.z);
    }
}

TEST_F(SheetManagerTest, CyclesAndUnknownParentsWarnAndKeepTheSheet) {
    Book& book = Open({{MakeTable("T", {{"#id", "#inherits", "#v"},
                                        {"A", "B", "a"},
                                        {"B", "A", ""},
                                        {"Lost", "Nobody", "mine"},
                                        {"Plain", "", "-"}})}});
    Sheet sheet = book["T"];
    ASSERT_TRUE(sheet);
    // Two rows take part in the cycle, yet it is reported once.
    EXPECT_EQ(std::count_if(
                  log.lines.begin(), log.lines.end(),
                  [](const std::string& l) { return l.find("created a cycle in 'T'") != std::string::npos; }),
              1);
    EXPECT_TRUE(log.Has({"#id 'Nobody' not found in table 'T'"}));
    // Even inside the cycle, B's empty cell is still filled from A.
    EXPECT_EQ(sheet.Get("B")["#v"], "a");
    EXPECT_EQ(sheet.Get("Lost")["#v"], "mine");
    EXPECT_EQ(sheet.Get("Plain")["#v"], "-");  // only a row with a parent reads "-" as empty
}

TEST_F(SheetManagerTest, KeyedAndUnkeyedLookups) {
    Book& book = Open({{MakeTable("Keyed", {{"#id", "#v"}, {"a", "1"}, {"b", "2"}}),
                        MakeTable("Dup", {{"#id", "#v"}, {"a", "first"}, {"a", "second"}, {"b", "3"}})}});
    Sheet keyed = book["Keyed"];
    EXPECT_TRUE(keyed.IsKeyed());
    // In a keyed sheet an unknown id gives a row that does not exist and reads as empty cells; the
    // unkeyed sheet below gives no row at all.
    std::optional<Sheet::Row> unknown = keyed["zzz"];
    ASSERT_TRUE(unknown.has_value());
    EXPECT_FALSE(unknown->Exists());
    EXPECT_EQ((*unknown)["#v"], "");
    EXPECT_EQ((*unknown)[0], "");

    Sheet dup = book["Dup"];
    EXPECT_FALSE(dup.IsKeyed());
    EXPECT_TRUE(log.Has({"Couldn't set PrimaryKey to #id in sheet 'Dup' of file 'Book'"}));
    EXPECT_FALSE(dup["zzz"].has_value());
    // With a repeated id the first row wins.
    EXPECT_EQ((*dup["a"])["#v"], "first");
    EXPECT_EQ(dup.Get("b")["#v"], "3");
}

TEST_F(SheetManagerTest, EnumerationStopsAtABlankIdWhileKeysListEveryId) {
    Book& book =
        Open({{MakeTable("T", {{"#id", "#v"}, {"a", "1"}, {"b", "2"}, {"", "x"}, {"c", "3"}, {"a", "4"}})}});
    Sheet sheet = book["T"];
    // Iteration ends at the third row because its id is blank. Keys() goes on past it and lists
    // the repeated "a" once, and RowCount() counts all five data rows.
    EXPECT_EQ(Ids(sheet), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(sheet.Keys(), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(sheet.RowCount(), 5u);
}

TEST_F(SheetManagerTest, ColumnsMatchExactlyThenByCaseWhenUnambiguous) {
    Book& book = Open(
        {{MakeTable("T", {{"#id", "#linkedSlot", "#Twin", "#twin", "#TWINS"}, {"a", "s", "T", "t", "x"}})}});
    Sheet::Row row = book["T"].Get("a");
    // No column has this exact spelling and just one matches when case is ignored, so that one is
    // used.
    EXPECT_EQ(row["#linkedslot"], "s");
    // An exact match wins although "#Twin" differs only in case.
    EXPECT_EQ(row["#twin"], "t");
    EXPECT_EQ(row["#TWIN"], "");  // two columns differ only in case
    EXPECT_EQ(row["#missing"], "");
    // The five columns have indexes 0 to 4; an index outside that range reads as empty.
    EXPECT_EQ(row[4], "x");
    EXPECT_EQ(row[5], "");
    EXPECT_EQ(row[-1], "");
}

TEST_F(SheetManagerTest, AMissingSheetWarnsEveryTimeAndIsNotCached) {
    Book& book = Open({{MakeTable("T", {{"#id"}, {"a"}})}});
    EXPECT_FALSE(book["Nope"]);
    EXPECT_FALSE(book["Nope"]);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "Table Nope doesn't have values "), 2);
    EXPECT_EQ(book.Sheets().size(), 0u);
}

TEST_F(SheetManagerTest, FiltersKeepListedColumnsInOrderAndCollapseEqualRows) {
    WriteBook("Sheets/Book.nkc",
              {{MakeTable("T", {{"#id", "#drop", "#keep"}, {"a", "1", "k"}, {"a", "2", "k"}}),
                MakeTable("T2", {{"#id"}, {"a"}})}});
    Book* book = world.CreateObject("Book").AddComponent<Book>();
    book->Init();
    // The rows (a, 1, k) and (a, 2, k) differ only in "#drop". Without that column both become (k,
    // a), so one row is left, with its columns in the filter's order and not the table's.
    book->SetFilter("T", {"#keep", "#id"});
    Sheet sheet = book->LoadSheet("T");
    EXPECT_EQ(sheet.Dt().columns, (std::vector<std::string>{"#keep", "#id"}));
    EXPECT_EQ(sheet.RowCount(), 1u);
    // A filter makes its table and columns mandatory: either one missing from the workbook throws,
    // where an unfiltered missing table merely warns.
    book->SetFilter("Absent", {"#id"});
    EXPECT_THROW(book->LoadSheet("Absent"), LoadError);
    book->SetFilter("T2", {"#id", "#absent"});
    EXPECT_THROW(book->LoadSheet("T2"), LoadError);
}

TEST_F(SheetManagerTest, BrokenOrMissingWorkbooksAreErrorsNamingTheFile) {
    auto good = WriteWorkbook({{MakeTable("T", {{"#id"}, {"a"}})}});
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string truncated(good.begin(), good.begin() + long(good.size() / 2));
    std::string garbled(good.begin(), good.end());
    // Flipping bits in the middle byte keeps the length right, so this case differs from the
    // truncated one.
    garbled[garbled.size() / 2] = char(garbled[garbled.size() / 2] ^ 0x5A);
    for (const Case& c : {Case{"Truncated", truncated}, Case{"Garbled", garbled}, Case{"NotGzip", "hello"}}) {
        SCOPED_TRACE(c.name);
        testing::WriteFile(folder / "Sheets" / (std::string(c.name) + ".nkc"), c.bytes);
        Book* book = world.CreateObject(c.name).AddComponent<Book>();
        // Outside the try block on purpose: Init() must not throw on a bad file, as the error
        // belongs to the first load.
        book->Init();
        try {
            book->LoadSheet("T");
            ADD_FAILURE() << "no error";
        } catch (const LoadError& error) {
            EXPECT_NE(std::string(error.what()).find(std::string("Sheets/") + c.name + ".nkc"),
                      std::string::npos)
                << error.what();
        }
        EXPECT_FALSE(book->LoadSheet("T"));  // the book stays empty afterwards
    }
    Book* missing = world.CreateObject("Missing").AddComponent<Book>();
    missing->Init();
    EXPECT_THROW(missing->LoadSheet("T"), LoadError);
}

TEST_F(SheetManagerTest, ReloadSwapsWorkbooksOnlyWhenTheNewOneReads) {
    WriteBook("Sheets/Lang_b.nkc", {{MakeTable("Menu", {{"#id", "#text"}, {"k", "B"}})}});
    Book& book =
        Open({{MakeTable("Menu", {{"#id", "#text"}, {"k", "A"}}), MakeTable("Extra", {{"#id"}, {"e"}})}},
             "Lang_a");
    book.LoadData();
    Sheet before = book["Menu"];
    EXPECT_TRUE(book.CheckSheetExists("Lang_b"));
    EXPECT_FALSE(book.CheckSheetExists("Lang_zz"));

    // A failed reload must leave both the file name and the loaded tables as they were.
    EXPECT_THROW(book.ReloadData("Lang_zz"), LoadError);
    EXPECT_EQ(book.fileName, "Lang_a");
    EXPECT_EQ(book["Menu"].Get("k")["#text"], "A");

    book.ReloadData("Lang_b");
    EXPECT_EQ(book.fileName, "Lang_b");
    EXPECT_EQ(book["Menu"].Get("k")["#text"], "B");
    EXPECT_TRUE(book["Extra"]);                // a table the new workbook lacks stays
    EXPECT_EQ(before.Get("k")["#text"], "A");  // a sheet taken earlier keeps its table
    // The new "Menu" takes the old one's place instead of being appended, so there are still two
    // sheets in the same order.
    ASSERT_EQ(book.Sheets().size(), 2u);
    EXPECT_EQ(book.Sheets()[0].first, "Menu");
}

TEST_F(SheetManagerTest, ATableWithoutIdColumnFailsOnLookupsNotOnCellReads) {
    Book& book = Open({{MakeTable("T", {{"#name"}, {"a"}})}});
    Sheet sheet = book["T"];
    ASSERT_TRUE(sheet);
    // Anything that searches by id needs an "#id" column; RowAt() goes by position and does not.
    EXPECT_THROW(sheet.Keys(), LoadError);
    EXPECT_THROW(sheet["a"], LoadError);
    EXPECT_EQ(sheet.RowAt(0)["#name"], "a");
}

}  // namespace
}  // namespace nk
