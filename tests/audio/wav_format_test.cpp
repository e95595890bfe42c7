/*
 * Compares recorded files and the replies about them with bytes packed by hand: the whole header,
 * the 24-bit conversion, and the check and duration derived from a file. Other tests cover names
 * that must be refused, and sizes and offsets beyond 4 GiB. Most steps go through a Studio host,
 * which records or opens a file in the working directory that the test then reads back. Two tests
 * also use WavHeader and BinaryFile directly, to reach sizes that no test could record in
 * reasonable time.
 */
#include <ctime>

#include "dsplib/audio/binary_file.h"
#include "dsplib/audio/wav_header.h"
#include "tests/audio/studio.h"

namespace noxa::test {
namespace {

using namespace std::literals;

/// Whether a header's time is one of the seconds from Since until now.
bool IsTimeSince(std::string_view Field, std::time_t Since) {
  // The clock may tick between the recording and this check, so each second in the range is tried,
  // plus one more.
  for (std::time_t Second = Since; Second <= std::time(nullptr) + 1; ++Second) {
    const std::tm& Utc = *std::gmtime(&Second);
    std::string Expected;
    // Seven 16-bit values fill bytes 0 to 13, with the weekday between month and day. The
    // milliseconds follow at byte 14 and can only be checked for their range.
    for (const int Value : {Utc.tm_year + 1900, Utc.tm_mon + 1, Utc.tm_wday, Utc.tm_mday,
                            Utc.tm_hour, Utc.tm_min, Utc.tm_sec}) {
      Expected += Pack(uint16_t(Value));
    }
    if (Field.starts_with(Expected)) return Unpack<uint16_t>(Field, 14) < 1000;
  }
  return false;
}

TEST(WavFormat, HeaderHoldsTheHostsFieldsAndTheTuningAtTheEnd) {
  Studio Host;
  Host.StartReceiving(384000);
  // The text fills its 32-byte field completely, so a copy that stops at a NUL or adds one would
  // show.
  const std::string Text = "thirty-two bytes with no NUL....";
  const std::string Record = Pack('\0', 7'100'000, 122'880'000, 455'000, 300'000, 'A', 'B',
                                  uint16_t{0x1122}, uint16_t{0x3344}, Text, 'C', -5, "reserved"sv);
  EXPECT_EQ(Host.Send(DspCmdSetRecHeader, Record).Result, 68);
  const std::time_t Since = std::time(nullptr);
  ASSERT_EQ(Host.Record(RecTypeIq, "a000.wav"), 0);
  Host.Feed(Signal(6 * InputBlockSamples));
  // The tuning changes after the last block and before the stop, so the header can hold these
  // values only if it takes them at the end.
  Host.Tune(-12345, 2700, DemodModeUsb);
  EXPECT_EQ(Host.Finish(), (Studio::Report{0, 0, 6}));

  const Wav File("a000.wav");
  EXPECT_TRUE(IsTimeSince(File.StartTime(), Since));
  EXPECT_TRUE(IsTimeSince(File.StopTime(), Since));
  const std::string Auxi = Pack(File.StartTime(), File.StopTime(), 7'100'000, 122'880'000, 455'000,
                                300'000, std::string(116, '\0'));
  // The two 16-bit fields appear low byte first, so 0x1122 becomes 22 11. The record's "reserved"
  // bytes do not reach the file.
  const std::string Maker = Pack(-5, -12345, 2700, uint16_t{3}, "AB\x22\x11\x44\x33"sv, Text,
                                 "C\0\0\1"sv, 7'100'000, std::string(32, '\0'));
  // Six blocks of 73728 bytes make 442368, and 308 more give the RIFF size. The byte rate is
  // 384000 * 6 = 2304000.
  EXPECT_EQ(File.Bytes.substr(0, HeaderBytes),
            Pack("RIFF"sv, 442676, "WAVEfmt "sv, 16, "\1\0\2\0"sv, 384000, 2304000, "\6\0\x18\0"sv,
                 "auxi"sv, 164, Auxi, "noxa"sv, 92, Maker, "data"sv, 442368));

  EXPECT_EQ(Host.Send(DspCmdGetPlayRecStatus).Bytes,
            Pack(0, '\0', 384000, 0, Auxi, Maker, u"a000.wav"sv));
  // At 384000 Hz a block of 12288 samples lasts 32 ms, so six of them give 192 ms.
  EXPECT_EQ(Host.Send(DspCmdGetWavFileInfo, u"a000.wav").Bytes,
            Pack('\0', 384000, 192, Auxi, Maker));
}

TEST(WavFormat, IqIsTruncatedInDoublePrecisionAndSaturates) {
  constexpr float Infinity = std::numeric_limits<float>::infinity();
  // Full scale is 0x7FFFFF either way, so -1 gives 0x800001 and 0x800000 does not occur. 0.75
  // gives 6291455.25, cut to 0x5FFFFF, and NaN becomes 0.
  const std::pair<float, int32_t> Cases[] = {
      {1.0f, 0x7FFFFF},        {-1.0f, 0x800001},         {1.0000001f, 0x7FFFFF},
      {-1.0000001f, 0x800001}, {1e30f, 0x7FFFFF},         {-300.0f, 0x800001},
      {Infinity, 0x7FFFFF},    {-Infinity, 0x800001},     {std::nanf(""), 0},
      {0.5f, 0x3FFFFF},        {-0.5f, 0xC00001},         {-1e-7f, 0},
      {0x1.8p-1f, 0x5FFFFF},   {0x1.fffffep-1f, 0x7FFFFE}};
  Signal Samples(3 * InputBlockSamples);
  // Each case uses two samples, once as the real and once as the imaginary part. In the file that
  // is 12 bytes: the value, six zeros, and the value again.
  for (size_t N = 0; N < std::size(Cases); ++N) {
    Samples[2 * N].real(Cases[N].first);
    Samples[2 * N + 1].imag(Cases[N].first);
  }
  Studio Host;
  Host.StartReceiving();
  Host.Record(RecTypeIq, "a000.wav");
  Host.Feed(Samples);
  Host.Finish();

  const std::string Data = Wav("a000.wav").Data();
  for (size_t N = 0; N < std::size(Cases); ++N) {
    const std::string Value = Pack(Cases[N].second).substr(0, 3);
    EXPECT_EQ(Data.substr(12 * N, 12), Value + std::string(6, '\0') + Value) << Cases[N].first;
  }
}

TEST(WavFormat, InformationFollowsTheFilesLength) {
  // The 5 odd bytes are less than one IQ frame and must not change the duration: 15 blocks of 64
  // ms are 960 ms.
  const std::string Iq = HeaderOf({}), Blocks(15 * IqBlockBytes + 5, '\0');
  const struct {
    const char* What;
    std::string Bytes;
    int Check;
    uint32_t Rate, DurationMs;
  } Cases[] = {
      {"IQ", Iq + Blocks, 0, 192000, 960},
      {"header alone", Iq, 0, 192000, 0},
      {"cut inside the header", Iq.substr(0, 272), 0, 192000, 0},
      {"empty, after an own file", "", 255, 0, 0},
      {"not valid", HeaderOf({.Valid = 0}) + Blocks, 255, 192000, 960},
      {"no rate", HeaderOf({.Rate = 0}) + Blocks, 0, 0, 0},
      {"no block align", HeaderOf({.BlockAlign = 0}) + Blocks, 0, 192000, 0},
      {"negative block align", HeaderOf({.BlockAlign = 0xFFFF}) + Blocks, 0, 192000, 0},
      {"audio", HeaderOf(StereoAudio) + Blocks, 0, 48000, 5760},
      {"foreign, taken for audio", HeaderOf({.Valid = 0}) + Blocks, 255, 192000, 960},
      {"too long to tell", HeaderOf({1, 1, 1, 2}) + Blocks + Blocks, 0, 1, 0x7FFFFFFF},
  };
  Studio Host;
  Host.Init(true);
  // The order of the cases matters. The empty file must follow one with a rate of 192000 to show
  // that nothing of it remains, and the last case leaves its rate of 1 for the check after the
  // loop.
  for (const auto& Case : Cases) {
    WriteFile("file.wav", Case.Bytes);
    const WavFileInfo Info = Host.Info("file.wav");
    EXPECT_EQ(Pack(int{Info.Check}, uint32_t{Info.SampleRate}, uint32_t{Info.DurationMs}),
              Pack(Case.Check, Case.Rate, Case.DurationMs))
        << Case.What;
  }

  // What cannot be read leaves the last header.
  for (const char* Name : {"missing.wav", "."}) {
    EXPECT_EQ(Pack(Host.Info(Name)).substr(0, 9), Pack('\xFE', 1, 0)) << Name;
  }
}

TEST(WavFormat, NamesThatDoNotConvertAreRefused) {
  Studio Host;
  Host.StartPump();
  std::filesystem::create_directory("a");
  const std::string Bytes = MakeFile("a/b000.wav", IqBlockBytes);

  // The low byte of U+012F is '/', so a conversion that drops the high byte would turn the second
  // name into the existing a/b000.wav. The third is one unit too long, as the 1023 below still
  // convert.
  for (const std::u16string& Name : {u""s, u"a\u012Fb000.wav"s, std::u16string(1024, u'a')}) {
    // Reading a good file first means that FileCheckUnreadable below must come from the refused
    // name.
    Host.Info("a/b000.wav");
    const Reply Info = Host.Send(DspCmdGetWavFileInfo, Name, u'\0');
    EXPECT_EQ(Info.Result, -1);
    EXPECT_EQ(Info.Bytes, "");
    EXPECT_EQ(Host.Status().File.Check, FileCheckUnreadable);
    EXPECT_EQ(Host.Send(DspCmdStartPlayback, Name, u'\0').Result, -1);
    EXPECT_EQ(Host.Send(DspCmdStartRecording, RecHeaderRecord{}, Name, u'\0').Result, -1);
  }
  // Had the refused recording reached this file, its bytes would have changed.
  EXPECT_TRUE(SameBytes(ReadFile("a/b000.wav"), Bytes));
  EXPECT_EQ(Host.Info(std::string(1023, 'a')).Check, FileCheckUnreadable);
}

TEST(WavFormat, SizesSaturateBelow4GiB) {
  // The cap of 0xFFFFFEC4 is 4 GiB less the 316 header bytes. The cases lie one below it, one
  // above it, and where cutting to 32 bits would leave only 0x10.
  const std::pair<uint64_t, uint32_t> Cases[] = {
      {0xFFFFFEC3, 0xFFFFFEC3}, {0xFFFFFEC5, 0xFFFFFEC4}, {0x100000010, 0xFFFFFEC4}};
  for (const auto& [DataBytes, Field] : Cases) {
    WavHeader Header{};
    Header.SetDataBytes(DataBytes);
    EXPECT_EQ(Unpack<uint32_t>(Pack(Header), 312), Field);
    EXPECT_EQ(Unpack<uint32_t>(Pack(Header), 4), Field + 308);
  }
}

TEST(WavFormat, OffsetsBeyond4GiBAreWrittenCutAndPlayed) {
  // 60000 blocks of 73728 bytes put the offset at 4423680316, above 2^32, while the time of
  // 3840000 ms still fits into 32 bits.
  constexpr uint64_t FarBlock = 60000, FarOffset = HeaderBytes + FarBlock * IqBlockBytes;
  constexpr uint32_t FarMs = FarBlock * 64;
  const std::string Far = IqBytes(Tone(4 * InputBlockSamples, 1000, 192000, 0.1));
  Studio Host;
  MakeFile("big.wav", 0);
  {
    BinaryFile File;
    ASSERT_TRUE(File.Open("big.wav", BinaryFile::Access::Update));
    const std::string Longer = Far + "a broken block";
    // Writing this far beyond the end leaves a hole, which takes no disk space where the file
    // system supports sparse files. The extra text is there for Shorten to remove.
    ASSERT_EQ(File.WriteAt(FarOffset, std::as_bytes(std::span(Longer))), Longer.size());
    File.Shorten(FarOffset + Far.size());
  }
  ASSERT_EQ(std::filesystem::file_size("big.wav"), FarOffset + Far.size());

  Host.StartPump();
  // The end of ~0u lies beyond the file, so the cut runs to its last block.
  EXPECT_EQ(Host.Cut("big.wav", "cut.wav", FarMs, ~0u), 0);
  EXPECT_TRUE(SameBytes(Wav("cut.wav").Data(), Far));

  EXPECT_EQ(uint32_t{Host.Info("big.wav").DurationMs}, FarMs + 256);
  // Hear plays from the current position; without this it would start with the 64 minutes of
  // silence in the hole.
  Host.Send(DspCmdSetPlaybackPosition, FarMs);
  Host.OpenRx();
  Host.Tune(0, 3000, DemodModeUsb);
  const std::vector<float> Audio = Host.Hear("big.wav");
  ASSERT_EQ(Audio.size(), 4 * AudioBlockFrames);
  EXPECT_GT(ToneAmplitude(std::span(Audio).last(AudioBlockFrames), 1000), 0.01);
}

}  // namespace
}  // namespace noxa::test
