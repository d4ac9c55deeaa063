/*
 * Packs named text tables into a gzip-compressed binary file, unpacks them again, and builds a
 * table from tab-separated text. Writing collects the whole payload in a PayloadWriter and
 * compresses it at the end; reading inflates everything first and then walks the bytes once with a
 * PayloadReader. Both sides must agree on the layout: magic, version, table count, then for each
 * table its name, columns and rows. Lengths and counts take four bytes, and a row stores no cell
 * count of its own. Bad input is reported as a LoadError carrying the file's name.
 */
#include "engine/storage/TableFile.h"

#include <fmt/format.h>
#include <zlib.h>

#include <filesystem>
#include <stdexcept>
#include <unordered_set>

#include "engine/base/Error.h"

namespace nk {

namespace {

constexpr uint8_t kMagic[4] = {'N', 'K', 'T', 'B'};
// ReadWorkbook accepts this exact number alone, so raising it for a new layout makes existing
// files unreadable.
constexpr uint32_t kVersion = 1;
constexpr size_t kLengthBytes = 4;
// Smallest encoding of a table: its name's length, the column count and the row count.
constexpr size_t kMinTableBytes = 3 * kLengthBytes;
// A table file holds text sheets; anything larger than this unpacked is not one of ours.
constexpr size_t kMaxPayloadBytes = size_t{256} << 20;
constexpr size_t kInflateChunkBytes = 64 * 1024;
// 15 is zlib's largest window, and adding 16 selects the gzip wrapper in place of zlib's own. Gzip
// and Gunzip must share the value.
constexpr int kGzipWindowBits = 15 + 16;
constexpr int kMemoryLevel = 8;

// Checks that text is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The lead byte's top bits tell how many bytes follow, and its low bits begin the code.
        // For C3 A9 the lead leaves 3, and 3 * 64 + 0x29 gives 0xE9.
        size_t extra = 0;
        uint32_t code = 0;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07;
        } else {
            // A continuation byte without a lead (80 to BF) ends here, as does any byte from F8
            // up.
            return false;
        }
        // The last byte needed sits at `i + extra`, so a text that ends in the middle of a
        // character is refused before it is read.
        if (i + extra >= text.size()) {
            return false;
        }
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        constexpr uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        // A code that fits a shorter form is overlong: C0 80 decodes to 0, below the 0x80 that two
        // bytes must reach.
        if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

class PayloadWriter {
public:
    void Bytes(const void* data, size_t size) {
        const auto* begin = static_cast<const uint8_t*>(data);
        _bytes.insert(_bytes.end(), begin, begin + size);
    }
    // Low byte first on every machine: 258 is stored as 02 01 00 00.
    void U32(uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            _bytes.push_back(static_cast<uint8_t>(value >> shift));
        }
    }
    void Count(size_t value) {
        if (value > UINT32_MAX) {
            throw std::invalid_argument("table file: count too large");
        }
        U32(static_cast<uint32_t>(value));
    }
    void String(std::string_view text) {
        Count(text.size());
        Bytes(text.data(), text.size());
    }
    std::vector<uint8_t>& Result() { return _bytes; }

private:
    std::vector<uint8_t> _bytes;
};

// Reads the payload front to back; every read is checked against what remains.
class PayloadReader {
public:
    // Keeps views of the bytes and the file name, so both must outlive the reader.
    PayloadReader(std::span<const uint8_t> bytes, std::string_view file) : _bytes(bytes), _file(file) {}

    // Cannot wrap below zero, because `_at` moves only after Expect has confirmed the bytes are
    // there.
    size_t Remaining() const { return _bytes.size() - _at; }

    void Expect(size_t size, const char* what) const {
        // Compares with what remains and does not add `size` to `_at`, so a huge length cannot
        // overflow the test.
        if (size > Remaining()) {
            Fail(fmt::format("truncated or corrupt: {} needs {} bytes, {} remain", what, size, Remaining()));
        }
    }
    uint32_t U32(const char* what) {
        Expect(kLengthBytes, what);
        uint32_t value = 0;
        for (int k = 0; k < 4; ++k) {
            value |= uint32_t{_bytes[_at + k]} << (8 * k);
        }
        _at += kLengthBytes;
        return value;
    }
    // A count of items that each take at least minItemBytes of what remains.
    size_t Count(size_t minItemBytes, const char* what) {
        const size_t count = U32(what);
        // Bounds the count by the bytes present before the caller reserves room for it. A minimum
        // of 0 turns the test off and leaves the caller to judge the count.
        if (minItemBytes > 0 && count > Remaining() / minItemBytes) {
            Fail(fmt::format("corrupt: {} of {} cannot fit in {} bytes", what, count, Remaining()));
        }
        return count;
    }
    std::string String(const char* what) {
        const size_t size = U32(what);
        Expect(size, what);
        std::string text(reinterpret_cast<const char*>(_bytes.data() + _at), size);
        _at += size;
        if (!IsUtf8(text)) {
            Fail(fmt::format("corrupt: {} is not UTF-8", what));
        }
        return text;
    }
    void ExpectMagic() {
        Expect(sizeof(kMagic), "magic");
        if (!std::equal(std::begin(kMagic), std::end(kMagic), _bytes.begin() + _at)) {
            Fail("not a table file (wrong magic)");
        }
        _at += sizeof(kMagic);
    }
    [[noreturn]] void Fail(const std::string& message) const { throw LoadError(std::string(_file), message); }

private:
    std::span<const uint8_t> _bytes;
    std::string_view _file;
    size_t _at = 0;
};

}  // namespace

