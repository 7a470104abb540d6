// Just enough JSON to read dukeview's output back in the tests: objects,
// arrays, strings (with \u escapes up to U+00FF, the game's bytes), integers,
// true, false and null. Throws on anything else, so malformed output fails.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace duke::testing {

// Reads a JSON text into a tree of variants that tests can index, and rejects what it cannot
// place. JsonParser works by recursive descent: parse takes one value, parseValue picks the rule
// from the next character, and objects and arrays call parseValue again for their contents. The
// rules share one cursor, at_, which only moves forward. In the finished Json each accessor asks
// for one alternative, so a test that expects the wrong kind gets std::bad_variant_access, not a
// default.
struct Json {
  using Object = std::map<std::string, Json>;
  using Array = std::vector<Json>;
  std::variant<std::nullptr_t, bool, std::int64_t, std::string, Array, Object> value;

  [[nodiscard]] const Json& operator[](const std::string& key) const {
    const auto& object = std::get<Object>(value);
    const auto found = object.find(key);
    if (found == object.end()) throw std::runtime_error("no member " + key);
    return found->second;
  }
  [[nodiscard]] const Json& operator[](std::size_t index) const {
    // at() checks the index, so a missing element ends the test with std::out_of_range.
    return std::get<Array>(value).at(index);
  }
  [[nodiscard]] std::int64_t number() const { return std::get<std::int64_t>(value); }
  [[nodiscard]] const std::string& text() const { return std::get<std::string>(value); }
  [[nodiscard]] const Array& array() const { return std::get<Array>(value); }
  [[nodiscard]] const Object& object() const { return std::get<Object>(value); }
};

class JsonParser {
 public:
  static Json parse(std::string_view text) {
    JsonParser p(text);
    Json value = p.parseValue();
    p.skipSpace();
    // The value must be the whole text: "{} {}" fails here, while a final newline has already been
    // skipped.
    if (p.at_ != text.size()) p.fail("text after the value");
    return value;
  }

 private:
  explicit JsonParser(std::string_view text) : text_(text) {}

  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error("JSON: " + what + " at offset " + std::to_string(at_));
  }
  void skipSpace() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\t' || text_[at_] == '\r')) {
      ++at_;
    }
  }
  char peek() {
    skipSpace();
    if (at_ >= text_.size()) fail("unexpected end");
    return text_[at_];
  }
  void expect(char c) {
    if (peek() != c) fail(std::string("expected ") + c);
    ++at_;
  }
  bool literal(std::string_view word) {
    // The cursor moves only on a full match, so parseValue can try the next word from the same
    // place.
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  Json parseValue() {
    const char c = peek();
    if (c == '{') return parseObject();
    if (c == '[') return parseArray();
    if (c == '"') return Json{parseString()};
    if (literal("true")) return Json{true};
    if (literal("false")) return Json{false};
    if (literal("null")) return Json{nullptr};
    return parseNumber();
  }

  Json parseObject() {
    expect('{');
    Json::Object object;
    if (peek() == '}') {
      ++at_;
      return Json{object};
    }
    for (;;) {
      if (peek() != '"') fail("expected a member name");
      std::string key = parseString();
      expect(':');
      // emplace keeps an existing member and returns false, so a repeated name is an error and is
      // not dropped silently.
      if (!object.emplace(key, parseValue()).second) fail("member twice: " + key);
      if (peek() == '}') {
        ++at_;
        return Json{object};
      }
      expect(',');
    }
  }

  Json parseArray() {
    expect('[');
    Json::Array array;
    if (peek() == ']') {
      ++at_;
      return Json{array};
    }
    for (;;) {
      // After a comma a value must follow: in [1,] the ']' falls through to parseNumber, which
      // reports that it expected a value.
      array.push_back(parseValue());
      if (peek() == ']') {
        ++at_;
        return Json{array};
      }
      expect(',');
    }
  }

  std::string parseString() {
    expect('"');
    std::string out;
    for (;;) {
      // Reads text_ directly, not through peek, which would skip blanks that belong to the string.
      if (at_ >= text_.size()) fail("unterminated string");
      const char c = text_[at_++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) fail("raw control character in a string");
      if (static_cast<unsigned char>(c) >= 0x80) fail("non-ASCII byte in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) fail("unterminated escape");
      const char e = text_[at_++];
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'u': {
          if (at_ + 4 > text_.size()) fail("short \\u escape");
          const unsigned long code = std::stoul(std::string(text_.substr(at_, 4)), nullptr, 16);
          at_ += 4;
          if (code > 0xFF) fail("a character above U+00FF");
          out += static_cast<char>(code);
          break;
        }
        default:
          fail("unknown escape");
      }
    }
  }

  Json parseNumber() {
    const std::size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    // Neither a lone minus nor an empty run of digits is a number. This also catches characters
    // that no other rule took. For 1.5 the digits stop at the point, and the caller then fails on
    // it.
    if (at_ == start || (at_ == start + 1 && text_[start] == '-')) fail("expected a value");
    return Json{
        static_cast<std::int64_t>(std::stoll(std::string(text_.substr(start, at_ - start))))};
  }

  // A view only: the caller's characters must stay alive during parse. The strings in the result
  // are copies.
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace duke::testing
