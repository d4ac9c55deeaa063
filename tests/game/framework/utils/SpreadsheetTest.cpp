#include "framework/utils/Utils.h"

#include "engine/base/Error.h"
#include "engine/storage/AssetFolder.h"
#include "engine/storage/TestFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nk {
namespace {

using testing::TempFolder;
using testing::WriteFile;

constexpr const char* kWorkbookOpen =
    "<?xml version=\"1.0\"?>\n"
    "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
    " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n";

class SpreadsheetTest : public ::testing::Test {
protected:
    /// Writes a workbook of the given worksheets' markup under `name`.
    void WriteWorkbook(const std::string& name, const std::string& worksheets) {
        WriteFile(folder / name, kWorkbookOpen + worksheets + "</Workbook>\n");
    }
    /// The message of the error reading `name` gives; empty when it reads.
    std::string ErrorOf(const std::string& name) {
        try {
            Utils::ReadSpreadsheet(&assets, name);
        } catch (const LoadError& error) {
            return error.what();
        }
        return {};
    }

    TempFolder folder;
    AssetFolder assets{folder.Path()};
};

using Rows = SheetRows;

TEST_F(SpreadsheetTest, CellsKeepTheirColumnsAndEveryRowIsPaddedToTheWidest) {
    WriteWorkbook(
        "Sheets/cells",
        "<Worksheet ss:Name=\"Sounds\"><Table ss:ExpandedColumnCount=\"9\">\n"
        // A cell numbered 3 in an empty row comes after two empty ones.
        "<Row><Cell ss:Index=\"3\"><Data ss:Type=\"String\">x</Data></Cell></Row>\n"
        // Without numbers cells come in order; an empty cell reads as empty text.
        "<Row><Cell><Data>a</Data></Cell><Cell/><Cell><Data ss:Type=\"Number\">2.5</Data></Cell></Row>\n"
        // A number at or left of the next column changes nothing, nor does one that is no number.
        "<Row ss:Index=\"5\"><Cell><Data>a</Data></Cell><Cell ss:Index=\"1\"><Data>b</Data></Cell>"
        "<Cell ss:Index=\"two\"><Data>c</Data></Cell><Cell ss:Index=\"6\"><Data>f</Data></Cell></Row>\n"
        // All text inside a cell is joined in order, whatever holds it.
        "<Row><Cell ss:StyleID=\"s1\"><Data>one <Font>two</Font></Data><Comment><Data>!</Data>"
        "</Comment></Cell><Cell><Data><![CDATA[<&>]]></Data></Cell></Row>\n"
        "</Table></Worksheet>\n");

    std::vector<Rows> sheets = Utils::ReadSpreadsheet(&assets, "Sheets/cells");

    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0], (Rows{
                             {"", "", "x", "", "", ""},
                             {"a", "", "2.5", "", "", ""},
                             {"a", "b", "c", "", "", "f"},
                             {"one two!", "<&>", "", "", "", ""},
                         }));
}

TEST_F(SpreadsheetTest, WorksheetsComeInOrderWithTheirTrimmedNamesAndEmptyOnesStay) {
    WriteWorkbook(
        "Sheets/three.xml",
        "<Worksheet ss:Name=\"  First \"><Table><Row><Cell><Data>1</Data></Cell></Row></Table></Worksheet>\n"
        "<Worksheet ss:Name=\"Empty\"><Table/><WorksheetOptions/></Worksheet>\n"
        "<Styles/>\n"
        "<Worksheet><Table><Row><Cell><Data>3a</Data></Cell></Row><Row/></Table></Worksheet>\n");

    SheetData data = Utils::ReadSpreadsheetExpand(&assets, "Sheets/three.xml");

    EXPECT_EQ(data.sheetName, (std::vector<std::string>{"First", "Empty", ""}));
    ASSERT_EQ(data.sheetContent.size(), 3u);
    EXPECT_EQ(data.sheetContent[0], (Rows{{"1"}}));
    EXPECT_TRUE(data.sheetContent[1].empty());
    EXPECT_EQ(data.sheetContent[2], (Rows{{"3a"}, {""}}));
    EXPECT_EQ(Utils::ReadSpreadsheet(&assets, "Sheets/three.xml"), data.sheetContent);
}

