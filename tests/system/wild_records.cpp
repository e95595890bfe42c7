/*
 * Builds a random record by walking the command's layout string and appending one packed field per
 * letter. Every choice draws from the one generator, so a seed repeats its records only while the
 * order of calls, and of any outside draws from Random, stays the same.
 */
#include "tests/system/wild_records.h"

#include <limits>

#include "tests/support/dsp_exports.h"
#include "tests/system/record_layouts.h"

namespace noxa::test {

std::string WildRecords::For(uint32_t Code) {
  std::string Record;
  for (const char Kind : RecordLayout(Code)) Record += Field(Kind);
  return Record;
}

std::string WildRecords::Field(char Kind) {
  switch (Kind) {
    case 'c':  // a channel
      return Pack(Index(0));
    case 'r':  // a receiver
      return Pack(Index(OneOf({0, 0, 0, 1, 2, 3})));
    case 'm':  // a mode
      return Pack(uint32_t(Random() % 16));
    case 'b':
      return Pack(uint8_t(OneOf({0, 0, 1, 1, 1, 2, 3, 255})));
    case 'w':
      return Pack(uint16_t(Integer()));
    case 'i':
      return Pack(Integer());
    case 'f':
      return Pack(Real());
    case 'd':
      return Pack(double(Real()));
    case 'h':  // a RecHeaderRecord
      // One random byte fills the whole rest of the header.
      return Field('b') + std::string(sizeof(RecHeaderRecord) - 1, char(Random()));
    case 't':
      return Pack(Text(), '\0');
    case 'n':
      return Pack(FileName(), u'\0');
    case 'N': {  // a counted name
      const std::string Name = Pack(FileName());
      // The count is in bytes, not characters: "iq000.wav" gives 18.
      return Pack(uint32_t(Name.size()), Name);
    }
    default:
      // Unlisted letters become one or four bytes, so the record's length varies too.
      return Field(OneOf({'b', 'i', 'f'}));
  }
}

uint32_t WildRecords::Index(uint32_t Usual) {
  // Seven draws in eight keep the usual value.
  return Random() % 8 > 0 ? Usual : OneOf({1u, 3u, 4u, 0x80000000, UINT32_MAX});
}

int32_t WildRecords::Integer() {
  const auto Any = int32_t(Random());
  // The remainder keeps its sign: -250001 gives -50001.
  return OneOf({0, 1, 2, -1, 6, 100, 2700, -2700, 16385, 48000, 192000, Any % 100000, Any,
                INT32_MAX, INT32_MIN});
}

float WildRecords::Real() {
  using Limits = std::numeric_limits<float>;
  return OneOf({0.0f, 1.0f, -1.0f, 0.001f, 0.9999f, 12.0f, -110.0f, 1e10f, Limits::denorm_min(),
                Limits::max(), Limits::lowest(), Limits::infinity(), -Limits::infinity(),
                Limits::quiet_NaN()});
}

std::string WildRecords::Text() {
  return OneOf<std::string>({"1.2", "9.9", "SN1", "", "1", "a.b", std::string(40, 's')});
}

std::u16string WildRecords::FileName() {
  // Repeating a name doubles its odds. Names must stay relative and without ".." to remain in the
  // current folder.
  return OneOf<std::u16string>({u"iq000.wav", u"iq000.wav", u"iq001.wav", u"other000.wav",
                                u"no/folder000.wav", u"", u"x", u".", u"\u012F000.wav",
                                std::u16string(2000, u'n')});
}

}  // namespace noxa::test
