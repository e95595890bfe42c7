// The correction of the two streams, as the processing thread sees its settings.
#include "dsplib/frame/iq_correction.h"

#include <gtest/gtest.h>

#include <future>
#include <vector>

namespace noxa::test {
namespace {

using namespace std::literals;

/// One pass that copies the corrected stream B, all ones, over A. Gives A's first sample.
Complex Pass(IqCorrection& Correction) {
  std::vector<Complex> A(16, 0), B(16, 1);
  Correction.ConvertIqStreams(A, B);
  return A[0];
}

TEST(IqCorrection, APassNeverWaitsForTheSettingsAndKeepsItsOwnWhileTheyAreWritten) {
  IqCorrection Correction;
  Correction.SetMode({IqModeB, 1});
  Correction.SetKcorr(2);
  EXPECT_EQ(Pass(Correction), Complex(2));
  Correction.SetKcorr(3);

  auto Writing = Correction.LockSettings();
  auto Passed = std::async(std::launch::async, [&] { return Pass(Correction); });
  const bool Returned = Passed.wait_for(2s) == std::future_status::ready;
  Writing.unlock();
  ASSERT_TRUE(Returned) << "the pass waited for the settings";
  EXPECT_EQ(Passed.get(), Complex(2));
  EXPECT_EQ(Pass(Correction), Complex(3)) << "once they are free";
}

}  // namespace
}  // namespace noxa::test
