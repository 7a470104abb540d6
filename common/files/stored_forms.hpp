// The stored forms of the game files: little-endian integers and the
// length-prefixed ShortString, written into zero-filled byte arrays.
// Nothing here depends on the host's byte order or struct layout.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Reading the forms back, for the tools and tests that look at game files;
// the same (bytes, offset) as the writers, and a field that does not lie
// wholly inside the record throws.
template <std::size_t N>
constexpr std::int16_t get16(const RecordBytes<N>& bytes, std::size_t offset) {
  return static_cast<std::int16_t>(
      static_cast<std::uint16_t>(bytes.at(offset) | (bytes.at(offset + 1) << 8U)));
}

template <std::size_t N>
constexpr std::int32_t get32(const RecordBytes<N>& bytes, std::size_t offset) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    bits |= static_cast<std::uint32_t>(bytes.at(offset + i)) << (8U * i);
  }
  return static_cast<std::int32_t>(bits);
}

template <std::size_t N>
std::string getShortString(const RecordBytes<N>& bytes, std::size_t offset, std::size_t capacity) {
  (void)bytes.at(offset + capacity);  // the whole field lies inside the record
  std::size_t length = bytes[offset];
  if (length > capacity) length = capacity;
  return {reinterpret_cast<const char*>(&bytes[offset + 1]), length};
}

// A record's layout is written once, as a function of an accessor that
// writes each field at its offset (RecordWriter, for toBytes), reads it back
// from there (RecordReader, for fromBytes) or names it (FieldNamer, for the
// tools that show records):
//   template <typename Io, typename Record> void layout(Io& io, Record& r) {
//     io.number(0, "maxPlayers", r.maxPlayers);  // 0..1
//     io.text(38, "extraText", r.extraText, kExtraTextCapacity);
//     io.numbers(15, "numbers", r.numbers);  // one after another
//   }
// A number's width is its field's type: one, two or four bytes; the items
// of a list of texts stand capacity + 1 bytes apart.
template <typename Io>
class EachItem {
 public:
  template <typename Array>
  void numbers(std::size_t offset, std::string_view name, Array& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      self().number(offset + i * sizeof(values[i]), name, values[i]);
    }
  }
  template <typename Array>
  void texts(std::size_t offset, std::string_view name, Array& values, std::size_t capacity) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      self().text(offset + i * (capacity + 1), name, values[i], capacity);
    }
  }

 private:
  Io& self() { return static_cast<Io&>(*this); }
};

template <std::size_t N>
class RecordWriter : public EachItem<RecordWriter<N>> {
 public:
  template <typename T>
  void number(std::size_t offset, std::string_view /*name*/, const T& value) {
    if constexpr (sizeof(T) == 1) {
      put8(bytes, offset, static_cast<std::uint8_t>(value));
    } else if constexpr (sizeof(T) == 2) {
      put16(bytes, offset, value);
    } else {
      static_assert(sizeof(T) == 4);
      put32(bytes, offset, value);
    }
  }
  void text(std::size_t offset, std::string_view /*name*/, const ShortString& value,
            std::size_t capacity) {
    putShortString(bytes, offset, value.text(), capacity);
  }
  RecordBytes<N> bytes{};
};

template <std::size_t N>
class RecordReader : public EachItem<RecordReader<N>> {
 public:
  explicit RecordReader(const RecordBytes<N>& bytes) : bytes_(bytes) {}
  template <typename T>
  void number(std::size_t offset, std::string_view /*name*/, T& value) const {
    if constexpr (sizeof(T) == 1) {
      value = static_cast<T>(bytes_.at(offset));
    } else if constexpr (sizeof(T) == 2) {
      value = static_cast<T>(get16(bytes_, offset));
    } else {
      static_assert(sizeof(T) == 4);
      value = static_cast<T>(get32(bytes_, offset));
    }
  }
  void text(std::size_t offset, std::string_view /*name*/, ShortString& value,
            std::size_t capacity) const {
    value = getShortString(bytes_, offset, capacity);
  }

 private:
  const RecordBytes<N>& bytes_;
};

// A record's fields by name, in file order: a number, a text, or a list of
// either. Each record's visitFields hands its fields to one.
class FieldVisitor {
 public:
  virtual void number(std::string_view name, std::int64_t value) = 0;
  virtual void text(std::string_view name, const std::string& value) = 0;
  virtual void numbers(std::string_view name, const std::vector<std::int64_t>& values) = 0;
  virtual void texts(std::string_view name, const std::vector<std::string>& values) = 0;

 protected:
  FieldVisitor() = default;
  FieldVisitor(const FieldVisitor&) = default;
  FieldVisitor& operator=(const FieldVisitor&) = default;
  ~FieldVisitor() = default;
};

// The accessor of a layout that passes each field, by its name, to a
// FieldVisitor; the offsets are not needed there.
class FieldNamer {
 public:
  explicit FieldNamer(FieldVisitor& visitor) : visitor_(visitor) {}
  template <typename T>
  void number(std::size_t /*offset*/, std::string_view name, const T& value) {
    visitor_.number(name, static_cast<std::int64_t>(value));
  }
  void text(std::size_t /*offset*/, std::string_view name, const ShortString& value,
            std::size_t /*capacity*/) {
    visitor_.text(name, value.text());
  }
  template <typename T, std::size_t N>
  void numbers(std::size_t /*offset*/, std::string_view name, const std::array<T, N>& values) {
    std::vector<std::int64_t> items;
    items.reserve(N);
    for (const T& value : values) items.push_back(static_cast<std::int64_t>(value));
    visitor_.numbers(name, items);
  }
  template <std::size_t N>
  void texts(std::size_t /*offset*/, std::string_view name,
             const std::array<ShortString, N>& values, std::size_t /*capacity*/) {
    std::vector<std::string> items;
    items.reserve(N);
    for (const ShortString& value : values) items.push_back(value.text());
    visitor_.texts(name, items);
  }

 private:
  FieldVisitor& visitor_;
};

// The number field of that name in a record, or none (no such field, or a
// text or a list).
template <typename Record>
[[nodiscard]] std::optional<std::int64_t> numberNamed(const Record& record, std::string_view name) {
  class Finder final : public FieldVisitor {
   public:
    explicit Finder(std::string_view wanted) : wanted_(wanted) {}
    void number(std::string_view field, std::int64_t value) override {
      if (field == wanted_) found = value;
    }
    void text(std::string_view, const std::string&) override {}
    void numbers(std::string_view, const std::vector<std::int64_t>&) override {}
    void texts(std::string_view, const std::vector<std::string>&) override {}
    std::optional<std::int64_t> found;

   private:
    std::string_view wanted_;
  };
  Finder finder(name);
  record.visitFields(finder);
  return finder.found;
}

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
