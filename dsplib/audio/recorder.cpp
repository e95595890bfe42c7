#include "dsplib/audio/recorder.h"

#include <algorithm>
#include <limits>
#include <mutex>

#include "dsplib/audio/file_names.h"
#include "dsplib/audio/wav_samples.h"
#include "noxa/dsplib/receiver.h"

namespace noxa {
namespace {

/// A second at the highest rate fits. Longer halves are cut to this, to leave the host its memory.
constexpr uint64_t MaxHalfBytes = 150 << 20;

bool IsStereo(const std::optional<RxInfo>& Rx) {
  return Rx && (Rx->Mode == DemodModeDrm || Rx->Mode == DemodModeWbfm);
}

/// The first file of each stream. Empty when the host's name cannot be numbered, or gets too long.
std::vector<std::string> FirstNames(const std::string& Name, bool TwoStreams) {
  if (FilePart(Name).size() < FileNumberChars) return {};
  if (!TwoStreams) return {Name};
  std::vector<std::string> Names;
  for (const char* Stream : {"chan0_", "chan1_"}) {
    Names.push_back(std::string(Name).insert(Name.size() - FileNumberChars, Stream));
  }
  if (Names.front().size() >= FileNameBytes) return {};
  return Names;
}

}  // namespace

void Recorder::SetRecHeader(const RecHeaderRecord& Record) {
  Next.StoredRecHeader = Record;
  Next.Type = Record.Type;
  Report.ShowHeader(InitWavHeader(Record));
}

bool Recorder::SetRecFileLimits(const RecFileLimitsRecord& Limits, const RecordingSource& Source) {
  MaxFiles = Limits.MaxRecFile != 0 ? Limits.MaxRecFile : std::numeric_limits<uint32_t>::max();
  Next.MaxFileSizeMiB = Limits.MaxFileSizeMiB;
  if (Next.Type != RecTypeIq) return true;
  Next.BlocksPerHalf = Source.ChannelRate ? BlocksInWriterBuffer(Source) : 0;
  return Source.ChannelRate.has_value();
}

StartRecordingResult Recorder::StartRecording(uint8_t Type, const std::string& Name,
                                              const RecordingSource& Source) {
  const bool Iq = Type == RecTypeIq;
  const std::vector<std::string> Names = FirstNames(Name, Iq && Source.TwoStreams);
  if (Names.empty() || (Iq && !Source.ChannelRate)) return RecordingRefused;
  Report.ShowName(Names.front());

  StopRecording(std::nullopt);
  if (Files) return RecordingCannotOpen;  // the last recording still waits for its disk
  BlocksInHalf = 0;
  Next.Type = Type;
  if (Type > RecTypeAudio) {
    // Nothing will be recorded, so nothing is overwritten for it.
    return BinaryFile().Open(Name, BinaryFile::Access::Extend) ? RecordingStarted
                                                               : RecordingCannotOpen;
  }

  const WavHeader Header = FirstHeader(static_cast<RecType>(Type), Source);
  Stereo = Header.Channels == 2;
  Files.emplace(RecordingFiles::Settings{Header, Iq ? Source.BlockSize : AudioBlockFrames,
                                         Next.MaxFileSizeMiB, IsInUse},
                Report);
  // Memory comes first: a recording that cannot start must not empty a file.
  const StartRecordingResult Result =
      Iq && !StartIqWriter(Names.size(), Source) ? RecordingNoMemory : CreateFiles(Names);
  if (Result != RecordingStarted) {
    StopRecording(std::nullopt);
    return Result;
  }
  Report.ShowHeader(Header);
  SetFeeding(true);
  return RecordingStarted;
}

StopRecordingReply Recorder::StopRecording(const std::optional<RxInfo>& Rx) {
  if (!Files) return {0, Next.Type == RecTypeIq ? BlocksInHalf : 0, 0};
  // This comes before the lock, as it releases a producer that waits for the disk.
  const bool InTime = !Writer || Writer->Finish(Rx);
  SetFeeding(false);

  StopRecordingReply Reply{};
  if (Writer) {
    BlocksInHalf = Writer->BlocksInHalf();
    Reply = {Files->Status(), BlocksInHalf, static_cast<uint32_t>(Files->BlocksWritten())};
    if (Writer->HasLostBlocks()) Reply.RecorderStatus |= RecorderBlocksLost;
    if (!InTime) Reply.RecorderStatus |= RecorderStopTimeout;
  } else {
    Files->Close(Rx);
    Reply.RecorderStatus = Files->Status() & RecorderWriteError;
  }
  if (InTime) {
    Writer.reset();
    Files.reset();
  }
  return Reply;
}

void Recorder::Drain() {
  if (Writer) Writer->Drain();
}

void Recorder::Reset() {
  Next = {};
  MaxFiles = DefaultMaxFiles;
  BlocksInHalf = 0;
}

void Recorder::QueueIqRecordBlock(const IqStreams& Samples,
                                  const std::optional<RxInfo>& Rx) noexcept {
  const std::lock_guard Lock(FeedMutex);
  if (Feeding && Writer) Writer->QueueIqRecordBlock(Samples, Rx);
}

void Recorder::WriteAudioRecordBlock(std::span<const AudioFrame, AudioBlockFrames> Frames,
                                     const std::optional<RxInfo>& Rx) noexcept {
  const std::lock_guard Lock(FeedMutex);
  if (!IsRecording() || Writer) return;
  if (Files->Room() == 0) Files->RollOver(MaxFiles, Rx);
  if (Files->HasEnded()) return;

  const auto Block = std::span(RecStaging).first(RecStaging.size() / (Stereo ? 1 : 2));
  EncodeAudio(Frames, Stereo, Block);
  Files->Append(0, Block);
}

WavHeader Recorder::FirstHeader(RecType Type, const RecordingSource& Source) const {
  WavHeader Header = InitWavHeader(Next.StoredRecHeader);
  if (Type == RecTypeIq) {
    Header.SetFormat(Type, 2, *Source.ChannelRate);
  } else {
    Header.SetFormat(Type, IsStereo(Source.Rx) ? 2 : 1, AudioRate);
  }
  Header.SetRxInfo(Source.Rx);
  Header.Auxi.StartTime = UtcNow();
  Header.Maker.Valid = 1;
  Header.Maker.CenterFreqCopy = Header.Auxi.CenterFreq;
  return Header;
}

size_t Recorder::BlocksInWriterBuffer(const RecordingSource& Source) const {
  const double Frames = Next.IqWriterBufferMs / 1000.0 * *Source.ChannelRate;
  return static_cast<size_t>(Frames / static_cast<double>(Source.BlockSize) + 0.5);
}

bool Recorder::StartIqWriter(size_t StreamCount, const RecordingSource& Source) {
  const auto MaxBlocks =
      static_cast<size_t>(MaxHalfBytes / (StreamCount * IqFrameBytes) / Source.BlockSize);
  if (MaxBlocks == 0) return false;
  const size_t Wanted = Next.BlocksPerHalf != 0 ? Next.BlocksPerHalf : BlocksInWriterBuffer(Source);
  try {
    Writer.emplace(*Files,
                   IqWriter::Settings{.StreamCount = StreamCount,
                                      .BlockSize = Source.BlockSize,
                                      .BlocksPerHalf = std::clamp<size_t>(Wanted, 1, MaxBlocks),
                                      .IqMaxFiles = MaxFiles});
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

StartRecordingResult Recorder::CreateFiles(const std::vector<std::string>& Names) {
  for (const std::string& Name : Names) {
    const bool First = &Name == &Names.front();
    switch (Files->AddStream(Name)) {
      case WavWriter::Creation::CannotOpen:
        return First ? RecordingCannotOpen : RecordingCannotOpen2;
      case WavWriter::Creation::CannotSeek:
        return First ? RecordingCannotSeek : RecordingCannotSeek2;
      case WavWriter::Creation::Done:
        break;
    }
  }
  return RecordingStarted;
}

void Recorder::SetFeeding(bool On) {
  const std::lock_guard Lock(FeedMutex);
  Feeding = On;
}

}  // namespace noxa
