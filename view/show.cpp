#include "show.hpp"

#include <array>
#include <numeric>
#include <utility>
#include <variant>

#include "files/screen/cp437.hpp"
#include "files/text_file.hpp"
#include "map_view.hpp"
#include "region_report.hpp"
#include "text_out.hpp"

namespace duke::view {

namespace {

// A field's value: a number, a text, or a list of either.
struct Value {
  std::variant<std::int64_t, std::string, std::vector<Value>> v;
};
using Fields = std::vector<std::pair<const char*, Value>>;

Value num(std::int64_t n) { return {n}; }
Value text(const ShortString& s) { return {s.text()}; }
template <typename T, std::size_t N>
Value numbers(const std::array<T, N>& values) {
  std::vector<Value> items;
  items.reserve(N);
  for (const T& x : values) items.push_back(num(x));
  return {items};
}
template <std::size_t N>
Value texts(const std::array<ShortString, N>& values) {
  std::vector<Value> items;
  items.reserve(N);
  for (const ShortString& x : values) items.push_back(text(x));
  return {items};
}

Fields settingsFieldsOf(const SettingsRecord& r) {
  Fields f;
  for (const SettingsField& field : settingsFields())
    f.emplace_back(field.name.data(), num(field.get(r)));
  f.emplace_back("extraText", text(r.extraText));
  f.emplace_back("extraFlag", num(r.extraFlag));
  return f;
}

Fields countryFieldsOf(const CountryRecord& r) {
  return {{"status", num(r.status)},         {"name", text(r.name)},
          {"mapColumn", num(r.mapColumn)},   {"mapRow", num(r.mapRow)},
          {"numbers", numbers(r.numbers)},   {"rulerName", text(r.rulerName)},
          {"rulerAlias", text(r.rulerAlias)}};
}

Fields messageFieldsOf(const MessageRecord& r) {
  return {{"status", num(r.status)},        {"flag", num(r.flag)},
          {"shortText", text(r.shortText)}, {"number", num(r.number)},
          {"longText", text(r.longText)},   {"lines", texts(r.lines)},
          {"tailNumber", num(r.tailNumber)}};
}

Fields mapCellFieldsOf(int column, int row, const MapCell& r) {
  return {{"column", num(column)},
          {"row", num(row)},
          {"status", num(r.status)},
          {"mapValue", num(r.mapValue)},
          {"symbolCopy", text(r.symbolCopy)},
          {"symbol", text(r.symbol)},
          {"displayCode", num(r.displayCode)},
          {"cellKind", num(static_cast<int>(r.cellKind))},
          {"shortText", text(r.shortText)},
          {"tailNumbers", numbers(r.tailNumbers)}};
}

Fields generalFieldsOf(const GeneralRecord& r) {
  return {{"headNumber", num(r.headNumber)},
          {"texts", texts(r.texts)},
          {"flags", numbers(r.flags)},
          {"tailNumbers", numbers(r.tailNumbers)}};
}

std::string hex(const std::uint8_t* at, std::size_t size) {
  std::string out;
  out.reserve(2 * size);
  for (std::size_t i = 0; i < size; ++i) out += hexByte(at[i]);
  return out;
}

// JSON texts: each byte of a game text is one character, U+0000 to U+00FF;
// all but printable ASCII are escaped, so the output is plain ASCII.
void appendJsonString(std::string& out, const std::string& s) {
  out += '"';
  for (const char c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20 || b >= 0x7F) {
      out += "\\u00" + hexByte(b);
    } else {
      out += c;
    }
  }
  out += '"';
}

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

void appendReadable(std::string& out, const Value& value, bool unicode) {
  if (const auto* n = std::get_if<std::int64_t>(&value.v)) {
    out += std::to_string(*n);
  } else if (const auto* s = std::get_if<std::string>(&value.v)) {
    out += '"';
    for (const char c : *s) appendGlyph(out, static_cast<std::uint8_t>(c), unicode);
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

std::string plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A JSON array, one item a line under its key; "[]" when it is empty.
template <typename Items, typename Append>
void appendJsonArray(std::string& json, const Items& items, Append append) {
  json += '[';
  bool first = true;
  for (const auto& item : items) {
    json += first ? "\n    " : ",\n    ";
    first = false;
    append(json, item);
  }
  json += first ? "]" : "\n  ]";
}

// Each country's region: its cells, its pieces, whether it holds the
// country's cell; then the smallest and largest region.
void appendRegionsJson(std::string& json, const MapGrid& grid) {
  const CountryTable countries = makeCountryTable();
  const RegionReport report = regionsOf(grid, countries);
  std::array<int, kCountryCount> numbers{};
  std::iota(numbers.begin(), numbers.end(), 1);
  json += ",\n  \"regions\": ";
  appendJsonArray(json, numbers, [&](std::string& out, int n) {
    const Region& region = report.of(n);
    out += "{\"country\": " + std::to_string(n) + ", \"name\": ";
    appendJsonString(out, trimmedName(countries[n]));
    out += ", \"cells\": " + std::to_string(region.cells) +
           ", \"pieces\": " + std::to_string(region.pieces) + ", \"holdsCountryCell\": ";
    out += region.holdsCountryCell ? "true}" : "false}";
  });
  json += ",\n  \"smallestRegion\": " + std::to_string(report.smallest) +
          ",\n  \"largestRegion\": " + std::to_string(report.largest);
}

void appendGlyphs(std::string& out, const std::string& text, bool unicode) {
  for (const char c : text) appendGlyph(out, static_cast<std::uint8_t>(c), unicode);
}

// The news log: lines split at CR LF only, so a stray CR or LF stays in its
// line.
std::string showNews(const std::string& shownName, std::string json, const Bytes& bytes,
                     const ShowOptions& options) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == kCarriageReturn && i + 1 < bytes.size() && bytes[i + 1] == kLineFeed) {
      lines.emplace_back();
      ++i;
    } else {
      lines.back() += static_cast<char>(bytes[i]);
    }
  }
  const bool ended = lines.back().empty();
  if (ended) lines.pop_back();
  if (options.json) {
    json += ",\n  \"lines\": ";
    appendJsonArray(json, lines, appendJsonString);
    json += ",\n  \"lastLineEnded\": ";
    json += ended ? "true" : "false";
    return json + "\n}\n";
  }
  std::string out = shownName + ": news log, " + plural(lines.size(), "line", "lines") +
                    (ended || lines.empty() ? "" : ", the last without a line end") + "\n\n";
  for (const std::string& line : lines) {
    appendGlyphs(out, line, options.unicode);
    out += '\n';
  }
  return out;
}

