// MAP.DAT: the 44 x 14 map, one 48-byte MapCell per cell, row by row, built
// from the map source MAPDATA.DAT.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/country_record.hpp"
#include "files/stored_forms.hpp"

namespace duke {

inline constexpr const char* kMapFileName = "MAP.DAT";
inline constexpr const char* kMapSourceFileName = "MAPDATA.DAT";
inline constexpr int kMapColumns = 44;
inline constexpr int kMapRows = 14;
inline constexpr int kCentralColumn = 22;
inline constexpr int kCentralRow = 7;

enum class CellKind : std::uint8_t { ordinary = 0, central = 1, country = 2 };

struct MapCell {
  static constexpr std::size_t kSize = 48;

  std::uint8_t status = 0;
  std::uint8_t mapValue = 0;  // 1..10
  ShortString symbolCopy;     // kSymbolCapacity
  ShortString symbol;         // kSymbolCapacity
  std::uint8_t displayCode = 0;
  CellKind cellKind = CellKind::ordinary;
  ShortString shortText;  // kShortTextCapacity
  std::array<std::int16_t, 2> tailNumbers{};

  static constexpr std::size_t kSymbolCapacity = 1;
  static constexpr std::size_t kShortTextCapacity = 35;

  [[nodiscard]] RecordBytes<kSize> toBytes() const;
  [[nodiscard]] static MapCell fromBytes(const RecordBytes<kSize>& bytes);
  // Each field by its name, in file order, for the tools that show records.
  void visitFields(FieldVisitor& visitor) const;
  // Each field at its offset, for a writer or a reader of the stored form.
  template <typename Io, typename Record>
  static void layout(Io& io, Record& r);
  // True when every text's length byte fits its field, as in every cell the
  // programs write; the digits of a map source never do.
  [[nodiscard]] static bool lengthsFit(const RecordBytes<kSize>& bytes);
  bool operator==(const MapCell&) const = default;
};

// The display code the programs give a map value.
[[nodiscard]] std::uint8_t displayCodeFor(std::uint8_t mapValue);

// The cell (column, row) of the map, from its character in the map source
// (none when the line is shorter) and the countries' positions.
[[nodiscard]] MapCell makeMapCell(int column, int row, std::string_view line,
                                  const CountryTable& countries);

}  // namespace duke
