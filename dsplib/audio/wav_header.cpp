/*
 * Fills in and reads the fields of a recording's header. InitWavHeader comes first, since it
 * builds the whole structure anew; the setters then add format, receiver, next name and sizes. The
 * type of recording travels in the flags byte, written by SetFormat and read back by Type.
 */
#include "dsplib/audio/wav_header.h"

#include <algorithm>
#include <chrono>

namespace noxa {
namespace {

constexpr uint8_t KeepAsIsFlag = 0x01;
// The type takes bits 1 and 2, beside the flag in bit 0: flags of 0x05 give (5 & 6) >> 1 = 2.
constexpr uint8_t TypeFlags = 0x06;
constexpr int TypeShift = 1;

constexpr uint32_t PcmFmtBytes = 16;
constexpr uint16_t PcmFormatTag = 1;
// A RIFF size leaves out the chunk's own id and size field, 4 bytes each.
constexpr uint32_t BytesBeforeRiffData = 8;
constexpr uint64_t MaxWavByteRec = (uint64_t{1} << 32) - sizeof(WavHeader);

}  // namespace

void WavHeader::SetFormat(RecType Type, uint16_t ChannelCount, uint32_t Rate) {
  Channels = ChannelCount;
  SampleRate = Rate;
  BitsPerSample = Type == RecTypeIq ? 24 : 16;
  // Two channels of 24 bits make 2 * 24 / 8 = 6 bytes a frame, and at 48000 Hz a ByteRate of
  // 288000.
  BlockAlign = static_cast<int16_t>(Channels * BitsPerSample / 8);
  ByteRate = SampleRate * BlockAlign;
  // Assigns the whole byte, which also clears KeepAsIsFlag.
  Maker.Flags = static_cast<uint8_t>(Type << TypeShift);
}

void WavHeader::SetDataBytes(uint64_t Bytes) {
  WavByteRec = static_cast<uint32_t>(std::min(Bytes, MaxWavByteRec));
  // At the largest WavByteRec the sum wraps to 0, and taking away 8 wraps it back to 4294967288,
  // the right size, because unsigned arithmetic is modulo 2^32.
  RiffSize = WavByteRec + uint32_t{sizeof(WavHeader)} - BytesBeforeRiffData;
}

void WavHeader::SetRxInfo(const std::optional<RxInfo>& Rx) {
  if (!Rx) return;
  Maker.TuningFrequency = Rx->TuningFrequency;
  Maker.BandWidth = Rx->BandWidth;
  Maker.Mode = Rx->Mode;
}

void WavHeader::SetNextFilename(std::string_view Name) {
  std::ranges::fill(Auxi.NextFilename, '\0');
  // Strictly less, so that at least one of the zeros filled in above remains as the terminator.
  if (Name.size() < sizeof Auxi.NextFilename) std::ranges::copy(Name, Auxi.NextFilename);
}

std::string_view WavHeader::NextFilename() const {
  const std::string_view Field(Auxi.NextFilename, sizeof Auxi.NextFilename);
  const size_t End = Field.find('\0');
  return Field.substr(0, End == Field.npos ? 0 : End);
}

uint8_t WavHeader::Type() const { return (Maker.Flags & TypeFlags) >> TypeShift; }

bool WavHeader::IsKeptAsIs() const { return Maker.Flags & KeepAsIsFlag; }

WavHeader InitWavHeader(const RecHeaderRecord& Record) {
  WavHeader Header{};
  Header.RiffId = {'R', 'I', 'F', 'F'};
  Header.FormType = {'W', 'A', 'V', 'E'};
  Header.FmtId = {'f', 'm', 't', ' '};
  Header.FmtSize = PcmFmtBytes;
  Header.FormatTag = PcmFormatTag;
  Header.AuxiId = {'a', 'u', 'x', 'i'};
  Header.AuxiSize = sizeof(AuxiChunk);
  Header.MakerId = MakerTag;
  Header.MakerSize = sizeof(MakerChunk);
  Header.DataId = {'d', 'a', 't', 'a'};

  Header.Auxi.CenterFreq = Record.CenterFreq;
  Header.Auxi.ADFrequency = Record.ADFrequency;
  Header.Auxi.IFFrequency = Record.IFFrequency;
  Header.Auxi.Bandwidth = Record.Bandwidth;

  Header.Maker.HostValue = Record.HostValue;
  Header.Maker.HostByteA = Record.HostByteA;
  Header.Maker.HostByteB = Record.HostByteB;
  Header.Maker.HostWordA = Record.HostWordA;
  Header.Maker.HostWordB = Record.HostWordB;
  std::ranges::copy(Record.HostText, Header.Maker.HostText);
  Header.Maker.HostByteC = Record.HostByteC;
  if (Record.Type == RecTypeAudio) Header.Maker.Flags = RecTypeAudio << TypeShift;
  return Header;
}

UtcTime UtcNow() {
  using namespace std::chrono;
  // The clock is read once, so date and time belong together even at midnight.
  const auto Now = floor<milliseconds>(system_clock::now());
  const auto Today = floor<days>(Now);
  const year_month_day Date(Today);
  const hh_mm_ss Time(Now - Today);
  const auto Field = [](auto Value) { return static_cast<uint16_t>(Value); };
  // c_encoding counts the weekdays from 0 for Sunday.
  return {.Year = Field(int{Date.year()}),
          .Month = Field(unsigned{Date.month()}),
          .DayOfWeek = Field(weekday(Today).c_encoding()),
          .Day = Field(unsigned{Date.day()}),
          .Hour = Field(Time.hours().count()),
          .Minute = Field(Time.minutes().count()),
          .Second = Field(Time.seconds().count()),
          .Milliseconds = Field(Time.subseconds().count())};
}

}  // namespace noxa
