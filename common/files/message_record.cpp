#include "files/message_record.hpp"

namespace duke {

template <typename Io, typename Record>
void MessageRecord::layout(Io& io, Record& r) {
  using M = MessageRecord;
  io.number(0, r.status);
  io.number(1, r.flag);
  io.text(2, r.shortText, M::kShortTextCapacity);  // 2..37
  io.number(38, r.number);
  io.text(40, r.longText, M::kLongTextCapacity);  // 40..295
  for (std::size_t i = 0; i < r.lines.size(); ++i) {
    io.text(296 + 71 * i, r.lines[i], M::kLineCapacity);  // 296, 367, 438, 509, 580
  }
  io.number(651, r.tailNumber);
  static_assert(2 + 1 + M::kShortTextCapacity == 38 && 40 + 1 + M::kLongTextCapacity == 296 &&
                1 + M::kLineCapacity == 71 && 296 + 5 * 71 == 651 && 651 + 2 == M::kSize);
}

RecordBytes<MessageRecord::kSize> MessageRecord::toBytes() const { return storeRecord(*this); }

MessageRecord MessageRecord::fromBytes(const RecordBytes<kSize>& bytes) {
  return loadRecord<MessageRecord>(bytes);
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
