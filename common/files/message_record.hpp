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
  ShortString shortText;  // capacity 35
  std::int16_t number = 0;
  ShortString longText;              // capacity 255
  std::array<ShortString, 5> lines;  // capacity 70 each
  std::int16_t tailNumber = 0;

  [[nodiscard]] RecordBytes<kSize> toBytes() const;
};

[[nodiscard]] MessageRecord makeMessageRecord();

}  // namespace duke
