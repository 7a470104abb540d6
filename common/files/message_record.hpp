// MESSAGE.DAT: twenty blank message slots of 653 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "files/stored_forms.hpp"

namespace duke {

inline constexpr const char* kMessageFileName = "MESSAGE.DAT";
inline constexpr int kMessageCount = 20;

struct MessageRecord {
  static constexpr std::size_t kSize = 653;

  std::uint8_t status = 0;
  std::uint8_t flag = 0;
  ShortString shortText;  // kShortTextCapacity
  std::int16_t number = 0;
  ShortString longText;              // kLongTextCapacity
  std::array<ShortString, 5> lines;  // kLineCapacity each
  std::int16_t tailNumber = 0;

  static constexpr std::size_t kShortTextCapacity = 35;
  static constexpr std::size_t kLongTextCapacity = 255;
  static constexpr std::size_t kLineCapacity = 70;

  [[nodiscard]] RecordBytes<kSize> toBytes() const;
  [[nodiscard]] static MessageRecord fromBytes(const RecordBytes<kSize>& bytes);
  // Each field by its name, in file order, for the tools that show records.
  void visitFields(FieldVisitor& visitor) const;
  // Each field at its offset, for a writer or a reader of the stored form.
  template <typename Io, typename Record>
  static void layout(Io& io, Record& r);
  bool operator==(const MessageRecord&) const = default;
};

[[nodiscard]] MessageRecord makeMessageRecord();

}  // namespace duke
