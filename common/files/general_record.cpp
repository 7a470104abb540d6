/*
 * Stores, loads and names the fields of the general record through one shared field list, and
 * supplies its starting values.
 */
#include "files/general_record.hpp"

namespace duke {

template <typename Io, typename Record>
void GeneralRecord::layout(Io& io, Record& r) {
  io.number(0, "headNumber", r.headNumber);
  io.texts(2, "texts", r.texts, GeneralRecord::kTextCapacity);  // 2, 38, 74
  io.numbers(110, "flags", r.flags);                            // 110, 111
  io.numbers(112, "tailNumbers", r.tailNumbers);                // 112, 114
  // Each text is a length byte and 35 characters, 36 bytes in all, so the three start at 2, 38 and
  // 74 and the flags at 110.
  static_assert(1 + GeneralRecord::kTextCapacity == 36 && 74 + 36 == 110 &&
                114 + 2 == GeneralRecord::kSize);
}

RecordBytes<GeneralRecord::kSize> GeneralRecord::toBytes() const { return storeRecord(*this); }

GeneralRecord GeneralRecord::fromBytes(const RecordBytes<kSize>& bytes) {
  return loadRecord<GeneralRecord>(bytes);
}

void GeneralRecord::visitFields(FieldVisitor& visitor) const {
  FieldNamer namer(visitor);
  layout(namer, *this);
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
