// The carrier tracking of SAM and ECSS against its model, step by step, with the test in the place
// of the receiver's oscillator.
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <span>
#include <string>

#include "dsplib/engine/receiver.h"
#include "tests/engine/carrier_model.h"
#include "tests/support/environment.h"
#include "tests/support/signals.h"

namespace noxa::test {
namespace {

using std::numbers::pi;

/// An AM station: a carrier of 0.1 with a 1 kHz tone at half its depth, in noise.
class Station {
 public:
  explicit Station(double OffsetHz) : OffsetHz(OffsetHz) {}

  /// The next step of 48 kHz baseband, after the tuning has risen by MovedHz in all.
  Signal Next(double MovedHz) {
    Signal Step = Noise(AudioBlockFrames, 0.01, ++Seed);
    for (Complex& Sample : Step) {
      Sample += Complex(std::polar(0.1 * (1 + 0.5 * std::cos(Tone)), Phase));
      Phase = std::remainder(Phase + 2 * pi * (OffsetHz - MovedHz) / AudioRate, 2 * pi);
      Tone = std::remainder(Tone + 2 * pi * 1000 / AudioRate, 2 * pi);
    }
    return Step;
  }

 private:
  double OffsetHz;
  double Phase = 1, Tone = 0;
  unsigned Seed = 0;
};

class CarrierTracking : public testing::Test {
 protected:
  // Float and double part by 1e-5 Hz at most, with the kernels of either instruction set.
  static constexpr double ToleranceHz = 1e-4;

  /// The tracker of a receiver on a 192 kHz channel. One step fills the carrier filters' history
  /// first: on its nearly silent first samples float and double part ways.
  void Open(DemodMode Mode, int BandWidth) {
    Narrowed.clear();
    Rx = std::make_unique<Receiver>(192000.0f, false, false);
    Rx->SetDemodMode(Mode);
    Rx->SetBandWidth(BandWidth);
    Model = CarrierModel();
    Model.BuildWideFilter((Mode == DemodModeEcss ? 2 : 1) * BandWidth / 48000.0);
    const Signal Block = Station(0).Next(0);
    Rx->Tracker.TrackSamCarrier(Block, 1);
    Model.Track(Block, 1);
  }

  void SetPll(uint32_t FilterType, int32_t NarrowWidth, uint32_t Speed) {
    Rx->Tracker.SetPllParams(FilterType, NarrowWidth, Speed);
    Model.SetPllParams(FilterType, NarrowWidth, Speed);
  }

  /// Tunes to a station this far from the new tuning.
  void Retune(double OffsetHz) {
    Rx->SetTuningOffset(Rx->GetTuningFrequency() + 1000);
    Model.Reset();
    Heard = Station(OffsetHz);
    Moved = 0;
  }

  /// Both track the same signal, which the tracker's corrections move, and correct the tuning
  /// alike at every step.
  testing::AssertionResult Agree(size_t Steps) {
    for (size_t Step = 0; Step < Steps; ++Step) {
      const Signal Block = Heard.Next(Moved);
      const auto Hz = Rx->Tracker.TrackSamCarrier(Block, 1);
      const double Wanted = Model.Track(Block, 1);
      const CarrierModel::Loop& Loop = Model.State();
      if (!Hz || std::abs(*Hz - Wanted) > ToleranceHz) {
        return testing::AssertionFailure()
               << "step " << Step << ": " << (Hz ? *Hz : NAN) << " Hz instead of " << Wanted
               << ", with an error of " << Loop.FreqError << " Hz, a correction of "
               << Loop.Correction << " Hz, a phase of " << Loop.PhaseSmooth << ", the "
               << (Loop.Narrow ? "narrow" : "wide") << " filter next, divided by " << Loop.Divisor;
      }
      Moved += *Hz;
      Narrowed += Loop.Narrow ? "n" : "w";
    }
    return testing::AssertionSuccess();
  }

  std::unique_ptr<Receiver> Rx;
  CarrierModel Model;
  Station Heard{0};
  double Moved = 0;      // Hz
  std::string Narrowed;  // the model's choice of carrier filter after each step
};

TEST_F(CarrierTracking, FollowsItsModelThroughPullInSwitchAndRetune) {
  const struct {
    DemodMode Mode;
    int BandWidth;
    uint32_t FilterType;
    int32_t NarrowWidth;
    uint32_t Speed;
    double First, Second;  // Hz from the tuning
  } Cases[] = {
      {DemodModeSam, 5000, 1, 200, 0, 300, -80},  {DemodModeSam, 5000, 0, 200, 2, 60, -45},
      {DemodModeEcss, 2700, 1, 200, 1, -300, 75}, {DemodModeSam, 5000, 1, 300, 2, 300, -110},
      {DemodModeEcss, 2700, 0, 400, 1, 150, -80}, {DemodModeSam, 3000, 0, 200, 0, -70, 40}};
  // Under emulation the model is slow; one case of each type holds the kernels of x86.
  const size_t Count = OnWindows ? 2 : std::size(Cases);
  for (const auto& Case : std::span(Cases).first(Count)) {
    SCOPED_TRACE(testing::Message() << "mode " << Case.Mode << ", type " << Case.FilterType
                                    << ", speed " << Case.Speed);
    Open(Case.Mode, Case.BandWidth);
    SetPll(Case.FilterType, Case.NarrowWidth, Case.Speed);
    Retune(Case.First);
    EXPECT_TRUE(Agree(2)) << "pulling in";
    Retune(Case.Second);
    EXPECT_TRUE(Agree(14)) << "after a retune";
    if (Case.FilterType != 0) {
      EXPECT_NEAR(Moved, Case.Second, 0.5) << "locked";
      EXPECT_EQ(Narrowed, "wnwnnnnnnnnnnnnn") << "the narrow filter from the second step on";
    } else {
      EXPECT_EQ(Narrowed, std::string(16, 'n'));
    }
  }
}

}  // namespace
}  // namespace noxa::test
