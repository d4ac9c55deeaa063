// Workbooks saved as XML spreadsheets in the data folder, read with
// Utils::ReadSpreadsheetExpand. The reader either returns every worksheet, each with a
// name and rows of one width, or throws LoadError naming the file; a column number past
// the widest worksheet is refused rather than filling memory with empty cells.

#include "FuzzSupport.h"

#include "engine/storage/AssetFolder.h"
#include "framework/utils/Utils.h"

#include <fstream>
#include <memory>

namespace {

constexpr std::string_view kFile = "Fuzz.xml";

std::unique_ptr<nk::fuzz::ScratchFolder> scratch;
std::unique_ptr<nk::AssetFolder> folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    nk::fuzz::QuietLog();
    scratch = std::make_unique<nk::fuzz::ScratchFolder>();
    folder = std::make_unique<nk::AssetFolder>(scratch->Path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using nk::fuzz::Check;
    {
        std::ofstream out(scratch->Path() / kFile, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    nk::SheetData workbook;
    try {
        workbook = nk::Utils::ReadSpreadsheetExpand(folder.get(), kFile);
    } catch (const nk::LoadError& error) {
        nk::fuzz::CheckLoadError(error, kFile);
        return 0;
    }
    Check(workbook.sheetName.size() == workbook.sheetContent.size(), "a worksheet without a name");
    for (const nk::SheetRows& rows : workbook.sheetContent) {
        for (const auto& row : rows)
            Check(row.size() == rows.front().size(), "the rows of a worksheet differ in width");
    }
    return 0;
}
