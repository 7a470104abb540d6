// COUNTRY.DAT: the ten countries, 95 bytes each, each held by a computer
// king at the start.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "files/stored_forms.hpp"

namespace duke {

inline constexpr const char* kCountryFileName = "COUNTRY.DAT";
inline constexpr int kCountryCount = 10;

// Where each country's cell lies on the map, by country number 1 to 10 at
// index 0 to 9: column 1 to 44, row 1 to 14.
struct CountryPlace {
  std::uint8_t column;
  std::uint8_t row;
};
inline constexpr std::array<CountryPlace, kCountryCount> kCountryPlaces = {{
    {14, 3},
    {24, 3},
    {38, 4},
    {41, 9},
    {33, 12},
    {21, 13},
    {8, 13},
    {4, 9},
    {5, 4},
    {20, 8},
}};

struct CountryRecord {
  static constexpr std::size_t kSize = 95;

  std::uint8_t status = 0;
  ShortString name;            // kNameCapacity
  std::uint8_t mapColumn = 0;  // 1..44
  std::uint8_t mapRow = 0;     // 1..14
  std::array<std::int16_t, 4> numbers{};
  ShortString rulerName;   // kRulerCapacity
  ShortString rulerAlias;  // kRulerCapacity

  static constexpr std::size_t kNameCapacity = 11;
  static constexpr std::size_t kRulerCapacity = 35;

  [[nodiscard]] RecordBytes<kSize> toBytes() const;
  [[nodiscard]] static CountryRecord fromBytes(const RecordBytes<kSize>& bytes);
  // Each field by its name, in file order, for the tools that show records.
  void visitFields(FieldVisitor& visitor) const;
  // Each field at its offset, for a writer or a reader of the stored form.
  template <typename Io, typename Record>
  static void layout(Io& io, Record& r);
  bool operator==(const CountryRecord&) const = default;
};

// number: 1 to 10.
[[nodiscard]] CountryRecord makeCountryRecord(std::int16_t number);

// The ten records as written to COUNTRY.DAT, by country number 1 to 10.
class CountryTable {
 public:
  CountryRecord& operator[](int number) {
    return records_.at(static_cast<std::size_t>(number - 1));
  }
  const CountryRecord& operator[](int number) const {
    return records_.at(static_cast<std::size_t>(number - 1));
  }

 private:
  std::array<CountryRecord, kCountryCount> records_{};
};

// The ten records of a new game, makeCountryRecord's for 1 to 10.
[[nodiscard]] CountryTable makeCountryTable();

}  // namespace duke
