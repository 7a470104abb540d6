// GEN.DAT: the general record, one record of 116 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "files/stored_forms.hpp"

namespace duke {

inline constexpr const char* kGeneralFileName = "GEN.DAT";

struct GeneralRecord {
  static constexpr std::size_t kSize = 116;

  std::int16_t headNumber = 0;
  std::array<ShortString, 3> texts;  // kTextCapacity each
  std::array<std::uint8_t, 2> flags{};
  std::array<std::int16_t, 2> tailNumbers{};

  static constexpr std::size_t kTextCapacity = 35;

  [[nodiscard]] RecordBytes<kSize> toBytes() const;
  [[nodiscard]] static GeneralRecord fromBytes(const RecordBytes<kSize>& bytes);
  // Each field by its name, in file order, for the tools that show records.
  void visitFields(FieldVisitor& visitor) const;
  // Each field at its offset, for a writer or a reader of the stored form.
  template <typename Io, typename Record>
  static void layout(Io& io, Record& r);
  bool operator==(const GeneralRecord&) const = default;
};

[[nodiscard]] GeneralRecord makeGeneralRecord();

}  // namespace duke
