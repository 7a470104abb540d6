/*
 * Keeps the field order and offsets of the stored record in one place, layout, which visitFields
 * runs with a namer to show the fields.
 */
#include "files/message_record.hpp"

namespace duke {

// Record is deduced as const when visitFields passes its own object.
template <typename Io, typename Record>
void MessageRecord::layout(Io& io, Record& r) {
  using M = MessageRecord;
  io.number(0, "status", r.status);
  io.number(1, "flag", r.flag);
  io.text(2, "shortText", r.shortText, M::kShortTextCapacity);  // 2..37
  io.number(38, "number", r.number);
  io.text(40, "longText", r.longText, M::kLongTextCapacity);  // 40..295
  io.texts(296, "lines", r.lines, M::kLineCapacity);          // 296, 367, 438, 509, 580
  io.number(651, "tailNumber", r.tailNumber);
  // A text takes one length byte plus its capacity: 2 + 1 + 35 = 38, and five lines of 71 bytes
  // from 296 end at 651.
  static_assert(2 + 1 + M::kShortTextCapacity == 38 && 40 + 1 + M::kLongTextCapacity == 296 &&
                1 + M::kLineCapacity == 71 && 296 + 5 * 71 == 651 && 651 + 2 == M::kSize);
}

RecordBytes<MessageRecord::kSize> MessageRecord::toBytes() const { return storeRecord(*this); }

MessageRecord MessageRecord::fromBytes(const RecordBytes<kSize>& bytes) {
  return loadRecord<MessageRecord>(bytes);
}

void MessageRecord::visitFields(FieldVisitor& visitor) const {
  FieldNamer namer(visitor);
  layout(namer, *this);
}

// The short text and the five lines keep their defaults.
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
