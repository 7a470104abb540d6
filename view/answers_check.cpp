#include "answers_check.hpp"

#include <algorithm>
#include <cstddef>
#include <span>

#include "check_text.hpp"
#include "console/key_source.hpp"
#include "console/line_input.hpp"
#include "console/ranged_number_prompt.hpp"
#include "files/screen/screen.hpp"
#include "files/settings_file.hpp"
#include "files/settings_record.hpp"
#include "text_form.hpp"

namespace duke::view {

namespace {

// The display of the run that is only looked at: nothing shown.
class NoDisplay final : public ScreenSink {
 public:
  void glyph(std::uint8_t) override {}
  void carriageReturn() override {}
  void lineFeed() override {}
  void backspace() override {}
  void bell() override {}
  void clear() override {}
  void moveCursor(int, int) override {}
  void clearToLineEnd() override {}
  void flush() override {}
};

struct InputEnded {};

// The file's keys as dukedit's script reading makes them, each with the
// offset of the byte that gave it; the end of the keys ends the run.
class FileKeys final : public KeySource {
 public:
  explicit FileKeys(const Bytes& bytes) {
    ScriptText text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      text.decode(std::span<const std::uint8_t>(&bytes[i], 1), keys_);
      offsets_.resize(keys_.size(), i);
    }
    text.finish(keys_);
    offsets_.resize(keys_.size(), bytes.size());
  }

  int nextKey() override {
    if (next_ == keys_.size()) throw InputEnded{};
    last_ = offsets_[next_];
    return keys_[next_++];
  }

  // The offset of the byte that gave the last key taken.
  [[nodiscard]] std::size_t lastOffset() const { return last_; }
  // The offset of the first key left that is more than a blank or line end.
  [[nodiscard]] bool wordLeft(std::size_t& offset) const {
    for (std::size_t i = next_; i < keys_.size(); ++i) {
      if (keys_[i] <= 0x20) continue;
      offset = offsets_[i];
      return true;
    }
    return false;
  }

 private:
  std::vector<std::uint8_t> keys_;
  std::vector<std::size_t> offsets_;
  std::size_t next_ = 0;
  std::size_t last_ = 0;
};

// Where the lines an editor shows start: after each CR LF, CR or LF, in
// two-byte units for UTF-16.
class EditorLines {
 public:
  EditorLines(const Bytes& bytes, const TextFormOf& form) {
    const bool utf16 = form.form == TextForm::utf16Little || form.form == TextForm::utf16Big;
    const std::size_t unit = utf16 ? 2 : 1;
    const std::size_t low = form.form == TextForm::utf16Big ? 1 : 0;
    auto code = [&](std::size_t at) -> unsigned {
      if (!utf16) return bytes[at];
      return bytes[at + low] | (static_cast<unsigned>(bytes[at + 1 - low]) << 8U);
    };
    for (std::size_t at = utf16 && form.mark ? 2 : 0; at + unit <= bytes.size(); at += unit) {
      const unsigned c = code(at);
      if (c == kCarriageReturn && at + 2 * unit <= bytes.size() && code(at + unit) == kLineFeed)
        at += unit;
      if (c == kCarriageReturn || c == kLineFeed) starts_.push_back(at + unit);
    }
    size_ = bytes.size();
  }

  // 1-based: the line the byte at offset is on.
  [[nodiscard]] int lineOf(std::size_t offset) const {
    return 1 + static_cast<int>(std::upper_bound(starts_.begin(), starts_.end(), offset) -
                                starts_.begin());
  }
  // The line after the last one: the first line that is not there.
  [[nodiscard]] int lineAfterLast() const {
    const bool open = starts_.empty() ? size_ > 0 : starts_.back() < size_;
    return static_cast<int>(starts_.size()) + (open ? 2 : 1);
  }

