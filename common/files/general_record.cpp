#include "files/general_record.hpp"

namespace duke {

RecordBytes<GeneralRecord::kSize> GeneralRecord::toBytes() const {
  RecordBytes<kSize> out{};
  put16(out, 0, headNumber);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    putShortString(out, 2 + 36 * i, texts[i].text(), 35);  // 2, 38, 74
  }
  put8(out, 110, flags[0]);
  put8(out, 111, flags[1]);
  put16(out, 112, tailNumbers[0]);
  put16(out, 114, tailNumbers[1]);
  static_assert(74 + 36 == 110 && 114 + 2 == kSize);
  return out;
}

GeneralRecord makeGeneralRecord() {
  GeneralRecord r;
  r.headNumber = 0;
  r.texts = {ShortString("<NotAvail>"), ShortString(), ShortString()};
  r.flags = {1, 1};
  r.tailNumbers = {0, 0};
  return r;
}

}  // namespace duke
