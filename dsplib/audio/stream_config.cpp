/*
 * Fills a StreamConfig from a text of words and numbers parted by white space, or from built-in
 * defaults when the file cannot be opened, and prints the outcome in either case. Values are known
 * by their place alone: a title, the codec, the rate, then the Opus settings, so the order of the
 * reads is the file format. Keywords become numbers through small tables, each used with a
 * fallback for words it does not list.
 */
#include "dsplib/audio/stream_config.h"

#include <fstream>
#include <span>
#include <sstream>

#include "dsplib/audio/text_scanner.h"
#include "platform/console.h"

namespace noxa {
namespace {

using platform::Print;

constexpr int32_t OpusAuto = -1000;
constexpr int32_t OpusFullBand = 1105;
constexpr int32_t OpusLowDelay = 2051;

constexpr StreamConfig Defaults = {
    8000,
    StreamCodecOpus,
    {40000, 2.5f, 1, 1, OpusFullBand, OpusAuto, OpusLowDelay, OpusAuto, 100}};

struct Keyword {
  std::string_view Word;
  int32_t Value;
};

constexpr Keyword Bandwidths[] = {{"OPUS_BANDWIDTH_NARROWBAND", 1101},
                                  {"OPUS_BANDWIDTH_MEDIUMBAND", 1102},
                                  {"OPUS_BANDWIDTH_WIDEBAND", 1103},
                                  {"OPUS_BANDWIDTH_SUPERWIDEBAND", 1104}};
constexpr Keyword Signals[] = {{"OPUS_SIGNAL_VOICE", 3001}, {"OPUS_SIGNAL_MUSIC", 3002}};
constexpr Keyword Applications[] = {{"OPUS_APPLICATION_VOIP", 2048},
                                    {"OPUS_APPLICATION_AUDIO", 2049}};

int32_t LookUp(std::span<const Keyword> Keywords, std::string_view Word, int32_t Otherwise) {
  const auto Found = std::ranges::find(Keywords, Word, &Keyword::Word);
  return Found != Keywords.end() ? Found->Value : Otherwise;
}

// The start value 0 lies outside 1 to 10, so a word that is no number ends as OpusAuto, just as 0
// or 11 does.
int32_t ComplexityOf(std::string_view Word) {
  int32_t Complexity = 0;
  TextScanner(Word).Read(Complexity);
  return Complexity >= 1 && Complexity <= 10 ? Complexity : OpusAuto;
}

void PrintSummary(const StreamConfig& Config) {
  Print("Caricamento configurazione da file AudioStreamConf.txt:");
  Print("StreamingAudioCodecType: %s\n", Config.Codec == StreamCodecPcm ? "PCM" : "OPUS");
  Print("StreamingAudioSampleRate: %d\n", Config.StreamRate);
  if (Config.Codec == StreamCodecPcm) return;

  const OpusSettings& Opus = Config.Opus;
  Print("Opus bitrate: %d\n", Opus.bitrate);
  Print("Opus framesize: %f\n", double{Opus.framesize});
  Print("Opus vbr: %d\n", Opus.vbr);
  Print("Opus cvbr: %d\n", Opus.cvbr);
  Print("Opus bandwidth: %d\n", Opus.bandwidth);
  Print("Opus signal: %d\n", Opus.signal);
  Print("Opus application: %d\n", Opus.application);
  Print("Opus complexity: %d\n", Opus.complexity);
  Print("Opus oggdelay: %d\n", Opus.oggdelay);
}

}  // namespace

void ParseStreamConfig(std::string_view Text, StreamConfig& Config) {
  TextScanner Scanner(Text);
  std::string_view LastWord;
  // LastWord outlives each call. At the end of the text it keeps the previous word, which is then
  // looked up again: a text that ends after the bandwidth finds that word missing from Signals and
  // gives OpusAuto.
  const auto NextWord = [&] {
    Scanner.ReadWord(LastWord);
    return LastWord;
  };

  NextWord();  // a title
  Config.Codec = NextWord() == "PCM" ? StreamCodecPcm : StreamCodecOpus;
  Scanner.Read(Config.StreamRate);
  if (Config.Codec == StreamCodecPcm) return;

  OpusSettings& Opus = Config.Opus;
  // A word that is no number is not consumed, so the number reads after it stop there too, until
  // NextWord takes it as the bandwidth.
  Scanner.Read(Opus.bitrate);
  Scanner.Read(Opus.framesize);
  Scanner.Read(Opus.vbr);
  Scanner.Read(Opus.cvbr);
  Opus.bandwidth = LookUp(Bandwidths, NextWord(), OpusFullBand);
  Opus.signal = LookUp(Signals, NextWord(), OpusAuto);
  Opus.application = LookUp(Applications, NextWord(), OpusLowDelay);
  Opus.complexity = ComplexityOf(NextWord());
  Scanner.Read(Opus.oggdelay);
}

void LoadStreamConfig(int Index, StreamConfig& Config) {
  if (const std::ifstream File("AudioStreamConf-" + std::to_string(Index) + ".txt"); File) {
    std::ostringstream Text;
    // An empty file still counts as read: the numbers stay as they were, the codec becomes Opus
    // and the keywords take their fallbacks.
    Text << File.rdbuf();
    ParseStreamConfig(Text.view(), Config);
  } else {
    Config = Defaults;
    Print("Errore apertura AudioStreamConf.txt\n");
    Print("Caricamento configurazione di default:");
    Print("StreamingAudioCodecType: CODEC_OPUS\n");
    Print("StreamingAudioSampleRate: %d\n", Config.StreamRate);
  }
  PrintSummary(Config);
}

}  // namespace noxa
