/*
 * Checks the gzip-packed workbook format and the TSV parser from both sides: good input has to
 * come back equal, and damaged input has to raise LoadError with the file it came from. Gunzip
 * opens a written workbook so that its payload can be cut or extended, Payload builds other
 * payloads field by field, and Gzip packs them again, so the fault lies in the payload and not in
 * the gzip layer. The tests share no state; table-driven cases carry a name that is printed when
 * one fails.
 */
#include "engine/storage/TableFile.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/base/Error.h"

namespace nk {
namespace {

// Covers cells that are easy to lose: a backslash followed by n as two characters, empty cells and
// multi-byte UTF-8. The two tables at the end have no rows, the last one no columns either, so the
// payload ends in two zero counts.
Workbook SampleWorkbook() {
    Workbook workbook;
    workbook.tables.push_back(
        Table{"Prices",
              {"Item", "Price", "Note"},
              {{"coffee", "3", "hot\\nstrong"}, {"tea", "", ""}, {"Kaffee\xC3\xA4", "4", "\xE5\x92\x96"}}});
    workbook.tables.push_back(Table{"Empty", {"Only"}, {}});
    workbook.tables.push_back(Table{"NoColumns", {}, {}});
    return workbook;
}

std::vector<uint8_t> Gzip(const std::vector<uint8_t>& payload) {
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    // The output has at least deflateBound bytes, so a single call with Z_FINISH can end the
    // stream.
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::vector<uint8_t> out(deflateBound(&stream, payload.size()) + 32);
    stream.next_in = const_cast<Bytef*>(payload.data());
    stream.avail_in = static_cast<uInt>(payload.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::vector<uint8_t> Gunzip(const std::vector<uint8_t>& bytes) {
    z_stream stream{};
    EXPECT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);
    // The whole payload has to fit in this 1 MiB buffer, because inflate is called once; a larger
    // sample would not reach Z_STREAM_END.
    std::vector<uint8_t> out(1 << 20);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return out;
}

// Builds a payload by hand: text pieces as they are, numbers as little-endian u32.
struct Payload {
    std::vector<uint8_t> bytes;
    Payload& Text(std::string_view text) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    Payload& U32(uint32_t value) {
        // Lowest byte first: 1 becomes 01 00 00 00.
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<uint8_t>(value >> shift));
        }
        return *this;
    }
    // A string is its byte length as u32 followed by the bytes, with no terminator: "T" takes five
    // bytes.
    Payload& String(std::string_view text) { return U32(static_cast<uint32_t>(text.size())).Text(text); }
};

TEST(TableFile, WorkbookSurvivesTheRoundTrip) {
    const Workbook workbook = SampleWorkbook();
    const std::vector<uint8_t> bytes = WriteWorkbook(workbook);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0x1f);  // a gzip stream
    EXPECT_EQ(bytes[1], 0x8b);
    const Workbook read = ReadWorkbook(bytes, "Shop.nkc");
    EXPECT_EQ(read, workbook);
    ASSERT_NE(read.Find("Prices"), nullptr);
    EXPECT_EQ(read.Find("Prices")->rows[0][2], "hot\\nstrong");
    EXPECT_EQ(read.Find("Prices")->ColumnIndex("Price"), 1);
    EXPECT_EQ(read.Find("Missing"), nullptr);
    // Byte equality also rules out anything that changes between runs, such as a time stamp in the
    // gzip header.
    EXPECT_EQ(WriteWorkbook(read), bytes) << "writing is deterministic";
}

TEST(TableFile, ShortRowsArePaddedAndLongRowsRefused) {
    Workbook workbook;
    // One cell under two columns comes back as "1" and an empty cell. Three cells have no column
    // for the last one, so writing throws instead of dropping it.
    workbook.tables.push_back(Table{"T", {"a", "b"}, {{"1"}}});
    EXPECT_EQ(ReadWorkbook(WriteWorkbook(workbook), "t").tables[0].rows[0],
              (std::vector<std::string>{"1", ""}));
    workbook.tables[0].rows[0] = {"1", "2", "3"};
    EXPECT_THROW(WriteWorkbook(workbook), std::invalid_argument);
}

