/*
 * Turns an open game file into readable text or JSON and hands it to the sink in pieces.
 * showGameFile opens the JSON object and passes it to the news, map source or record path, which
 * adds its own members and closes it. Records become a list of named values through fieldsOf, and
 * both forms print that same list. A failure returns false with the reason set and leaves earlier
 * output as it is, so JSON may then end unclosed. A stopped sink ends the reading of pieces
 * without counting as a failure.
 */
#include "show.hpp"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "check_text.hpp"
#include "files/text_file.hpp"
#include "json_text.hpp"
#include "map_grid.hpp"
#include "region_report.hpp"
#include "shown_text.hpp"
#include "text_out.hpp"

namespace duke::view {

namespace {

// A field's value: a number, a text, or a list of either.
struct Value {
  // The type contains itself through std::vector, which may be named with a still incomplete
  // element type; a std::array or std::optional of Value could not stand here.
  std::variant<std::int64_t, std::string, std::vector<Value>> v;
};
using Fields = std::vector<std::pair<std::string, Value>>;

Value num(std::int64_t n) { return {n}; }

// The fields as the record's layout names them, in file order.
class FieldCollector final : public FieldVisitor {
 public:
  void number(std::string_view name, std::int64_t value) override {
    // The name is copied into a string of the list's own, so the fields do not depend on the
    // storage behind the view.
    fields.emplace_back(name, num(value));
  }
  void text(std::string_view name, const std::string& value) override {
    fields.emplace_back(name, Value{value});
  }
  void numbers(std::string_view name, const std::vector<std::int64_t>& values) override {
    std::vector<Value> items;
    items.reserve(values.size());
    for (const std::int64_t x : values) items.push_back(num(x));
    fields.emplace_back(name, Value{items});
  }
  void texts(std::string_view name, const std::vector<std::string>& values) override {
    std::vector<Value> items;
    items.reserve(values.size());
    for (const std::string& x : values) items.push_back(Value{x});
    fields.emplace_back(name, Value{items});
  }
  Fields fields;
};

// Fields given in before keep their place ahead of the record's own; a map cell's column and row
// come first this way.
template <typename Record>
Fields fieldsOf(const Record& record, Fields before = {}) {
  FieldCollector collector;
  collector.fields = std::move(before);
  record.visitFields(collector);
  // The move is spelled out because a member of a local object is not moved on return by itself.
  return std::move(collector.fields);
}

std::string hex(const std::uint8_t* at, std::size_t size) {
  std::string out;
  out.reserve(2 * size);
  for (std::size_t i = 0; i < size; ++i) out += hexByte(at[i]);
  return out;
}

// Calls itself for the items of a list; an empty list gives []. The last branch takes whatever is
// neither number nor text for a list, so a new alternative in Value needs its own branch here and
// in appendReadable, or std::get throws.
void appendJson(std::string& out, const Value& value) {
  if (const auto* n = std::get_if<std::int64_t>(&value.v)) {
    out += std::to_string(*n);
  } else if (const auto* s = std::get_if<std::string>(&value.v)) {
    appendJsonString(out, *s);
  } else {
    out += '[';
    bool first = true;
    for (const Value& item : std::get<std::vector<Value>>(value.v)) {
      if (!first) out += ", ";
      first = false;
      appendJson(out, item);
    }
    out += ']';
  }
}

void appendJsonObject(std::string& out, const Fields& fields) {
  out += '{';
  bool first = true;
  for (const auto& [name, value] : fields) {
    if (!first) out += ", ";
    first = false;
    appendJsonString(out, name);
    out += ": ";
    appendJson(out, value);
  }
  out += '}';
}

// Texts stand in quotes so that blanks at their ends can be seen, but a quote inside is not
// escaped: this form is for reading, not parsing. List items are separated by a space, and an
// empty list adds nothing.
void appendReadable(std::string& out, const Value& value, bool unicode) {
  if (const auto* n = std::get_if<std::int64_t>(&value.v)) {
    out += std::to_string(*n);
  } else if (const auto* s = std::get_if<std::string>(&value.v)) {
    out += '"';
    appendShown(out, *s, unicode);
    out += '"';
  } else {
    bool first = true;
    for (const Value& item : std::get<std::vector<Value>>(value.v)) {
      if (!first) out += ' ';
      first = false;
      appendReadable(out, item, unicode);
    }
  }
}

std::string plural(std::uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The most bytes asked for in one read, except where a single record is larger.
constexpr std::size_t kReadPiece = 65536;

// The news log's lines, split at CR LF only (a stray CR or LF stays in its
// line), fed piece by piece: onByte(byte, startsLine) for each byte of a
// line, onEnd(emptyLine) at each CR LF.
class NewsLines {
 public:
  template <typename OnByte, typename OnEnd>
  void feed(std::span<const std::uint8_t> piece, OnByte onByte, OnEnd onEnd) {
    for (const std::uint8_t b : piece) {
      // A CR is held back until the next byte shows whether it belongs to a line end. As the flag
      // outlives the call, a CR closing one piece and an LF opening the next still make one line
      // end.
      if (crPending_) {
        crPending_ = false;
        if (b == kLineFeed) {
          ++ended_;
          onEnd(!inLine_);
          inLine_ = false;
          continue;
        }
        // The held CR was an ordinary byte after all, and the current byte must still be handled
        // below. In CR CR LF the first CR becomes the line's only byte, the second is held, and
        // the LF ends the line.
        take(kCarriageReturn, onByte);
      }
      if (b == kCarriageReturn) {
        crPending_ = true;
      } else {
        take(b, onByte);
      }
    }
  }
  // Call once after the last feed and before asking for lines() or lastLineEnded(): a CR that ends
  // the file is still held and belongs to the last line, perhaps as its only byte.
  template <typename OnByte>
  void finish(OnByte onByte) {
    if (crPending_) take(kCarriageReturn, onByte);
    crPending_ = false;
  }
  // After finish: the lines, and whether the last has its line end.
  [[nodiscard]] std::uint64_t lines() const { return ended_ + (inLine_ ? 1 : 0); }
  [[nodiscard]] bool lastLineEnded() const { return !inLine_; }

 private:
  template <typename OnByte>
  void take(std::uint8_t b, OnByte onByte) {
    // onByte must see the old inLine_: it is false just for a line's first byte.
    onByte(b, !inLine_);
    inLine_ = true;
  }

  bool crPending_ = false;
  // Set by a line's first byte and cleared by CR LF. "A" CR LF "B" leaves it true, so lines()
  // gives 1 + 1 = 2; without the "B" it gives 1, and an empty file gives 0.
  bool inLine_ = false;
  std::uint64_t ended_ = 0;
};

// Reads the whole file piece by piece, handing each to use; stops early
// when the output is gone. A file that ends before the size it had when it
// was opened is a failure, as it is for the record files.
template <typename Use>
bool readPieces(ReadOnlyFile& source, TextSink& out, std::string& reason, Use use) {
  std::vector<std::uint8_t> piece(kReadPiece);
  std::uint64_t total = 0;
  // A stopped sink leaves the loop and returns true, so callers go on to their closing writes.
  while (!out.stopped()) {
    std::size_t got = 0;
    if (!source.read(piece, got)) {
      reason = source.reason();
      return false;
    }
    if (got == 0) {
      // No bytes means the end only when the size has been reached. A file that has grown is read
      // on to its present end.
      if (total >= source.size()) break;
      reason = "the file got shorter while it was read";
      return false;
    }
    total += got;
    // The span points into the buffer the next read overwrites, so use must be done with the bytes
    // before it returns.
    use(std::span<const std::uint8_t>(piece.data(), got));
  }
  return true;
}

bool showNews(const std::string& path, std::string json, ReadOnlyFile& source, TextSink& out,
              const ShowOptions& options, std::string& reason) {
  NewsLines lines;
  if (options.json) {
    json += ",\n  \"lines\": ";
    JsonArray array(json);
    const auto onByte = [&](std::uint8_t b, bool startsLine) {
      // The opening quote waits for a line's first byte, so a file ending in CR LF does not gain
      // an extra empty item.
      if (startsLine) {
        array.nextItem();
        json += '"';
      }
      appendJsonByte(json, b);
    };
    const auto onEnd = [&](bool emptyLine) {
      // An empty line had no first byte to open its string, so both quotes are written here and a
      // lone CR LF gives "".
      if (emptyLine) {
        array.nextItem();
        json += '"';
      }
      json += '"';
    };
    if (!readPieces(source, out, reason, [&](std::span<const std::uint8_t> piece) {
          lines.feed(piece, onByte, onEnd);
          out.write(json);
          // Emptied after each write, so json holds one piece at a time. A line's string may stay
          // open from one piece to the next.
          json.clear();
        })) {
      return false;
    }
    lines.finish(onByte);
    // Must follow finish, which may itself open a string for a final CR. A last line without CR LF
    // got no onEnd, so its string is closed here. An empty file has no open line, and
    // lastLineEnded is then true.
    if (!lines.lastLineEnded()) json += '"';
    array.close();
    json += ",\n  \"lastLineEnded\": ";
    json += lines.lastLineEnded() ? "true" : "false";
    out.write(json + "\n}\n");
    return true;
  }
  // The heading counts the lines: a first pass counts, a second shows.
  const auto ignore = [](std::uint8_t, bool) {};
  if (!readPieces(source, out, reason, [&](std::span<const std::uint8_t> piece) {
        lines.feed(piece, ignore, [](bool) {});
      })) {
    return false;
  }
  lines.finish(ignore);
  const std::uint64_t count = lines.lines();
  const bool ended = lines.lastLineEnded();
  out.write(shownName(path) + ": news log, " + plural(count, "line", "lines") +
            (ended || count == 0 ? "" : ", the last without a line end") + "\n\n");
  if (!source.rewind()) {
    reason = source.reason();
    return false;
  }
  // A fresh splitter, since the first one still holds the count and state from the end of the
  // file.
  NewsLines again;
  std::string text;
  // File bytes become glyphs, a stray CR or LF among them; the only real line breaks are those
  // added at each CR LF and after an unended last line.
  const auto onByte = [&](std::uint8_t b, bool) { appendGlyph(text, b, options.unicode); };
  if (!readPieces(source, out, reason, [&](std::span<const std::uint8_t> piece) {
        again.feed(piece, onByte, [&](bool) { text += '\n'; });
        out.write(text);
        text.clear();
      })) {
    return false;
  }
  again.finish(onByte);
  if (!again.lastLineEnded()) text += '\n';
  out.write(text);
  return true;
}

bool showMapSource(const std::string& path, std::string json, ReadOnlyFile& source, TextSink& out,
                   const ShowOptions& options, std::string& reason) {
  // Tested before the buffer is made, so the limit also bounds the memory taken.
  if (source.size() > kMapSourceLimit) {
    reason = number(source.size()) +
             " bytes, far too long for a map source (14 lines of 44 "
             "characters); no more of it is read";
    return false;
  }
  Bytes bytes(static_cast<std::size_t>(source.size()));
  std::size_t got = 0;
  if (!source.read(bytes, got)) {
    reason = source.reason();
    return false;
  }
  // Cut to what was read, so that an unfilled tail is not taken for text.
  bytes.resize(got);
  const MapRows rows = mapSourceRows(bytes);
  if (options.json) {
    json += ",\n  \"rows\": ";
    JsonArray array(json);
    for (const std::string& row : rows) {
      array.nextItem();
      appendJsonString(json, row);
    }
    array.close();
    // Uses the table makeCountryTable builds; the countries in options serve the map file's path
    // in showRecords.
    const CountryTable countries = makeCountryTable();
    const MapGrid grid = gridFromSource(rows, countries);
    json += regionsJson(regionsOf(grid, countries), mapFigures(regionGridOf(grid), countries),
                        countries);
    out.write(json + "\n}\n");
    return true;
  }
  std::string text = shownName(path) + ": map source, its 14 rows as the programs read them\n\n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    text += padLeft(std::to_string(i + 1), 3) + ' ';
    appendShown(text, rows[i], options.unicode);
    text += '\n';
  }
  out.write(text);
  return true;
}

// One record's fields, read back through the record's own layout.
Fields recordFields(const GameFile& file, const std::uint8_t* bytes, std::uint64_t index) {
  // bytes points at one record already, hence the offset 0 in each case; index serves only to
  // place a map cell.
  switch (file.kind) {
    case FileKind::settings:
      return fieldsOf(SettingsRecord::fromBytes(recordBytesAt<SettingsRecord>(bytes, 0)));
    case FileKind::countries:
      return fieldsOf(CountryRecord::fromBytes(recordBytesAt<CountryRecord>(bytes, 0)));
    case FileKind::messages:
      return fieldsOf(MessageRecord::fromBytes(recordBytesAt<MessageRecord>(bytes, 0)));
    case FileKind::map: {
      // A cell's place comes before its stored fields.
      const auto column = static_cast<std::int64_t>(index % kMapColumns) + 1;
      // Index 45 is column 45 % 44 + 1 = 2 of row 45 / 44 + 1 = 2. The cap limits the row number
      // of an enormous file; the column is not affected.
      const auto row = static_cast<std::int64_t>(
          std::min<std::uint64_t>(index / kMapColumns + 1, std::uint64_t{1} << 30));
      return fieldsOf(MapCell::fromBytes(recordBytesAt<MapCell>(bytes, 0)),
                      {{"column", num(column)}, {"row", num(row)}});
    }
    case FileKind::general:
      return fieldsOf(GeneralRecord::fromBytes(recordBytesAt<GeneralRecord>(bytes, 0)));
    default:  // players: the game's own layout, shown as bytes
      return {{"bytes", Value{hex(bytes, file.recordSize)}}};
  }
}

// 616 cells read best as a table, one cell a line.
void appendMapRow(std::string& out, const Fields& cell, bool unicode) {
  // One width for each heading in showRecords, in the same order; the last is 0 because nothing
  // follows it to be aligned. Widths, heading and the cell's visited fields must change together:
  // with an eleventh field at() throws.
  static constexpr std::array<std::size_t, 10> kWidths = {6, 3, 6, 8, 10, 6, 11, 8, 9, 0};
  for (std::size_t i = 0; i < cell.size(); ++i) {
    std::string shown;
    appendReadable(shown, cell[i].second, unicode);
    if (i != 0) out += ' ';
    out += padLeft(shown, kWidths.at(i));
  }
  out += '\n';
}

// Every other record file: each record's fields, one a line.
void appendRecordList(std::string& out, const Fields& fields, std::uint64_t index,
                      std::uint64_t records, bool unicode) {
  if (records > 1) {
    out += "\nrecord " + std::to_string(index + 1) + "\n";
  } else {
    out += "\n";
  }
  for (const auto& [name, value] : fields) {
    out += "  " + padRight(name, 22);
    appendReadable(out, value, unicode);
    out += '\n';
  }
}

bool showRecords(const std::string& path, std::string json, const GameFile& file,
                 ReadOnlyFile& source, TextSink& out, const ShowOptions& options,
                 std::string& reason) {
  // Only whole records are shown, and the bytes left over are counted. A size of 1000 with records
  // of 300 gives 3 records and 100 extra bytes. recordSize must not be zero.
  const std::uint64_t records = source.size() / file.recordSize;
  const std::uint64_t extra = source.size() % file.recordSize;
  const bool map = file.kind == FileKind::map;
  std::string text;
  // Filled only for JSON; from there on its presence tells the two forms apart.
  std::optional<JsonArray> array;
  if (options.json) {
    json += ",\n  \"recordSize\": " + std::to_string(file.recordSize) + ",\n  \"records\": ";
    array.emplace(json);
  } else {
    text = shownName(path) + ": " + file.what + ", " + plural(records, "record", "records") +
           " of " + std::to_string(file.recordSize) + " bytes";
    if (extra != 0) text += ", and " + plural(extra, "byte", "bytes") + " after the last record";
    // A zero file.records gives no count to compare with, so the note is left out.
    if (file.records != 0 && records > file.records) {
      text += "; the " + std::string(file.what) + (file.whatIsOne ? " is " : " are ") +
              plural(file.records, "record", "records");
    }
    text += "\n";
    if (map) {
      text +=
          "\ncolumn row status mapValue symbolCopy symbol displayCode cellKind shortText "
          "tailNumbers\n";
    }
  }
  // The first 616 cells make the map whose regions the JSON counts.
  MapGrid grid;
  // A new grid counts as full; here the count must grow with the cells read, so that a short
  // file's absent cells are not taken for real ones.
  grid.cellsPresent = 0;
  // Whole records only, so none is split between two reads. Records of 100 bytes go 655 to a
  // piece, 65500 bytes; one larger than kReadPiece still gets a piece of its own.
  const std::uint64_t perPiece = std::max<std::uint64_t>(1, kReadPiece / file.recordSize);
  std::vector<std::uint8_t> piece(static_cast<std::size_t>(perPiece * file.recordSize));
  // The inner loop advances index, so this header has no step.
  for (std::uint64_t index = 0; index < records && !out.stopped();) {
    const std::uint64_t count = std::min(perPiece, records - index);
    const auto want = static_cast<std::size_t>(count * file.recordSize);
    std::size_t got = 0;
    if (!source.read(std::span<std::uint8_t>(piece.data(), want), got)) {
      reason = source.reason();
      return false;
    }
    // count never exceeds the records the size promised, so fewer bytes than wanted means the file
    // shrank.
    if (got != want) {
      reason = "the file got shorter while it was read";
      return false;
    }
    for (std::uint64_t i = 0; i < count; ++i, ++index) {
      const std::uint8_t* at = piece.data() + i * file.recordSize;
      // Records past the grid's last cell are still shown, but take no part in the regions or
      // figures.
      if (map && index < grid.cells.size()) {
        grid.cells[static_cast<std::size_t>(index)] =
            MapCell::fromBytes(recordBytesAt<MapCell>(at, 0));
        grid.cellsPresent = static_cast<int>(index + 1);
      }
      const Fields fields = recordFields(file, at, index);
      if (array) {
        array->nextItem();
        appendJsonObject(json, fields);
      } else if (map) {
        appendMapRow(text, fields, options.unicode);
      } else {
        appendRecordList(text, fields, index, records, options.unicode);
      }
    }
    out.write(array ? json : text);
    json.clear();
    text.clear();
  }
  if (array) {
    array->close();
    json += ",\n  \"extraBytes\": " + std::to_string(extra);
    if (map) {
      const CountryTable& countries = options.countries;
      json += regionsJson(regionsOf(grid, countries), mapFigures(regionGridOf(grid), countries),
                          countries);
    }
    json += "\n}\n";
  }
  // Also the only write for a file without a whole record: the loop never ran, and the heading or
  // opening JSON is still waiting.
  out.write(array ? json : text);
  return true;
}

}  // namespace

bool showGameFile(const std::string& path, const GameFile& file, ReadOnlyFile& source,
                  TextSink& out, const ShowOptions& options, std::string& reason) {
  std::string json;
  if (options.json) {
    json = "{\n  \"file\": ";
    appendJsonString(json, path);
    json += ",\n  \"kind\": ";
    appendJsonString(json, file.jsonKind);
  }
  // News and map sources leave before showRecords, which divides by recordSize. In the readable
  // form the json passed along is empty and unused.
  if (file.kind == FileKind::news) {
    return showNews(path, std::move(json), source, out, options, reason);
  }
  if (file.kind == FileKind::mapSource) {
    return showMapSource(path, std::move(json), source, out, options, reason);
  }
  return showRecords(path, std::move(json), file, source, out, options, reason);
}

}  // namespace duke::view
