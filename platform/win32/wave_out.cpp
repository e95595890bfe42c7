#include "platform/wave_out.h"

#include <windows.h>
// These need the one above.
#include <mmreg.h>
#include <mmsystem.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "platform/module_reference.h"

namespace noxa::platform {
namespace {

constexpr GUID SubtypePcm = {1, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
constexpr WORD FrameBytes = 8;

class SoundCard final : public WaveOut {
 public:
  ~SoundCard() override {
    if (!Handle) return;
    waveOutReset(Handle);
    for (WAVEHDR* Header : Headers) {
      waveOutUnprepareHeader(Handle, Header, sizeof *Header);
      GlobalFree(Header);
    }
    waveOutClose(Handle);
  }

  bool OpenDevice(const Settings& Wanted) {
    WAVEFORMATEXTENSIBLE waveFormatPCMEx{};
    WAVEFORMATEX& Format = waveFormatPCMEx.Format;
    Format.nChannels = 2;
    Format.nSamplesPerSec = Wanted.Rate;
    Format.nAvgBytesPerSec = Wanted.Rate * FrameBytes;
    Format.nBlockAlign = FrameBytes;
    Format.wBitsPerSample = 32;
    Format.cbSize = sizeof waveFormatPCMEx - sizeof Format;
    waveFormatPCMEx.Samples.wValidBitsPerSample = Wanted.ValidBits;
    waveFormatPCMEx.dwChannelMask = SPEAKER_FRONT_LEFT | SPEAKER_FRONT_RIGHT;
    waveFormatPCMEx.SubFormat = SubtypePcm;

    for (const WORD Tag : {WORD{WAVE_FORMAT_PCM}, WORD{WAVE_FORMAT_EXTENSIBLE}}) {
      Format.wFormatTag = Tag;
      if (waveOutOpen(&Handle, Wanted.Device, &Format, 0, 0, CALLBACK_NULL) == MMSYSERR_NOERROR) {
        return true;
      }
    }
    Handle = nullptr;
    return false;
  }

  bool AudioAllocBuffers(const Settings& Wanted) {
    Headers.reserve(Wanted.BufferCount);
    while (Headers.size() < Wanted.BufferCount) {
      void* Block = GlobalAlloc(GPTR, sizeof(WAVEHDR) + Wanted.BytesPerBuffer);
      if (!Block) return false;
      auto* Header = static_cast<WAVEHDR*>(Block);
      Header->lpData = reinterpret_cast<LPSTR>(Header + 1);
      Header->dwBufferLength = Wanted.BytesPerBuffer;
      Header->dwUser = Headers.size();
      Headers.push_back(Header);
      if (waveOutPrepareHeader(Handle, Header, sizeof *Header) != MMSYSERR_NOERROR) return false;
      Header->dwFlags |= WHDR_DONE;
    }
    return true;
  }

  bool IsFree(size_t Buffer) const override { return Flags(Buffer) & WHDR_DONE; }

  bool Queue(size_t Buffer, std::span<const std::byte> Frames) override {
    WAVEHDR* Header = Headers[Buffer];
    std::memcpy(Header->lpData, Frames.data(), Frames.size());
    Header->dwBufferLength = Frames.size();
    Flags(Buffer) &= ~WHDR_DONE;
    if (waveOutWrite(Handle, Header, sizeof *Header) == MMSYSERR_NOERROR) return true;
    Flags(Buffer) |= WHDR_DONE;
    return false;
  }

 private:
  /// The audio driver sets WHDR_DONE from a thread of its own.
  std::atomic_ref<DWORD> Flags(size_t Buffer) const {
    return std::atomic_ref(Headers[Buffer]->dwFlags);
  }

  ModuleReference KeepLoaded;
  HWAVEOUT Handle = nullptr;
  std::vector<WAVEHDR*> Headers;
};

}  // namespace

int WaveOut::DeviceCount() { return waveOutGetNumDevs(); }

std::u16string WaveOut::DeviceName(int Device) {
  WAVEOUTCAPSW Caps{};
  if (waveOutGetDevCapsW(Device, &Caps, sizeof Caps) != MMSYSERR_NOERROR) return {};
  return {Caps.szPname, std::find(Caps.szPname, Caps.szPname + MAXPNAMELEN - 1, L'\0')};
}

std::unique_ptr<WaveOut> WaveOut::Open(const Settings& Wanted) {
  auto Card = std::make_unique<SoundCard>();
  if (!Card->OpenDevice(Wanted) || !Card->AudioAllocBuffers(Wanted)) return nullptr;
  return Card;
}

}  // namespace noxa::platform