TEST(TableFile, BrokenFilesRaiseLoadErrorNamingTheFile) {
    const std::vector<uint8_t> good = WriteWorkbook(SampleWorkbook());
    const std::vector<uint8_t> payload = Gunzip(good);
    auto truncated = [&](size_t size) { return std::vector<uint8_t>(good.begin(), good.begin() + size); };
    // Cuts the payload and packs the rest as a complete gzip stream, so decompression succeeds and
    // the payload reader has to notice the missing bytes.
    auto payloadCut = [&](size_t size) {
        return Gzip(std::vector<uint8_t>(payload.begin(), payload.begin() + size));
    };
    std::vector<uint8_t> flipped = good;
    flipped[flipped.size() / 2] ^= 0x5A;
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    // Unlike the byte in trailing, which follows the gzip stream, this one is compressed with the
    // payload and comes after the last table.
    std::vector<uint8_t> extraPayload = payload;
    extraPayload.push_back(7);

    // Magic and version are common to the hand-built cases below. Each case copies the header
    // first, since the Payload methods append to the object they are called on.
    const Payload header = Payload().Text("NKTB").U32(1);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The cuts follow the layout. Magic, version and table count take 12 bytes; "Prices" with its
    // length ends at 22, the column count at 26, "Item" at 34 and the length of "Price" at 38, so
    // a cut at 40 leaves "Pr". The huge numbers also probe 32-bit sums: the long string starts at
    // offset 16, and 16 + 0xFFFFFFF0 wraps to 0. Rows without columns take up no bytes, so the
    // payload's size could not limit their count.
    const Case cases[] = {
        {"empty", {}},
        {"gzip header only", truncated(10)},
        {"cut in the deflate data", truncated(good.size() / 2)},
        {"cut before the checksum", truncated(good.size() - 1)},
        {"flipped byte", flipped},
        {"not gzip", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"data after the stream", trailing},
        {"payload cut in the magic", payloadCut(2)},
        {"payload cut after the counts", payloadCut(12)},
        {"payload cut in the last count", payloadCut(payload.size() - 3)},
        {"payload cut in a column name", payloadCut(40)},
        {"bytes after the last table", Gzip(extraPayload)},
        {"wrong magic", Gzip(Payload().Text("PNG!").U32(1).U32(0).bytes)},
        {"future version", Gzip(Payload().Text("NKTB").U32(99).U32(0).bytes)},
        {"huge string length", Gzip(Payload(header).U32(1).U32(0xFFFFFFF0u).Text("abcdefghijklmnop").bytes)},
        {"huge table count", Gzip(Payload(header).U32(0xFFFFFFFFu).bytes)},
        {"huge row count",
         Gzip(Payload(header).U32(1).String("T").U32(1).String("a").U32(0x40000000u).bytes)},
        {"rows without columns", Gzip(Payload(header).U32(1).String("T").U32(0).U32(5).bytes)},
        {"cell not UTF-8",
         Gzip(Payload(header).U32(1).String("T").U32(1).String("a").U32(1).String("\xC3").bytes)},
        {"table twice",
         Gzip(Payload(header).U32(2).String("T").U32(0).U32(0).String("T").U32(0).U32(0).bytes)},
    };
    for (const Case& c : cases) {
        try {
            // LoadError is the one type caught here, so another exception, such as a failed
            // allocation for a huge count, ends the test as a failure.
            ReadWorkbook(c.bytes, "Sheets/Shop.nkc");
            ADD_FAILURE() << c.name << ": no error";
        } catch (const LoadError& error) {
            EXPECT_EQ(error.File(), "Sheets/Shop.nkc") << c.name;
        }
    }
}

TEST(TableFile, TsvParsesEdgeCases) {
    struct Case {
        const char* name;
        std::string_view text;
        std::vector<std::string> columns;
        std::vector<std::vector<std::string>> rows;
    };
    // A blank line between rows is a row of empty cells, while blank lines at the end are dropped.
    // Quotes, spaces and backslashes have no special meaning in a cell.
    const Case cases[] = {
        {"plain", "a\tb\n1\t2\n", {"a", "b"}, {{"1", "2"}}},
        {"crlf and no final newline", "a\tb\r\n1\t2\r\n3\t4", {"a", "b"}, {{"1", "2"}, {"3", "4"}}},
        {"trailing empty lines dropped", "a\n1\n\n\r\n\n", {"a"}, {{"1"}}},
        {"short rows padded",
         "a\tb\tc\n1\n\n2\t3\nx",
         {"a", "b", "c"},
         {{"1", "", ""}, {"", "", ""}, {"2", "3", ""}, {"x", "", ""}}},
        {"cells verbatim", "a\tb\n \"q\" \tx\\ny\n", {"a", "b"}, {{" \"q\" ", "x\\ny"}}},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "name\n\xE5\x92\x96\n",
         {"name"},
         {{"\xE5\x92\x96"}}},
        {"header only", "a\tb\n", {"a", "b"}, {}},
    };
    for (const Case& c : cases) {
        // The table takes its name from the file name without folder and extension.
        const Table table = ParseTsv(c.text, "tables/Shop/Prices.tsv");
        EXPECT_EQ(table.name, "Prices") << c.name;
        EXPECT_EQ(table.columns, c.columns) << c.name;
        EXPECT_EQ(table.rows, c.rows) << c.name;
    }
}

TEST(TableFile, TsvFaultsNameFileAndLine) {
    struct Case {
        const char* name;
        std::string_view text;
        int line;
    };
    const Case cases[] = {
        {"row longer than header", "a\tb\n1\t2\n1\t2\t3\n", 3},
        {"long row after crlf lines", "a\r\n1\r\n\r\n1\t2\r\n", 4},
        {"empty text", "", 1},
        {"only blank lines", "\n\n", 1},
        {"empty column name", "a\t\tc\n", 1},
        {"repeated column", "a\tb\ta\n", 1},
        {"not UTF-8", "a\nok\n\xFF\xFE\n", 3},
    };
    for (const Case& c : cases) {
        try {
            ParseTsv(c.text, "Prices.tsv");
            ADD_FAILURE() << c.name << ": no error";
        } catch (const LoadError& error) {
            EXPECT_EQ(error.File(), "Prices.tsv") << c.name;
            EXPECT_EQ(error.Line(), c.line) << c.name;
        }
    }
}

}  // namespace
}  // namespace nk
