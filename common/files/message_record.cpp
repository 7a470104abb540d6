#include "files/message_record.hpp"

namespace duke {

RecordBytes<MessageRecord::kSize> MessageRecord::toBytes() const {
  RecordBytes<kSize> out{};
  put8(out, 0, status);
  put8(out, 1, flag);
  putShortString(out, 2, shortText.text(), 35);  // 2..37
  put16(out, 38, number);
  putShortString(out, 40, longText.text(), 255);  // 40..295
  for (std::size_t i = 0; i < lines.size(); ++i) {
    putShortString(out, 296 + 71 * i, lines[i].text(), 70);  // 296, 367, 438, 509, 580
  }
  put16(out, 651, tailNumber);
  static_assert(40 + 256 == 296 && 296 + 5 * 71 == 651 && 651 + 2 == kSize);
  return out;
}

MessageRecord makeMessageRecord() {
  MessageRecord r;
  r.status = 0;
  r.flag = 1;
  r.number = 1;
  r.longText = "Computer";
  r.tailNumber = 0;
  return r;
}

}  // namespace duke
