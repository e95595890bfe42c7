/*
 * Turns the decoder's result record into the short texts that the host shows. BuildDrmInfo formats
 * the fields of the whole signal, then has DescribeService word each service by its flags, with
 * DescribeAudio for those that carry sound. Small helpers replace codes, numbers and labels that
 * are out of range or empty with placeholders, so a doubtful record still gives readable text.
 */
#include "dsplib/engine/drm_info.h"

#include <charconv>
#include <initializer_list>
#include <utility>

namespace noxa {
namespace {

using std::string_view;
using Number = BoundedText<8>;

constexpr string_view WaitingLabel = "Waiting Sync...", UnknownMode = "--", UnknownBand = "--.-";
constexpr string_view Separator = " -- ";
constexpr int32_t CodingAac = 0;

string_view Choose(int32_t Index, std::initializer_list<string_view> Words, string_view Other) {
  // The sign is tested first, and cmp_less compares signed with unsigned by value. For the
  // robustness mode, 3 gives "D " and 4 gives the fallback.
  return Index >= 0 && std::cmp_less(Index, Words.size()) ? Words.begin()[Index] : Other;
}

string_view TextOr(std::span<const char> Field, string_view None) {
  return Field[0] == '\0' ? None : FieldText(Field);
}

/// Unlike printf, this writes a point in whatever locale the host has set.
Number Fixed(double Value, int Decimals, double Min, double Max, string_view Unknown) {
  // Written as a negation so that NaN, which fails both comparisons, also gives Unknown. The
  // callers' limits keep the digits within the buffer: 1000 with two decimals takes 7 characters.
  if (!(Value >= Min && Value <= Max)) return Number(Unknown);
  char Digits[8];
  char* End =
      std::to_chars(Digits, std::end(Digits), Value, std::chars_format::fixed, Decimals).ptr;
  return Number(string_view(Digits, End));
}

Number QamSize(int Size) {
  // A blank pads single digits to the width of two: 4 becomes " 4", and 16 stays as it is.
  // Negative sizes and those above 255 become "--".
  return Number(Size >= 0 && Size < 10 ? " " : "", Fixed(Size, 0, 0, 255, "--"));
}

BoundedText<12> Kbps(double BitRate) {
  // 11600 bit/s reads "11.60kbps", while a rate below 10 bit/s, zero included, reads "--kbps".
  return BoundedText<12>(Fixed(BitRate / 1000, 2, 0.01, 1000, "--"), "kbps");
}

BoundedText<256> Item(std::span<const char> Field, string_view None) {
  return BoundedText<256>(TextOr(Field, None), Separator);
}

void DescribeAudio(const DrmService& Service, const DrmAudioFormat* Format, DrmServiceInfo& Info) {
  auto& Text = Info.ServiceDescData;
  Text.Assign("Audio:  ", Item(Service.Label, "No Label"), Item(Service.Country, "No Country"),
              Item(Service.Language, "No Language"),
              TextOr(Service.ProgrammeType, "No Program Type"), "\n");
  // Without a format, the coding, the audio bit rate and the text message note are all left out.
  if (Format) {
    Text.Append(Choose(Format->AudioCoding, {"AAC -- ", "CELP -- ", "HVXC -- "}, ""),
                Choose(Format->Sbr, {"no SBR", "SBR"}, ""), Separator);
    if (Format->AudioCoding == CodingAac) {
      Text.Append(
          Choose(Format->AudioMode, {" Mono -- ", " Parametric Stereo -- ", " Stereo -- "}, ""));
    }
    Text.Append(Kbps(Service.AudioBitRate));
    if (Service.Flags & DrmService::TextMessage) Text.Append(" -- Text: 80bps");
  }
  // This reads the flag in Info, not in Service, so the caller must set it before the call.
  if (Info.Multimedia) Text.Append(" -- MM: ", Kbps(Service.MultimediaBitRate));
}

/// Format is null while unknown. A service of none of these kinds keeps its description.
void DescribeService(const DrmService& Service, const DrmAudioFormat* Format,
                     DrmServiceInfo& Info) {
  Info.Audio = Service.Flags & DrmService::Audio;
  Info.Multimedia = Service.Flags & DrmService::Multimedia;
  auto& Text = Info.ServiceDescData;
  if (Service.Flags == 0) {
    Text.Assign("no service");
  } else if (Info.Audio) {
    // Audio is tested first, so flags of 5, audio with multimedia, give an audio description with
    // the multimedia rate at its end.
    DescribeAudio(Service, Format, Info);
  } else if (Service.Flags & DrmService::Data) {
    Text.Assign("Data:  ", Item(Service.Label, "No Label"), Kbps(Service.DataBitRate));
  } else if (Info.Multimedia) {
    Text.Assign("Multimedia:  ", Item(Service.Label, "No Label"), Kbps(Service.MultimediaBitRate));
  }
}

}  // namespace

DrmInfo DrmInfo::Waiting() noexcept {
  DrmInfo Info;
  Info.Label.Assign(WaitingLabel);
  Info.Mode.Assign("Mode: ", UnknownMode);
  Info.Band.Assign("Band: ", UnknownBand, " kHz");
  return Info;
}

void DrmInfo::BuildDrmInfo(const DrmResultRecord& Result) noexcept {
  if (Result.Valid != 1) return;

  std::ranges::transform(Result.SyncFlags, Flags.begin(), [](int32_t Flag) { return Flag != 0; });
  const DrmService& Main = Result.Services[0];
  Label.Assign(Main.Flags != 0 ? FieldText(Main.Label) : WaitingLabel);
  Mode.Assign("Mode: ", Choose(Result.RobustnessMode, {"A ", "B ", "C ", "D "}, UnknownMode));
  // The upper limit makes the longest text "Band: 99.9 kHz", 14 characters, which is the size
  // given to Band.
  Band.Assign("Band: ", Fixed(Result.Occupancy, 1, 0.1, 99.9, UnknownBand), " kHz");
  Snr.Assign("SNR: ", Fixed(Result.Snr, 2, 0.01, 999.9, "--.--"), " dB");
  Interl.Assign("Interl: ", Choose(Result.Interleaver, {"0.4", "2.0"}, "-.-"), " s");
  Sdc.Assign("SDC: ", QamSize(Result.SdcQam), " QAM");
  MscMode.Assign("MSC: ", QamSize(Result.MscQam), " QAM");
  Protection.Assign("Protec: ", Choose(Result.Protection, {"STD", "SYM", "MIX"}, "---"));
  Text.Assign(TextOr(Result.TextMessage, "<<no text message available>>"));
  for (size_t K = 0; K < DrmServiceCount; ++K) {
    // The formats count only when AudioInfoValid is 1; otherwise null marks them as unknown.
    DescribeService(Result.Services[K], Result.AudioInfoValid == 1 ? &Result.Formats[K] : nullptr,
                    Services[K]);
  }
}

}  // namespace noxa
