/*
 * Computes in plain double precision the audio that the receiver should give, as a reference for
 * tests. Send reads the same packed records as the library and updates settings or redesigns
 * filters. Listen mixes the 192 kHz input down by the oscillator, then passes it through Decimate,
 * Detect and ShapeAudio to get 48 kHz audio. Filter histories, AGC levels and oscillator phase
 * stay in the object, so a signal may be split over several calls. The order of commands matters,
 * because some records are interpreted by the mode in force when they arrive.
 */
#include "tests/engine/receiver_model.h"

#include <numbers>
#include <numeric>
#include <utility>

#include "tests/support/dsp_exports.h"

namespace noxa::test {
namespace {

using std::numbers::pi;

// b0, a1 and a2; b2 is -b0.
constexpr float BandTaps[EqualizerBands][3] = {
    {0.00144715f, -1.9970893f, 0.9971057f},  {0.002890124f, -1.9941541f, 0.9942198f},
    {0.005809852f, -1.9881141f, 0.9883803f}, {0.011552974f, -1.9758356f, 0.9768941f},
    {0.022845104f, -1.9501255f, 0.9543098f}, {0.04469306f, -1.8942683f, 0.9106139f},
    {0.08573368f, -1.7662269f, 0.82853264f}, {0.15910578f, -1.4564716f, 0.68178844f},
    {0.2398928f, -0.6352174f, 0.5202144f},   {0.319206f, 0.8870344f, 0.3601988f}};

double Sinc(double X) { return X == 0 ? 1 : std::sin(pi * X) / (pi * X); }

// A windowed sinc whose passband is Width wide in total, as a fraction of the sample rate, so it
// ends at Width / 2 on either side of 0. Its gain is about 2, which callers halve by shifting it
// with a factor of 0.5 or a cosine. The sinc peaks at tap Length / 2, a delay of 512 samples for
// 1024 taps.
std::vector<double> Prototype(double Width, int Length) {
  std::vector<double> Taps;
  for (int N = 0; N < Length; ++N) {
    const double X = 2 * pi * N / (Length - 1);
    const double Window = 0.3635819 - 0.4891775 * std::cos(X) + 0.1365995 * std::cos(2 * X) -
                          0.0106411 * std::cos(3 * X);
    Taps.push_back(2 * Width * Window * Sinc(Width * (N - Length / 2)));
  }
  return Taps;
}

std::vector<std::complex<double>> BandPass(double Width, double Centre, int Length = 1024) {
  std::vector<std::complex<double>> Taps;
  for (const double Tap : Prototype(Width, Length)) {
    // Taps.size() is the index of the tap about to be added, so the phase advances by Centre turns
    // per tap.
    Taps.push_back(Tap * std::polar(0.5, 2 * pi * Centre * double(Taps.size())));
  }
  return Taps;
}

}  // namespace

// Z1 has to be updated before Z2, because it needs the Z2 of the previous sample.
ReceiverModel::Iq ReceiverModel::Recursion::Step(Iq X) {
  const Iq Y = B0 * X + Z1;
  Z1 = B1 * X - A1 * Y + Z2;
  Z2 = B2 * X - A2 * Y;
  return Y;
}

// Predicts the sample from older ones, at least Delay back. Steady tones can be predicted and
// noise cannot, so the noise reduction keeps the estimate and the notch subtracts it. With no
// weights the estimate is 0.
double ReceiverModel::Lms::Step(double Sample) {
  Input.push_back(Sample);
  double Estimate = 0;
  for (size_t K = 0; K < Weights.size(); ++K) Estimate += Weights[K] * Input.Ago(Delay + K);
  // Dividing by Leak offsets the multiplication below: the old weight shrinks by Leak, while the
  // correction is added in full.
  const double Update = 2 * StepSize / Leak * (Sample - Estimate);
  for (size_t K = 0; K < Weights.size(); ++K) {
    Weights[K] = (Weights[K] + Update * Input.Ago(Delay + K)) * Leak;
  }
  return Estimate;
}

ReceiverModel::ReceiverModel() : Interpolator(Prototype(2500.0 / 48000, 1024)) {
  for (int N = 0; N < 256; ++N) {
    const double X = 2 * pi * N / 255;
    Lowpass.push_back((0.42 - 0.5 * std::cos(X) + 0.08 * std::cos(2 * X)) *
                      Sinc(0.46 * (N - 127.5)));
  }
  // Scaling the taps to a sum of 1 gives a gain of 1 at 0 Hz.
  const double Sum = std::accumulate(Lowpass.begin(), Lowpass.end(), 0.0);
  for (double& Tap : Lowpass) Tap /= Sum;
  for (size_t N = 0; N < EqualizerBands; ++N) {
    Bands[N] = {BandTaps[N][0], 0, -BandTaps[N][0], BandTaps[N][1], BandTaps[N][2]};
  }
  DesignPassband();
  DesignAudioFilter(0, 2500);
}

void ReceiverModel::Send(uint32_t Code, std::string_view Record) {
  // Fields by their offset after the target.
  const auto Byte = [&](size_t At) { return Unpack<uint8_t>(Record, 8 + At); };
  // The records are packed, so an integer can follow a single byte at offset 1.
  const auto Int = [&](size_t At) { return Unpack<int32_t>(Record, 8 + At); };
  const auto Real = [&](size_t At) { return double{Unpack<float>(Record, 8 + At)}; };
  switch (Code) {
    case DspCmdSetTuningFrequency:
      Tuning = Int(0);
      return;
    case DspCmdSetDemodMode:
      Mode = Int(0);
      return DesignPassband();
    case DspCmdSetBandWidth:
      // Stored as a fraction of the filter's rate, which depends on the current mode: 2400 Hz is
      // 0.05 at 48000 but 0.4 at 6000. A later change of mode does not rescale it.
      Width = Int(0) / (Mode == DemodModeCwNarrow ? 6000.0 : 48000.0);
      return DesignPassband();
    case DspCmdSetInputSignalAmplification:
      InputGain = Real(0);
      return;
    case DspCmdSetFilterFreq:
      return DesignAudioFilter(Int(0), Int(4));
    case DspCmdSetEqualizer:
      EqualizerOn = Byte(0);
      for (size_t N = 0; N < EqualizerBands; ++N) BandGain[N] = std::pow(10, Real(1 + 4 * N) / 20);
      return;
    case DspCmdSetSsbStartFrequency: {
      SsbStart = Int(0);
      // Moves the pole of the low cut along with the passband's edge. At 0 Hz A1 is -1, and at 300
      // Hz about -0.981.
      const double W = pi * pi * SsbStart / 192000;
      LowCut.A1 = -(std::sqrt(6) - 2 * std::sin(W)) / (std::sqrt(6) * std::cos(W) + std::sin(W));
      return DesignPassband();
    }
    case DspCmdSetCw:
      Cw = Unpack<CwRecord>(Record);
      return DesignPassband();
    case DspCmdSetCwResonator:
      ResonatorOn = Byte(0);
      // Uses the pitches from the last DspCmdSetCw; a later one does not redesign the resonators.
      return DesignResonators(std::clamp(Int(1), 0, 100));
    case DspCmdSetRttyBfo:
      RttyBfo = Int(0);
      return DesignPassband();
    case DspCmdSetEcssMode:
      Side = Int(0);
      return DesignPassband();
    case DspCmdSetEcssBandWidths:
      // In other modes the record is dropped, not kept for later. In ECSS these widths last until
      // a command calls DesignPassband, which puts Width back on both sides.
      if (Mode == DemodModeEcss) DesignSidebands(Int(0) / 48000.0, Int(4) / 48000.0);
      return;
    case DspCmdSetAgc:
      // Here just the value 1 means on, unlike the other switches, where any nonzero byte does.
      AgcOn = Byte(0) == 1;
      if (Int(1) != AgcKeepType) Speed = Int(1) > AgcFast ? int{AgcSlow} : Int(1);
      return;
    case DspCmdSetAgcTimeConstants:
      for (size_t N = 0; N < 6; ++N) Times[N] = Int(4 * N) / 5000.0;
      return;
    case DspCmdSetAgcManualGain:
      // Grows tenfold for every 20 units: 0 gives 0.2 and 20 gives 2.
      ManualGain = 2 * std::pow(10, (5 * Real(0) - 100) / 100);
      return;
    case DspCmdSetAgcAutoThreshold:
      // 0 means no threshold. Otherwise the value is a level in dB: 100 gives -54 dB, about 0.002.
      Threshold = Real(0) == 0 ? 0 : std::pow(10, (0.56 * Real(0) - 110) / 20);
      return;
    case DspCmdResetAgc:
      // A small level above zero, so that RunAgc does not divide by zero on silence when there is
      // no threshold.
      Peak = std::pow(10, -5.5);
      LimiterLevel = 0.1;
      return;
    case DspCmdSetNrOn:
      NrOn = Byte(0);
      return;
    case DspCmdSetAutoNotchOn:
      NotchOn = Byte(0);
      return;
    case DspCmdSetNrLeak:
    case DspCmdSetAutoNotchLeak:
      (Code == DspCmdSetNrLeak ? Nr : Notch).Leak = Real(0);
      return;
    case DspCmdSetNrStep:
    case DspCmdSetAutoNotchStep:
      (Code == DspCmdSetNrStep ? Nr : Notch).StepSize = Real(0);
      return;
    case DspCmdSetAutoNotchLength:
      // Starts again with zero weights and an empty history but keeps leak and step size. A length
      // outside 1 to 16384 leaves no weights, so the notch then subtracts nothing.
      Notch = {size_t(std::clamp(Int(4), 0, 3072)), Notch.Leak, Notch.StepSize,
               std::vector<double>(Int(0) < 1 || Int(0) > 16384 ? 0 : Int(0))};
      return;
    default:
      throw std::invalid_argument("the model does not know this command");
  }
}

// Puts the filter where Listen's oscillator moves the signal. With a CW pitch of 700 Hz and no
// reverse, the oscillator runs 700 Hz above the tuning, so the station lands at -700 Hz and Centre
// is -700 / 48000. Modes not named here stay centred on 0.
void ReceiverModel::DesignPassband() {
  const double Pitch = Cw.CwReverseActive ? Cw.CwBfoFrequency : -Cw.CwBfoFrequency;
  double Centre = 0;
  if (Mode == DemodModeCw) Centre = Pitch / 48000;
  if (Mode == DemodModeCwNarrow) Centre = Pitch / 6000;
  if (Mode == DemodModeCwUpper) Centre = Cw.CwShDeltaFrequency / 48000.0;
  if (Mode == DemodModeCwLower) Centre = -Cw.CwShDeltaFrequency / 48000.0;
  if (Mode == DemodModeRtty) Centre = RttyBfo / 48000;
  if (Mode == DemodModeLsb) Centre = -Width / 2 - SsbStart / 48000;
  Upper = BandPass(Width, Centre, Mode == DemodModeCwNarrow ? 3712 : 1024);
  if (Mode == DemodModeUsb || Mode == DemodModeEcss) DesignSidebands(Width, Width);
}

// The sidebands mirror each other: a start of 300 Hz and a width of 2400 Hz give 300 to 2700 Hz,
// centred on 1500, and -2700 to -300 Hz.
void ReceiverModel::DesignSidebands(double UpperWidth, double LowerWidth) {
  Upper = BandPass(UpperWidth, UpperWidth / 2 + SsbStart / 48000);
  Lower = BandPass(LowerWidth, -LowerWidth / 2 - SsbStart / 48000);
}

void ReceiverModel::DesignAudioFilter(double Start, double Stop) {
  AudioTaps = Prototype((Stop - Start) / 48000, 1024);
  // The cosine shifts the low-pass to the middle of Start and Stop and to its negative, halving
  // the gain of 2 to 1. With Start at 0 the two halves meet at 0 Hz.
  for (int N = 0; N < 1024; ++N) AudioTaps[N] *= std::cos(pi * (Start + Stop) / 48000 * N);
}

// Index 0 to 100 moves the pole radius from 0.98 to 0.999, which narrows the peak. A1 is chosen so
// that the peak falls on the pitch itself, and B0 brings the gain there close to 1.
void ReceiverModel::DesignResonators(int Index) {
  const double R = float(0.98 + 0.00019 * Index);
  const double Pitches[] = {Cw.CwBfoFrequency / 48000.0, Cw.CwBfoFrequency / 6000.0,
                            Cw.CwShDeltaFrequency / 48000.0};
  for (size_t N = 0; N < 3; ++N) {
    const double W = 2 * pi * Pitches[N];
    Resonators[N].B0 = (1 - R) * std::sqrt(1 + R * R - 2 * R * std::cos(2 * W));
    Resonators[N].A1 = float(-4 * R * R / (1 + R * R) * std::cos(W));
    Resonators[N].A2 = float(R * R);
  }
}

// Which is 0 for the attack and 1 for the decay. Poles are held in single precision.
double ReceiverModel::Pole(size_t Which) const {
  // Times holds attack and decay pairs in reverse order of speed: Speed 0 reads entries 4 and 5,
  // Speed 2 reads 0 and 1. A time of 0 gives a pole of 0, an immediate response.
  return float(std::exp(-1 / (48000 * Times[4 - 2 * Speed + Which])));
}

// Returns false when the sample was only stored. One halving stage and the low-pass take 192 kHz
// to 48 kHz; the four stages of narrow CW reach 6 kHz. Samples are stored before the parity check
// because skipped ones still count in the next convolution. The binomial taps sum to 128.
bool ReceiverModel::Decimate(Iq& Sample) {
  static const std::vector<double> Binomial = {1, 7, 21, 35, 35, 21, 7, 1};
  for (Stream<Iq>& Stage : std::span(HalfBandIn).first(Mode == DemodModeCwNarrow ? 4 : 1)) {
    Stage.push_back(Sample);
    if (Stage.size() % 2 == 0) return false;
    Sample = Stage.Convolve(Binomial) / 128.0;
  }
  LowpassIn.push_back(Sample);
  if (LowpassIn.size() % 2 == 0) return false;
  Sample = LowpassIn.Convolve(Lowpass);
  return true;
}

double ReceiverModel::Detect(Iq Baseband) {
  FilterIn.push_back(Baseband);
  Iq A = InputGain * FilterIn.Convolve(Upper);
  switch (Mode) {
    case DemodModeCw:
    case DemodModeCwNarrow:
      if (ResonatorOn) A = Resonators[Mode == DemodModeCw ? 0 : 1].Step(A);
      return Cw.CwReverseActive ? A.real() - A.imag() : A.imag() - A.real();
    case DemodModeCwUpper:
    case DemodModeCwLower:
      if (ResonatorOn) A = Resonators[2].Step(A);
      return Mode == DemodModeCwUpper ? A.real() - A.imag() : A.imag() - A.real();
    case DemodModeUsb:
    case DemodModeRtty:
      return A.real() - A.imag();
    case DemodModeLsb:
      return A.imag() - A.real();
    case DemodModeEcss: {
      const Iq B = InputGain * FilterIn.Convolve(Lower);
      return (Side == EcssLsb ? 0 : A.real() - A.imag()) +
             (Side == EcssUsb ? 0 : B.imag() - B.real());
    }
    case DemodModeNfm: {
      const Iq Turn = A * std::conj(std::exchange(Previous, A));
      // A deviation of 5000 Hz turns the phase by 0.6545 per sample, which gives 0.7. The check
      // for zero matters because the angle of a zero with a negative sign can come out as pi.
      return Turn == Iq() ? 0 : std::arg(Turn) * 1.5278874 * 0.7;
    }
    default:
      return std::abs(A);
  }
}

double ReceiverModel::RunAgc(double Sample) {
  if (!AgcOn) return std::clamp(Sample * ManualGain, -1.0, 1.0);
  AgcIn.push_back(Sample);
  const double V = std::abs(Sample);
  // Rises to a louder sample at once and falls back gradually. The audio is taken 479 samples
  // late, so the gain is already lowered when a peak arrives.
  Peak = V > Peak ? V : (Peak - V) * Pole(1) + V;
  const double Target = Mode == DemodModeAm || Mode == DemodModeSam ? 0.5 : 0.2;
  return AgcIn.Ago(479) * Target / std::max(Peak, Threshold);
}

double ReceiverModel::ReduceNoise(double Sample) {
  LimiterIn.push_back(Nr.Step(Sample));
  const double V = std::abs(LimiterIn.back());
  // Unlike in RunAgc the rise is gradual too. The floor of 0.1 below limits the gain to 3.
  LimiterLevel = (LimiterLevel - V) * Pole(V > LimiterLevel ? 0 : 1) + V;
  return LimiterIn.Ago(479) * 0.3 / std::max(LimiterLevel, 0.1);
}

double ReceiverModel::ShapeAudio(double Sample) {
  if (Mode == DemodModeCwNarrow) {
    InterpolatorIn.push_back(Sample);
    Sample = InterpolatorIn.Convolve(Interpolator);
  }
  if (Mode == DemodModeAmDcFirst) Sample = LowCut.Step(Sample).real();
  if (Mode != DemodModeNfm) Sample = RunAgc(Sample);
  // The DC block follows the AGC, so in AM the carrier still takes part in setting the gain.
  if (Mode == DemodModeAm || Mode == DemodModeSam) Sample = DcBlock.Step(Sample).real();
  if (NrOn) Sample = ReduceNoise(Sample);
  if (NotchOn && Mode != DemodModeNfm) Sample -= Notch.Step(Sample);
  AudioIn.push_back(Sample);
  Sample = AudioIn.Convolve(AudioTaps);
  if (!EqualizerOn) return Sample;

  double Sum = 0;
  // The bands run in parallel on the same sample, and their histories advance only while the
  // equalizer is on.
  for (size_t N = 0; N < EqualizerBands; ++N) Sum += BandGain[N] * Bands[N].Step(Sample).real();
  return Sum;
}

std::vector<double> ReceiverModel::Listen(std::span<const Complex> Signal) {
  double Oscillator = Tuning;
  if (Mode == DemodModeCw || Mode == DemodModeCwNarrow) {
    Oscillator += Cw.CwReverseActive ? -Cw.CwBfoFrequency : Cw.CwBfoFrequency;
  }
  if (Mode == DemodModeRtty) Oscillator -= RttyBfo;

  std::vector<double> Audio;
  for (const Complex In : Signal) {
    Iq Sample = Iq(In) * std::polar(1.0, -2 * pi * Turns);
    // Turns is kept between calls, so the phase does not jump where a signal is split.
    Turns += Oscillator / 192000;
    if (!Decimate(Sample)) continue;
    Audio.push_back(ShapeAudio(Detect(Sample)));
    // Seven zeros after each 6 kHz sample bring the rate back to 48 kHz; the interpolation filter
    // in ShapeAudio fills them in.
    for (int Zero = 0; Mode == DemodModeCwNarrow && Zero < 7; ++Zero)
      Audio.push_back(ShapeAudio(0));
  }
  return Audio;
}

}  // namespace noxa::test