std::vector<uint8_t> Gzip(std::span<const uint8_t> payload, int level) {
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, kGzipWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("table file: deflateInit2 failed");
    }
    // A single deflate call has to finish the stream, so the buffer starts at zlib's upper bound
    // and is cut to `total_out` afterwards.
    std::vector<uint8_t> out(deflateBound(&stream, payload.size()) + 32);
    stream.next_in = const_cast<Bytef*>(payload.data());
    stream.avail_in = static_cast<uInt>(payload.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // Tested after deflateEnd, so the stream is released when this throws too.
    if (result != Z_STREAM_END) {
        throw std::runtime_error("table file: deflate did not finish");
    }
    return out;
}

namespace {

std::vector<uint8_t> Gunzip(std::span<const uint8_t> bytes, std::string_view file) {
    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) {
        throw LoadError(std::string(file), "inflateInit2 failed");
    }
    std::vector<uint8_t> out;
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    int result = Z_OK;
    while (result == Z_OK) {
        // Tested before each growth, because a small gzip stream can unpack to an enormous size.
        // The cap equals 4096 chunks.
        if (out.size() >= kMaxPayloadBytes) {
            inflateEnd(&stream);
            throw LoadError(std::string(file), "corrupt: unpacks to more than a table file may hold");
        }
        const size_t used = out.size();
        out.resize(used + kInflateChunkBytes);
        stream.next_out = out.data() + used;
        stream.avail_out = kInflateChunkBytes;
        result = inflate(&stream, Z_NO_FLUSH);
        // Cuts off the unfilled end of the chunk: with 1000 of its 65536 bytes left over, 64536
        // are kept.
        out.resize(used + kInflateChunkBytes - stream.avail_out);
    }
    const bool trailing = stream.avail_in != 0;
    inflateEnd(&stream);
    // inflate reports this when it can make no progress. Each turn offers a fresh output chunk, so
    // what is lacking is input; an empty file ends here too.
    if (result == Z_BUF_ERROR) {
        throw LoadError(std::string(file), "truncated: the gzip stream ends early");
    }
    if (result != Z_STREAM_END) {
        throw LoadError(std::string(file), fmt::format("not a valid gzip stream ({})", zError(result)));
    }
    // inflate stops at the end of the first gzip member, so a second member joined on is refused
    // like stray bytes.
    if (trailing) {
        throw LoadError(std::string(file), "corrupt: data after the end of the gzip stream");
    }
    return out;
}

Table ReadTable(PayloadReader& reader) {
    Table table;
    table.name = reader.String("table name");
    // An empty column name still takes the four bytes of its length.
    const size_t columns = reader.Count(kLengthBytes, "column count");
    table.columns.reserve(columns);
    for (size_t c = 0; c < columns; ++c) {
        table.columns.push_back(reader.String("column name"));
    }
    // A row takes at least four bytes per column: with 3 columns and 100 bytes left, at most 8
    // rows pass. Without columns the minimum is 0 and Count lets any number through, hence the
    // test that follows.
    const size_t rows = reader.Count(columns * kLengthBytes, "row count");
    if (columns == 0 && rows != 0) {
        reader.Fail("corrupt: rows in a table without columns");
    }
    table.rows.reserve(rows);
    for (size_t r = 0; r < rows; ++r) {
        auto& row = table.rows.emplace_back();
        row.reserve(columns);
        for (size_t c = 0; c < columns; ++c) {
            row.push_back(reader.String("cell"));
        }
    }
    return table;
}

// Gives one part more than there are separators: "a,,b" cut at commas gives "a", an empty part and
// "b", and an empty text gives one empty part. The parts are views into `text`, which must outlive
// them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

