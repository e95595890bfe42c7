// The commands of noxa/dsplib/recording.h.
#include "dsplib/audio/file_names.h"
#include "dsplib/frame/commands/command_table.h"
#include "platform/text.h"

namespace noxa {
namespace {

/// A name that ends with a NUL. Nothing is read beyond the length of the longest that converts.
std::optional<std::string> ReadName(Command& Call) {
  // Reading stops after FileNameBytes units even if no NUL has come, so a request without a
  // terminator cannot make the loop run on. The NUL is consumed but not kept.
  std::u16string Name;
  while (Name.size() < FileNameBytes) {
    const auto Unit = Call.Read<char16_t>();
    if (Unit == 0) break;
    Name += Unit;
  }
  return WideToAnsiBuffer(Name);
}

/// A name after its byte count, which may include a terminator.
std::optional<std::string> ReadCountedName(Command& Call) {
  // The array has one unit more than the longest accepted text and starts as zeros, so a
  // terminator follows the text even when the count leaves it out. For "test", counts of 8 and 10
  // bytes give the same name.
  std::array<char16_t, FileNameBytes + 1> Name{};
  const auto Length = Call.Read<uint32_t>();
  // The count is in bytes, and first(Length) needs it to lie within the array, so this check must
  // come before the copy.
  if (Length > FileNameBytes * sizeof(char16_t)) return std::nullopt;
  Call.ReadBytes(std::as_writable_bytes(std::span(Name)).first(Length));
  return WideToAnsiBuffer(Name.data());
}

// Gathers what a recording must know about the signal at the moment of the call. ChannelRate may
// be empty, so whoever takes the result has to allow for that.
RecordingSource SourceOf(DspLibrary& Library) {
  return {.ChannelRate = Library.Channels.FirstChannelRate(),
          .BlockSize = Library.Pipeline.GetBlockSize(),
          .TwoStreams = Library.Hardware.GetModel() == ProductIdGanto,
          .Rx = Library.Channels.FirstRxInfo()};
}

// The result on success is the size of the record, not 0 as in most handlers here.
int CmdSetRecHeader(DspLibrary& Library, Command& Call) {
  Library.Deck.Recording.SetRecHeader(Call.Read<RecHeaderRecord>());
  return sizeof(RecHeaderRecord);
}

int CmdSetIqWriterBufferMs(DspLibrary& Library, Command& Call) {
  Library.Deck.Recording.SetIqWriterBufferMs(Call.Read<uint16_t>());
  return 0;
}

int CmdSetRecFileLimits(DspLibrary& Library, Command& Call) {
  const auto Limits = Call.Read<RecFileLimitsRecord>();
  return ZeroOrFailed(Library.Deck.Recording.SetRecFileLimits(Limits, SourceOf(Library)));
}

int CmdStartRecording(DspLibrary& Library, Command& Call) {
  // A recording that is under way goes on unchanged, and the host gets the same answer as for a
  // start. The request is not read.
  if (Library.Deck.Recording.IsRecording()) return RecordingStarted;
  // Only the type is used, but the whole record must be read because the name comes after it.
  const uint8_t Type = Call.Read<RecHeaderRecord>().Type;
  const auto Name = ReadName(Call);
  if (!Name) return RecordingRefused;
  return Library.Deck.Recording.StartRecording(Type, *Name, SourceOf(Library));
}

int CmdStopRecording(DspLibrary& Library, Command& Call) {
  const StopRecordingReply Reply = Library.Deck.Stop(Library.Channels.FirstRxInfo());
  // The reply goes out before the status is judged, so the host also gets it when the recorder
  // timed out.
  Call.Reply(Reply);
  return ZeroOrFailed(!(Reply.RecorderStatus & RecorderStopTimeout));
}

int CmdGetWavFileInfo(DspLibrary& Library, Command& Call) {
  // While a file plays, the facts in the report belong to it. The command then succeeds with an
  // empty reply.
  if (Library.Deck.Playback.State() == PlayRecPlaying) return 0;
  const auto Name = ReadName(Call);
  if (!Name) {
    Library.Deck.Report.ShowFacts({.Check = FileCheckUnreadable});
    return -1;
  }
  // The facts reach the host by way of the deck's report, which is why the reply is taken from
  // there.
  Library.Deck.Playback.GetWavFileInfo(*Name);
  Call.Reply(Library.Deck.Report.Info());
  return 0;
}

/// Starts the named file, or resumes without a name.
int Play(DspLibrary& Library, const std::optional<std::string>& Name) {
  // The rate is tested first, so without a channel the deck is not touched.
  if (!Library.Channels.FirstChannelRate() || !Library.Deck.Play(Name)) return -1;
  // The pump does the same for each block, but the host may ask for the rate before it has run.
  const WavFacts File = Library.Deck.Playback.LastRead();
  if (File.PlayFileType == RecTypeIq && File.IsPlayable()) {
    Library.Channels.FollowRate(static_cast<int>(File.Header.SampleRate));
  }
  return 0;
}

int CmdStartPlayback(DspLibrary& Library, Command& Call) {
  if (Library.Deck.Playback.State() == PlayRecPlaying) return 0;
  const auto Name = ReadName(Call);
  // An unreadable name must fail here. Passed on as nullopt, it would make Play resume instead of
  // start.
  return Name ? Play(Library, Name) : -1;
}

int CmdPausePlayback(DspLibrary& Library, Command&) {
  Library.Deck.Playback.PausePlayback(Library.Channels.FirstRxInfo());
  return 0;
}

int CmdResumePlayback(DspLibrary& Library, Command&) {
  if (Library.Deck.Playback.State() == PlayRecPlaying) return 0;
  return Play(Library, std::nullopt);
}

int CmdSetPlaybackPosition(DspLibrary& Library, Command& Call) {
  // During a recording the position is ignored, yet the host sees success.
  if (Library.Deck.Recording.IsRecording()) return 0;
  const auto ChannelRate = Library.Channels.FirstChannelRate();
  // A position cannot be applied without a channel rate, so this case fails before the position is
  // read.
  if (!ChannelRate) return -1;
  Library.Deck.Playback.SetPlaybackPosition(Call.Read<uint32_t>(), *ChannelRate);
  return 0;
}

int CmdGetPlayRecStatus(DspLibrary& Library, Command& Call) {
  // The state is read first, so that an end is never reported with an earlier file's header.
  Call.Reply(PlayRecStatus{Library.Deck.State(), Library.Deck.Report.Info()});
  const std::u16string Name = platform::AnsiToWide(Library.Deck.Report.FileDisplayName());
  // The name follows the fixed status record without a length or a terminator. Its end is the end
  // of the reply, so nothing may be added after it.
  Call.ReplyBytes(std::as_bytes(std::span(Name)));
  return 0;
}

int CmdGetPlayRecTime(DspLibrary& Library, Command& Call) {
  Call.Reply(Library.Deck.TimeMs(Library.Channels.FirstChannelRate()));
  return 0;
}

int CmdCutWavFile(DspLibrary& Library, Command& Call) {
  const auto Source = ReadCountedName(Call);
  // A refused name leaves its text unread, so whatever follows would be read from the wrong place.
  // The handler must return at once.
  if (!Source) return -1;
  const auto Destination = ReadCountedName(Call);
  if (!Destination) return -1;
  // The range lies after both names in the request and can be read only once they have been.
  return ZeroOrFailed(Library.Deck.CutWavFile(*Source, *Destination, Call.Read<CutRange>()));
}

// Pairs each command code with its handler. A new handler is out of the host's reach until it has
// a row here.
constexpr CommandRow Rows[] = {
    {DspCmdSetRecHeader, CmdSetRecHeader},
    {DspCmdSetIqWriterBufferMs, CmdSetIqWriterBufferMs},
    {DspCmdSetRecFileLimits, CmdSetRecFileLimits},
    {DspCmdStartRecording, CmdStartRecording},
    {DspCmdStopRecording, CmdStopRecording},
    {DspCmdGetWavFileInfo, CmdGetWavFileInfo},
    {DspCmdStartPlayback, CmdStartPlayback},
    {DspCmdPausePlayback, CmdPausePlayback},
    {DspCmdResumePlayback, CmdResumePlayback},
    {DspCmdSetPlaybackPosition, CmdSetPlaybackPosition},
    {DspCmdGetPlayRecStatus, CmdGetPlayRecStatus},
    {DspCmdGetPlayRecTime, CmdGetPlayRecTime},
    {DspCmdCutWavFile, CmdCutWavFile},
};

}  // namespace

// Constant initialisation makes the table usable before any dynamic initialiser has run.
constinit const CommandRows RecordingCommands = Rows;

}  // namespace noxa
