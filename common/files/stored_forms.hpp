// The stored forms of the game files: little-endian integers and the
// length-prefixed ShortString, written into zero-filled byte arrays.
// Nothing here depends on the host's byte order or struct layout.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace duke {

// A stored record: its bytes, zero-filled before any field is put.
template <std::size_t N>
using RecordBytes = std::array<std::uint8_t, N>;

// A text of at most 255 single-byte characters, as the game stores it with
// a capacity N: one length byte, then N character bytes.
class ShortString {
 public:
  ShortString() = default;
  ShortString(std::string_view text) : text_(text.substr(0, 255)) {}  // NOLINT: implicit on purpose
  ShortString(const char* text) : ShortString(std::string_view(text)) {}         // NOLINT
  ShortString(const std::string& text) : ShortString(std::string_view(text)) {}  // NOLINT

  [[nodiscard]] const std::string& text() const { return text_; }
  [[nodiscard]] std::size_t length() const { return text_.size(); }
  [[nodiscard]] bool empty() const { return text_.empty(); }
  bool operator==(const ShortString&) const = default;

 private:
  std::string text_;
};

template <std::size_t N>
constexpr void put8(RecordBytes<N>& out, std::size_t offset, std::uint8_t value) {
  out.at(offset) = value;
}

template <std::size_t N>
constexpr void put16(RecordBytes<N>& out, std::size_t offset, std::int32_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  out.at(offset) = static_cast<std::uint8_t>(bits & 0xFFU);
  out.at(offset + 1) = static_cast<std::uint8_t>(bits >> 8U);
}

template <std::size_t N>
constexpr void put32(RecordBytes<N>& out, std::size_t offset, std::int64_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) {
    out.at(offset + i) = static_cast<std::uint8_t>((bits >> (8U * i)) & 0xFFU);
  }
}

// Stores the first min(length, capacity) characters and the length byte;
// the bytes after the text keep what the storage held (zero in our records).
template <std::size_t N>
constexpr void putShortString(RecordBytes<N>& out, std::size_t offset, std::string_view text,
                              std::size_t capacity) {
  const std::size_t kept = text.size() < capacity ? text.size() : capacity;
  out.at(offset) = static_cast<std::uint8_t>(kept);
  for (std::size_t i = 0; i < kept; ++i) {
    out.at(offset + 1 + i) = static_cast<std::uint8_t>(text[i]);
  }
}

// Reading the forms back, for the tools and tests that look at game files.
inline std::int16_t get16(const std::uint8_t* at) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | (at[1] << 8U)));
}
inline std::int32_t get32(const std::uint8_t* at) {
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8U) |
      (static_cast<std::uint32_t>(at[2]) << 16U) | (static_cast<std::uint32_t>(at[3]) << 24U));
}
inline std::string getShortString(const std::uint8_t* at, std::size_t capacity) {
  std::size_t length = at[0];
  if (length > capacity) length = capacity;
  return {reinterpret_cast<const char*>(at + 1), length};
}

// A record's layout is written once, as a function of an accessor that
// either writes each field at its offset (RecordWriter, for toBytes) or reads
// it back from there (RecordReader, for fromBytes):
//   template <typename Io, typename Record> void layout(Io& io, Record& r) {
//     io.number(0, r.maxPlayers);  // 0..1
//     io.text(38, r.extraText, kExtraTextCapacity);
//   }
// A number's width is its field's type: one, two or four bytes.
template <std::size_t N>
class RecordWriter {
 public:
  template <typename T>
  void number(std::size_t offset, const T& value) {
    if constexpr (sizeof(T) == 1) {
      put8(bytes, offset, static_cast<std::uint8_t>(value));
    } else if constexpr (sizeof(T) == 2) {
      put16(bytes, offset, value);
    } else {
      static_assert(sizeof(T) == 4);
      put32(bytes, offset, value);
    }
  }
  void text(std::size_t offset, const ShortString& value, std::size_t capacity) {
    putShortString(bytes, offset, value.text(), capacity);
  }
  RecordBytes<N> bytes{};
};

template <std::size_t N>
class RecordReader {
 public:
  explicit RecordReader(const RecordBytes<N>& bytes) : bytes_(bytes) {}
  template <typename T>
  void number(std::size_t offset, T& value) const {
    (void)bytes_.at(offset + sizeof(T) - 1);  // the whole field lies inside the record
    const std::uint8_t* at = &bytes_[offset];
    if constexpr (sizeof(T) == 1) {
      value = static_cast<T>(at[0]);
    } else if constexpr (sizeof(T) == 2) {
      value = static_cast<T>(get16(at));
    } else {
      static_assert(sizeof(T) == 4);
      value = static_cast<T>(get32(at));
    }
  }
  void text(std::size_t offset, ShortString& value, std::size_t capacity) const {
    (void)bytes_.at(offset + capacity);  // the whole field lies inside the record
    value = getShortString(&bytes_[offset], capacity);
  }

 private:
  const RecordBytes<N>& bytes_;
};

// toBytes and fromBytes of a record whose static member template layout
// lists its fields.
template <typename Record>
[[nodiscard]] RecordBytes<Record::kSize> storeRecord(const Record& record) {
  RecordWriter<Record::kSize> out;
  Record::layout(out, record);
  return out.bytes;
}
template <typename Record>
[[nodiscard]] Record loadRecord(const RecordBytes<Record::kSize>& bytes) {
  Record record;
  RecordReader<Record::kSize> in(bytes);
  Record::layout(in, record);
  return record;
}

// The stored form of a record from the bytes of a file, at record index.
template <typename Record>
[[nodiscard]] RecordBytes<Record::kSize> recordBytesAt(const std::uint8_t* file,
                                                       std::size_t index) {
  RecordBytes<Record::kSize> bytes{};
  const std::uint8_t* at = file + index * Record::kSize;
  for (std::size_t i = 0; i < Record::kSize; ++i) bytes[i] = at[i];
  return bytes;
}

}  // namespace duke
