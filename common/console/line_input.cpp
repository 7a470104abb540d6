#include "console/line_input.hpp"

#include "console/key_source.hpp"
#include "files/screen/screen.hpp"

namespace duke {

void LineBuffer::startLine() {
  // The previous line, line end included, is the new line's template.
  templateLength_ = size();
  length_ = 0;
  readPosition_ = 0;
  ended_ = false;
}

bool LineBuffer::append(std::uint8_t character) {
  if (length_ >= kMaxCharacters) return false;
  bytes_[length_++] = character;
  if (length_ > templateLength_) templateLength_ = length_;
  return true;
}

bool LineBuffer::removeLast() {
  if (length_ == 0) return false;
  --length_;
  return true;
}

bool LineBuffer::canRecall() const {
  return length_ < templateLength_ && length_ < kMaxCharacters && bytes_[length_] >= 0x20;
}

void LineBuffer::recall() { ++length_; }

void LineBuffer::endLine() {
  bytes_[length_] = 0x0D;
  bytes_[length_ + 1] = 0x0A;
  ended_ = true;
  readPosition_ = 0;
}

namespace {

constexpr int kBackspace = 0x08;
constexpr int kCtrlS = 0x13;
constexpr int kEsc = 0x1B;
constexpr int kCtrlA = 0x01;
constexpr int kCtrlD = 0x04;
constexpr int kCtrlF = 0x06;
constexpr int kEnter = 0x0D;

// Left (not from column 1), a blank, left again (not from column 1): the
// row above a wrap is never touched.
void eraseOne(Screen& screen) { screen.write("\b \b"); }

}  // namespace

void Screen::readLine(LineBuffer& line, KeySource& keys) {
  line.startLine();
  for (;;) {
    const int key = keys.nextKey();
    if (key >= 0x20 && key <= 0xFF) {
      if (line.append(static_cast<std::uint8_t>(key)))
        writeCharacter(static_cast<std::uint8_t>(key));
    } else if (key == kBackspace || key == kCtrlS) {
      if (line.removeLast()) eraseOne(*this);
    } else if (key == kEsc || key == kCtrlA) {
      while (line.removeLast()) eraseOne(*this);
    } else if (key == kCtrlD) {
      if (line.canRecall()) {
        line.recall();
        writeCharacter(line.at(line.length() - 1));
      }
    } else if (key == kCtrlF) {
      while (line.canRecall()) {
        line.recall();
        writeCharacter(line.at(line.length() - 1));
      }
    } else if (key == kEnter) {
      writeLine();
      line.endLine();
      return;
    }
    // Every other code, Ctrl-Z and Tab among them, is ignored.
  }
}

}  // namespace duke