TEST_F(SpreadsheetTest, NamesCountByTheirNamespaceNotByTheirPrefix) {
    // Any prefix may stand for the spreadsheet's namespace; elements of another namespace
    // are passed over even when their local names match, and an attribute without a
    // prefix belongs to no namespace.
    WriteFile(folder / "Sheets/prefixed.xml",
              "<o:Workbook xmlns:o=\"urn:schemas-microsoft-com:office:spreadsheet\" xmlns:x=\"urn:other\">\n"
              "<x:Worksheet><x:Table><x:Row><x:Cell>hidden</x:Cell></x:Row></x:Table></x:Worksheet>\n"
              "<o:Worksheet o:Name=\"Kept\" x:Name=\"Other\">\n"
              " <x:Table/>\n"
              " <o:Table>\n"
              "  <o:Row><o:Cell Index=\"3\">a</o:Cell><o:Cell x:Index=\"4\">b</o:Cell><o:Cell "
              "o:Index=\"4\">c</o:Cell>"
              "</o:Row>\n"
              "  <Row><Cell>no namespace</Cell></Row>\n"
              "  <o:Row xmlns:o=\"urn:other\"><o:Cell>rebound</o:Cell></o:Row>\n"
              " </o:Table>\n"
              "</o:Worksheet>\n"
              "</o:Workbook>\n");

    SheetData data = Utils::ReadSpreadsheetExpand(&assets, "Sheets/prefixed.xml");

    EXPECT_EQ(data.sheetName, (std::vector<std::string>{"Kept"}));
    ASSERT_EQ(data.sheetContent.size(), 1u);
    EXPECT_EQ(data.sheetContent[0], (Rows{{"a", "b", "", "c"}}));
}

TEST_F(SpreadsheetTest, BrokenFilesAreErrorsNamingTheFileAndLine) {
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    std::string deep = std::string(kWorkbookOpen) + "<Worksheet><Table><Row><Cell>\n";
    for (int i = 0; i < 100000; ++i)
        deep += "<Data>";
    for (int i = 0; i < 100000; ++i)
        deep += "</Data>";
    deep += "</Cell></Row></Table></Worksheet></Workbook>";
    std::string wide = std::string(kWorkbookOpen) + "<Worksheet><Table><Row><Cell ss:Index=\"16384\"/></Row>";
    for (int i = 0; i < 100; ++i)
        wide += "<Row/>";
    const std::vector<Case> cases = {
        {"truncated", std::string(kWorkbookOpen) + "<Worksheet><Table>\n<Row><Cell>a</Cell>",
         "broken.xml:5:"},
        {"mismatched tag", std::string(kWorkbookOpen) + "<Worksheet><Table></Worksheet></Workbook>",
         "broken.xml:4:"},
        {"no table",
         std::string(kWorkbookOpen) + "<Worksheet ss:Name=\"A\"><Table/></Worksheet>\n\n"
                                      "<Worksheet ss:Name=\"B\"><Row/></Worksheet></Workbook>",
         "broken.xml:6: the worksheet has no <Table>"},
        {"other namespace",
         "<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:excel\">"
         "<Worksheet><Table/></Worksheet></Workbook>",
         "broken.xml:2: <Workbook> is not an element of an XML spreadsheet"},
        {"undeclared prefix", "<ss:Workbook><ss:Worksheet/></ss:Workbook>", "broken.xml:1:"},
        {"huge column",
         std::string(kWorkbookOpen) + "<Worksheet><Table><Row>\n<Cell ss:Index=\"2000000000\"/>"
                                      "</Row></Table></Worksheet></Workbook>",
         "broken.xml:5: the column number 2000000000 is beyond the last column"},
        // Far deeper than any workbook: reading cells by recursion would run out of stack.
        {"deep", deep, "broken.xml:5: elements nest deeper than 256 levels"},
        // Every row is padded to the widest: a far cell over many rows would fill memory.
        {"too many cells", wide + "</Table></Worksheet></Workbook>",
         "broken.xml:4: the worksheet reaches 65 rows of 16384 cells, more than the 1048576 cells"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(folder / "broken.xml", c.text);
        EXPECT_NE(ErrorOf("broken.xml").find(c.expected), std::string::npos) << ErrorOf("broken.xml");
        EXPECT_THROW(Utils::ReadSpreadsheetExpand(&assets, "broken.xml"), LoadError);
    }
    EXPECT_NE(ErrorOf("Sheets/missing").find("Sheets/missing: the file cannot be read"), std::string::npos);
    EXPECT_THROW(Utils::ReadSpreadsheet(nullptr, "Sheets/cells"), LoadError);
}

}  // namespace
}  // namespace nk
