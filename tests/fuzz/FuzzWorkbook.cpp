// The compiled table files the game reads its sheets from, and the tab-separated
// sources they are compiled from. An input that begins like a gzip stream is read as a
// table file as it is; one that begins with the payload's magic is packed first, so that
// the fuzzer reaches the payload reader past the stream's checksum; any other input is
// tab-separated text. Each reader either succeeds or throws LoadError naming the file,
// and what it read must come back equal from WriteWorkbook and ReadWorkbook.

#include "FuzzSupport.h"

#include "engine/storage/TableFile.h"

#include <span>
#include <vector>

namespace {

constexpr std::string_view kTableFile = "Sheets/Fuzz.nkc";
constexpr std::string_view kTsvFile = "tables/Fuzz/Sheet.tsv";
constexpr std::string_view kPayloadMagic = "NKTB";

void CheckRoundTrip(const nk::Workbook& workbook) {
    nk::Workbook again;
    try {
        again = nk::ReadWorkbook(nk::WriteWorkbook(workbook), kTableFile);
    } catch (const nk::LoadError&) {
        nk::fuzz::Fail("a written table file cannot be read back");
    }
    nk::fuzz::Check(again == workbook, "a written table file reads back different");
}

void ReadTableFile(std::span<const uint8_t> bytes) {
    nk::Workbook workbook;
    try {
        workbook = nk::ReadWorkbook(bytes, kTableFile);
    } catch (const nk::LoadError& error) {
        nk::fuzz::CheckLoadError(error, kTableFile);
        return;
    }
    for (const nk::Table& table : workbook.tables) {
        for (const auto& row : table.rows)
            nk::fuzz::Check(row.size() == table.columns.size(), "a row of a table file has the wrong width");
    }
    CheckRoundTrip(workbook);
}

void ReadTsv(std::string_view text) {
    nk::Workbook workbook;
    try {
        workbook.tables.push_back(nk::ParseTsv(text, kTsvFile));
    } catch (const nk::LoadError& error) {
        nk::fuzz::CheckLoadError(error, kTsvFile);
        nk::fuzz::Check(error.Line() > 0, "a refused table names no line");
        return;
    }
    const nk::Table& table = workbook.tables.front();
    nk::fuzz::Check(table.name == "Sheet", "the table is not named after its file");
    for (const auto& row : table.rows)
        nk::fuzz::Check(row.size() == table.columns.size(), "a parsed row has the wrong width");
    CheckRoundTrip(workbook);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    nk::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    std::string_view text = nk::fuzz::AsText(data, size);
    if (size >= 2 && data[0] == 0x1f && data[1] == 0x8b) {
        ReadTableFile(bytes);
    } else if (text.starts_with(kPayloadMagic)) {
        ReadTableFile(nk::Gzip(bytes, 1));
    } else {
        ReadTsv(text);
    }
    return 0;
}