std::string showMapSource(const std::string& shownName, std::string json, const MapRows& rows,
                          const ShowOptions& options) {
  if (options.json) {
    json += ",\n  \"rows\": ";
    appendJsonArray(json, rows, appendJsonString);
    appendRegionsJson(json, gridFromSource(rows, makeCountryTable()));
    return json + "\n}\n";
  }
  std::string out = shownName + ": map source, its 14 rows as the programs read them\n\n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    out += std::string(3 - number.size(), ' ') + number + ' ';
    appendGlyphs(out, rows[i], options.unicode);
    out += '\n';
  }
  return out;
}

// Each whole record's fields, read back through the record's own layout.
std::vector<Fields> recordFields(const GameFile& file, const Bytes& bytes) {
  std::vector<Fields> records;
  const std::size_t count = bytes.size() / file.recordSize;
  for (std::size_t i = 0; i < count; ++i) {
    switch (file.kind) {
      case FileKind::settings:
        records.push_back(settingsFieldsOf(recordAt<SettingsRecord>(bytes, i)));
        break;
      case FileKind::countries:
        records.push_back(countryFieldsOf(recordAt<CountryRecord>(bytes, i)));
        break;
      case FileKind::messages:
        records.push_back(messageFieldsOf(recordAt<MessageRecord>(bytes, i)));
        break;
      case FileKind::map:
        records.push_back(mapCellFieldsOf(static_cast<int>(i % kMapColumns) + 1,
                                          static_cast<int>(i / kMapColumns) + 1,
                                          recordAt<MapCell>(bytes, i)));
        break;
      case FileKind::general:
        records.push_back(generalFieldsOf(recordAt<GeneralRecord>(bytes, i)));
        break;
      default:  // players: the game's own layout, shown as bytes
        records.push_back({{"bytes", Value{hex(&bytes[i * file.recordSize], file.recordSize)}}});
        break;
    }
  }
  return records;
}