// Compares exactly, including case. Test for -1 before using the result as an index.
int Table::ColumnIndex(std::string_view column) const {
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] == column) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Returns null when no table has the name. The pointer leads into `tables`, so adding or removing
// tables can leave it dangling.
const Table* Workbook::Find(std::string_view name) const {
    for (const Table& table : tables) {
        if (table.name == name) {
            return &table;
        }
    }
    return nullptr;
}

std::vector<uint8_t> WriteWorkbook(const Workbook& workbook) {
    PayloadWriter writer;
    writer.Bytes(kMagic, sizeof(kMagic));
    writer.U32(kVersion);
    writer.Count(workbook.tables.size());
    for (const Table& table : workbook.tables) {
        writer.String(table.name);
        writer.Count(table.columns.size());
        for (const std::string& column : table.columns) {
            writer.String(column);
        }
        writer.Count(table.rows.size());
        for (const auto& row : table.rows) {
            // An extra cell would be read back as the start of the next row and shift everything
            // after it.
            if (row.size() > table.columns.size()) {
                throw std::invalid_argument(
                    fmt::format("table '{}': a row has more cells than there are columns", table.name));
            }
            // ReadTable expects one cell per column in every row, so a short row is filled up with
            // empty strings.
            for (size_t c = 0; c < table.columns.size(); ++c) {
                writer.String(c < row.size() ? std::string_view(row[c]) : std::string_view());
            }
        }
    }
    return Gzip(writer.Result());
}

Workbook ReadWorkbook(std::span<const uint8_t> bytes, std::string_view fileNameForErrors) {
    // The reader only views this buffer, so it must live until the last read. The strings in the
    // tables are copies.
    const std::vector<uint8_t> payload = Gunzip(bytes, fileNameForErrors);
    PayloadReader reader(payload, fileNameForErrors);
    reader.ExpectMagic();
    const uint32_t version = reader.U32("version");
    // Tested before anything further is read, since the layout of the rest depends on the version.
    if (version != kVersion) {
        reader.Fail(fmt::format("table file version {} is not supported (expected {})", version, kVersion));
    }
    Workbook workbook;
    const size_t tables = reader.Count(kMinTableBytes, "table count");
    workbook.tables.reserve(tables);
    std::unordered_set<std::string> names;
    for (size_t t = 0; t < tables; ++t) {
        Table table = ReadTable(reader);
        // Find returns the first match, so a second table of the same name could not be reached by
        // it. The set keeps its own copy of the name, which lets the table be moved away below.
        if (!names.insert(table.name).second) {
            reader.Fail(fmt::format("corrupt: table '{}' appears twice", table.name));
        }
        workbook.tables.push_back(std::move(table));
    }
    // Bytes left over mean that the counts and the contents disagree, even though every single
    // read succeeded.
    if (reader.Remaining() != 0) {
        reader.Fail(fmt::format("corrupt: {} unexpected bytes after the last table", reader.Remaining()));
    }
    return workbook;
}

Table ParseTsv(std::string_view text, std::string_view file) {
    const std::string fileName(file);
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    // Cutting at single bytes cannot split a character, as the bytes of a multi-byte UTF-8
    // character are all 0x80 or above. The loop below drops a carriage return, so both common line
    // endings work.
    std::vector<std::string_view> lines = Split(text, '\n');
    for (auto& line : lines) {
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
    }
    // Only blank lines at the end go. One between rows stays and becomes a row of empty cells.
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    if (lines.empty()) {
        throw LoadError(fileName, 1, "no header line");
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!IsUtf8(lines[i])) {
            throw LoadError(fileName, static_cast<int>(i + 1), "text is not UTF-8");
        }
    }

    Table table;
    // "data/items.tsv" gives a table named "items".
    table.name = std::filesystem::path(file).stem().string();
    for (std::string_view column : Split(lines[0], '\t')) {
        if (column.empty()) {
            throw LoadError(fileName, 1, "empty column name");
        }
        // Looks among the columns added so far, so the second of two equal names is the one
        // refused.
        if (table.ColumnIndex(column) >= 0) {
            throw LoadError(fileName, 1, fmt::format("column '{}' appears twice", column));
        }
        table.columns.emplace_back(column);
    }
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string_view> cells = Split(lines[i], '\t');
        if (cells.size() > table.columns.size()) {
            throw LoadError(fileName, static_cast<int>(i + 1),
                            fmt::format("row has {} cells but the header names {} columns", cells.size(),
                                        table.columns.size()));
        }
        auto& row = table.rows.emplace_back(cells.begin(), cells.end());
        // Missing cells at the end become empty strings, so every row is as wide as the header.
        row.resize(table.columns.size());
    }
    return table;
}

}  // namespace nk
