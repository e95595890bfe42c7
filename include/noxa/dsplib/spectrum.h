/// Commands that read spectra and S-meters.
#ifndef NOXA_DSPLIB_SPECTRUM_H
#define NOXA_DSPLIB_SPECTRUM_H

#include "noxa/dsplib/control.h"

/// A scaled spectrum is a uint16_t point count, then that many points, each the maximum of its
/// bins: 50 - dB in a uint8_t, or 100 * (50 - dB) in a uint16_t, as StartRecord chose. There are no
/// more points than the span has bins.
///
/// Without their channel or receiver, DspCmdGetChannelSpectrumScaled and
/// DspCmdGetRxBasebandSpectrumScaled reply no points; the others analyse the last signal again.
enum DspSpectrumCommand {
  /// uint32_t SpectrumWindow. From the first of these on, a full-scale tone reads 0 dB.
  DspCmdSetSpectrumWindow = 30,
  /// RxIntRecord: IFPlotSpectType.
  DspCmdSetIFPlotSpectType = 12,

  /// uint32_t ChannelIdx -> ChannelSpectrumReply.
  DspCmdGetChannelSpectrum = 13,
  /// RxTarget -> SpectrumReply, at 48000 Hz.
  DspCmdGetRxAudioSpectrum = 100,
  /// RxTarget -> SpectrumReply, at the processing rate of the receiver's mode.
  DspCmdGetRxBasebandSpectrum = 101,

  /// ChannelSpanRecord -> a scaled spectrum, then SlotMeters.
  DspCmdGetChannelSpectrumScaled = 108,
  /// RxSpanRecord -> a scaled spectrum.
  DspCmdGetRxAudioSpectrumScaled = 109,
  /// RxSpanRecord -> a scaled spectrum.
  DspCmdGetRxBasebandSpectrumScaled = 110
};

enum SpectrumWindow {
  WindowRectangular = 0,
  WindowHann = 1,
  WindowHamming = 2,
  WindowBlackman = 3,
  WindowBlackmanHarris = 4  ///< Also any larger value.
};

/// What a receiver's baseband spectrum shows. Any other value freezes it.
enum IFPlotSpectType { IFPlotUnfiltered = 0, IFPlotFiltered = 1, IFPlotMultiplex = 2 };

enum { SpectrumBins = 16384 };

#pragma pack(push, 1)

typedef struct SpectrumReply {
  double dVal[SpectrumBins];  ///< dB. Bin k lies at (k - 8192) / 16384 of the sample rate.
} SpectrumReply;
NOXA_ASSERT_SIZE(SpectrumReply, 131072);

typedef struct ChannelSpectrumReply {
  SpectrumReply Spectrum;
  double SMeter[DspMaxReceivers];  ///< These three as in SlotMeters.
  uint8_t ClipFlag[DspMaxReceivers];
  uint8_t SquelchFlag[DspMaxReceivers];
} ChannelSpectrumReply;
NOXA_ASSERT_SIZE(ChannelSpectrumReply, 131112);

/// The four receiver slots of a channel. An empty one reads -200 dB, 0 and 0.
typedef struct SlotMeters {
  float SMeter[DspMaxReceivers];         ///< dB of full scale in the passband.
  uint8_t ClipFlag[DspMaxReceivers];     ///< 1: the manual gain clipped the last block.
  uint8_t SquelchFlag[DspMaxReceivers];  ///< 0 only while the squelch is on and open.
} SlotMeters;
NOXA_ASSERT_SIZE(SlotMeters, 24);

typedef struct SpectrumSpan {
  int32_t StartFreq;  ///< Hz from the centre.
  int32_t StopFreq;
  uint16_t SpectrumPoints;
} SpectrumSpan;
NOXA_ASSERT_SIZE(SpectrumSpan, 10);

typedef struct ChannelSpanRecord {
  uint32_t ChannelIdx;
  SpectrumSpan Span;
} ChannelSpanRecord;
NOXA_ASSERT_SIZE(ChannelSpanRecord, 14);

typedef struct RxSpanRecord {
  RxTarget Target;
  SpectrumSpan Span;
} RxSpanRecord;
NOXA_ASSERT_SIZE(RxSpanRecord, 18);

#pragma pack(pop)

#endif