// 616 cells read best as a table, one cell a line.
void appendMapTable(std::string& out, const std::vector<Fields>& cells, bool unicode) {
  out +=
      "\ncolumn row status mapValue symbolCopy symbol displayCode cellKind shortText "
      "tailNumbers\n";
  static constexpr std::array<std::size_t, 10> kWidths = {6, 3, 6, 8, 10, 6, 11, 8, 9, 0};
  for (const Fields& cell : cells) {
    for (std::size_t i = 0; i < cell.size(); ++i) {
      std::string shown;
      appendReadable(shown, cell[i].second, unicode);
      if (i != 0) out += ' ';
      out += padLeft(shown, kWidths.at(i));
    }
    out += '\n';
  }
}

// Every other record file: each record's fields, one a line.
void appendRecordLists(std::string& out, const std::vector<Fields>& records, bool unicode) {
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records.size() > 1)
      out += "\nrecord " + std::to_string(i + 1) + "\n";
    else
      out += "\n";
    for (const auto& [name, value] : records[i]) {
      out += "  " + padRight(name, 22);
      appendReadable(out, value, unicode);
      out += '\n';
    }
  }
}

std::string showRecords(const std::string& shownName, std::string json, const GameFile& file,
                        const Bytes& bytes, const ShowOptions& options) {
  const std::vector<Fields> records = recordFields(file, bytes);
  const std::size_t extra = bytes.size() % file.recordSize;
  if (options.json) {
    json += ",\n  \"recordSize\": " + std::to_string(file.recordSize) + ",\n  \"records\": ";
    appendJsonArray(json, records, appendJsonObject);
    json += ",\n  \"extraBytes\": " + std::to_string(extra);
    if (file.kind == FileKind::map) appendRegionsJson(json, gridFromMapFile(bytes));
    return json + "\n}\n";
  }
  std::string out = shownName + ": " + file.what + ", " +
                    plural(records.size(), "record", "records") + " of " +
                    std::to_string(file.recordSize) + " bytes";
  if (extra != 0) out += ", and " + plural(extra, "byte", "bytes") + " after the last record";
  out += "\n";
  if (file.kind == FileKind::map) {
    appendMapTable(out, records, options.unicode);
  } else {
    appendRecordLists(out, records, options.unicode);
  }
  return out;
}

}  // namespace

std::string showGameFile(const std::string& shownName, const GameFile& file, const Bytes& bytes,
                         const MapRows* sourceRows, const ShowOptions& options) {
  std::string json = "{\n  \"file\": ";
  appendJsonString(json, shownName);
  json += ",\n  \"kind\": ";
  static constexpr const char* kKinds[] = {"settings", "players", "countries", "messages",
                                           "map",      "general", "news",      "mapSource"};
  appendJsonString(json, kKinds[static_cast<int>(file.kind)]);
  if (file.kind == FileKind::news) return showNews(shownName, std::move(json), bytes, options);
  if (file.kind == FileKind::mapSource) {
    return showMapSource(shownName, std::move(json), *sourceRows, options);
  }
  return showRecords(shownName, std::move(json), file, bytes, options);
}

}  // namespace duke::view