 private:
  std::vector<std::size_t> starts_;
  std::size_t size_ = 0;
};

std::string ordinal(std::size_t n) {
  const std::size_t tens = n % 100;
  const char* suffix = tens >= 11 && tens <= 13 ? "th"
                       : n % 10 == 1            ? "st"
                       : n % 10 == 2            ? "nd"
                       : n % 10 == 3            ? "rd"
                                                : "th";
  return number(n) + suffix;
}

// How a form dukedit does not read as such comes through its script
// reading: the bytes as keys.
std::string formEffect(const TextFormOf& form) {
  if (form.form == TextForm::nulBytes) {
    return "dukedit takes each byte as a key and ignores a NUL byte, so an answers file "
           "should hold none: is it the file meant?";
  }
  return "without its byte-order mark dukedit takes its bytes as keys, a NUL byte beside "
         "every character, which the prompts ignore, and two line ends for each one";
}

struct Rejected {
  std::size_t setting = 0;  // its row of the settings table
  std::string word;
  bool number = false;  // a number, but outside the range
  std::size_t offset = 0;
};

// The settings asked of the file's keys through dukedit's own prompt: the
// answers it rejects, how many settings got one, and what is left unread.
// Asked again, as dukedit does, after each rejected answer, or not.
struct Asking {
  std::vector<Rejected> rejected;
  std::size_t answered = 0;
  bool wordLeft = false;
  std::size_t wordOffset = 0;
};

Asking ask(const Bytes& bytes, bool again) {
  Asking asking;
  NoDisplay display;
  Screen screen(display, 80, 25);
  LineBuffer line;
  FileKeys keys(bytes);
  RangedNumberPrompt prompt(screen, line, keys);
  const auto& parameters = settingsParameters();
  try {
    for (std::size_t n = 0; n < parameters.size(); ++n) {
      for (;;) {
        const RangedNumberPrompt::Answer answer =
            prompt.takeAnswer(parameters[n].minimum, parameters[n].maximum);
        if (answer.accepted) break;
        asking.rejected.push_back(
            {n, std::string(answer.word), answer.number.ok, keys.lastOffset()});
        if (!again) break;
      }
      asking.answered = n + 1;
    }
  } catch (const InputEnded&) {
    return asking;
  }
  asking.wordLeft = keys.wordLeft(asking.wordOffset);
  return asking;
}

}  // namespace

AnswersCheck checkAnswersStart(const std::string& name, const FileStart& start) {
  AnswersCheck check;
  if (start.size > kAnswersLimit) {
    check.found.push_back({name, 0, 0,
                           number(start.size) + " bytes, far too long for an answers file of " +
                               number(kSettingCount) + " lines; no more of it is read"});
    return check;
  }
  const Bytes& bytes = start.bytes;
  const TextFormOf form = textFormOf(bytes);
  if (form.form == TextForm::utf8Mark || (form.mark && form.form != TextForm::plain)) {
    check.notes.push_back({name, 0, 0,
                           "the answers file is " + textFormName(form) +
                               ": dukedit reads it as such, so the answers are checked as the "
                               "text an editor shows; for other tools, " +
                               savedAsPlainText()});
  } else if (form.form != TextForm::plain) {
    check.found.push_back({name, 0, 0,
                           "the answers file is " + textFormName(form) + ", not plain text: " +
                               formEffect(form) + "; " + savedAsPlainText()});
  }

  // As dukedit asks: again after each rejected answer, to the end of the
  // answers or of the settings. When that takes the file to its end, its
  // rejected answers are the problems; else the answers are out of step
  // with the settings, and each is named against the setting it stands for
  // in order, the n-th answer against the n-th setting.
  const Asking asDukedit = ask(bytes, true);
  const auto& parameters = settingsParameters();
  const bool toTheEnd = asDukedit.answered == parameters.size() && !asDukedit.wordLeft;
  const Asking reported = toTheEnd ? asDukedit : ask(bytes, false);
  const EditorLines lines(bytes, form);
  for (const Rejected& rejected : reported.rejected) {
    const SettingParameter& parameter = parameters[rejected.setting];
    std::string text = "'" + rejected.word + "' ";
    text += rejected.number ? "is outside the range of " + nameAndRange(parameter)
                            : "is not a whole number, the answer to " + nameAndRange(parameter);
    text +=
        ", the " + ordinal(rejected.setting + 1) + " of " + number(parameters.size()) + " settings";
    if (toTheEnd) {
      text += "; dukedit asks it again and takes the next line for it";
    } else if (&rejected == &reported.rejected.front()) {
      text +=
          "; dukedit asks it again and takes the next line, so each later answer goes to "
          "the setting before its own";
    }
    check.found.push_back({name, lines.lineOf(rejected.offset), 0, std::move(text)});
  }
  if (asDukedit.answered < parameters.size()) {
    const std::size_t left = parameters.size() - asDukedit.answered;
    check.found.push_back(
        {name, lines.lineAfterLast(), 0,
         "the answers end before one for " + nameAndRange(parameters[asDukedit.answered]) +
             ", the " + ordinal(asDukedit.answered + 1) + " of " + number(parameters.size()) +
             " settings" +
             (left == 1 ? std::string() : " (" + number(left) + " answers are missing)") +
             "; dukedit stops with exit code 255 and writes no settings"});
  } else if (asDukedit.wordLeft) {
    check.found.push_back({name, lines.lineOf(asDukedit.wordOffset), 0,
                           "all " + number(parameters.size()) +
                               " settings are answered before this line: dukedit never reads "
                               "it or any after it"});
  }
  return check;
}

}  // namespace duke::view
