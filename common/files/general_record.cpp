#include "files/general_record.hpp"

namespace duke {

template <typename Io, typename Record>
void GeneralRecord::layout(Io& io, Record& r) {
  io.number(0, r.headNumber);
  for (std::size_t i = 0; i < r.texts.size(); ++i) {
    io.text(2 + 36 * i, r.texts[i], GeneralRecord::kTextCapacity);  // 2, 38, 74
  }
  io.number(110, r.flags[0]);
  io.number(111, r.flags[1]);
  io.number(112, r.tailNumbers[0]);
  io.number(114, r.tailNumbers[1]);
  static_assert(1 + GeneralRecord::kTextCapacity == 36 && 74 + 36 == 110 &&
                114 + 2 == GeneralRecord::kSize);
}

RecordBytes<GeneralRecord::kSize> GeneralRecord::toBytes() const { return storeRecord(*this); }

GeneralRecord GeneralRecord::fromBytes(const RecordBytes<kSize>& bytes) {
  return loadRecord<GeneralRecord>(bytes);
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
