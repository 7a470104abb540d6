// Terminal bytes to the key codes the line input reads (the keys are listed
// in line_input.hpp). Pure: bytes and silences in, codes out, so it is
// tested with tables.
//
// - 0x7F and 0x08 are Backspace (0x08); other C0 codes pass as they are.
// - Esc alone is Esc (0x1B) once a short silence follows it; an escape
//   sequence (CSI, SS3, OSC/DCS/APC/PM/SOS strings, Alt+key) is dropped whole
//   by its grammar, late terminal replies included. Parameters and a final
//   byte end SS3 as they end CSI (ESC O 5 P), the Linux console's function
//   keys are ESC [ [ A..E, and an Alt-prefixed sequence (ESC ESC [ A) goes
//   with its prefix.
// - In a UTF-8 locale a character becomes its code page 437 code when it has
//   one and is dropped otherwise; elsewhere bytes 0x80-0xFF are dropped.
#pragma once

#include <cstdint>
#include <vector>

namespace duke {

class KeyDecoder {
 public:
  // How long the decoder waits after an Esc before taking it alone.
  static constexpr int kEscapeSilenceMs = 50;

  explicit KeyDecoder(bool utf8) : utf8_(utf8) {}

  // Feeds one byte; appends any keys it completes.
  void feed(std::uint8_t byte, std::vector<int>& keys);
  // The terminal was silent for kEscapeSilenceMs: a pending Esc is the key,
  // a cut-off sequence is dropped.
  void silence(std::vector<int>& keys);
  // True while a byte may still change what was fed (an Esc, a sequence or a
  // character under way): the reader must wait at most the silence.
  [[nodiscard]] bool pending() const { return state_ != State::ground; }
  void reset() { state_ = State::ground; }

 private:
  enum class State {
    ground,
    escape,
    escapeAgain,
    csi,
    csiFirst,
    linuxKey,
    ss3,
    string,
    stringEscape,
    utf8
  };
  void ground(std::uint8_t byte, std::vector<int>& keys);
  void escape(std::uint8_t byte, std::vector<int>& keys);

  bool utf8_;
  State state_ = State::ground;
  char32_t codePoint_ = 0;
  int continuationLeft_ = 0;
  char32_t minimum_ = 0;
};

}  // namespace duke
