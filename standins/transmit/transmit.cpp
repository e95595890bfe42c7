// Stands in for the transmit DSP library. It transmits nothing: it remembers the last call, and
// answers as a test has chosen (until then with 0 and an empty reply).
#include <algorithm>
#include <array>
#include <cstdio>
#include <mutex>

#include "noxa/base.h"

namespace {

constexpr int32_t BufferBytes = 16384;
constexpr size_t CallTextBytes = 64;

struct {
  std::mutex Lock;

  std::array<char, CallTextBytes> CallText{};
  std::array<uint8_t, BufferBytes> Arrived{};

  int32_t Result = 0;
  std::array<uint8_t, BufferBytes> Reply{};
  int32_t ReplyBytes = 0;
  int32_t ClaimedLength = 0;
} State;

int32_t Answer(const char* Function, int32_t First = 0, int32_t Second = 0) {
  const std::lock_guard Guard(State.Lock);
  std::snprintf(State.CallText.data(), CallTextBytes, "%s %d %d", Function, First, Second);
  return State.Result;
}

}  // namespace

NOXA_EXPORT int32_t NOXA_API OpenBexolaDspTx() { return Answer("Open"); }
NOXA_EXPORT int32_t NOXA_API StartBexolaDspTx(int32_t A, int32_t B) {
  return Answer("Start", A, B);
}
NOXA_EXPORT int32_t NOXA_API StopBexolaDspTx() { return Answer("Stop"); }
NOXA_EXPORT int32_t NOXA_API CloseBexolaDspTx() { return Answer("Close"); }

NOXA_EXPORT int32_t NOXA_API DecodeBexolaDspTxCmd(int32_t Cmd, uint8_t* Buffer, int32_t* Length) {
  const int32_t Result = Answer("Decode", Cmd, *Length);
  const std::lock_guard Guard(State.Lock);
  std::copy_n(Buffer, BufferBytes, State.Arrived.begin());
  std::copy_n(State.Reply.begin(), State.ReplyBytes, Buffer);
  *Length = State.ClaimedLength;
  return Result;
}

/// From now on every function returns Result. A command also writes the reply over the start of its
/// buffer and reports ClaimedLength, which need not be true.
NOXA_EXPORT void NOXA_API ChooseTransmitReply(int32_t Result, const uint8_t* Reply,
                                              int32_t ReplyBytes, int32_t ClaimedLength) {
  const std::lock_guard Guard(State.Lock);
  State.Result = Result;
  State.ReplyBytes = std::clamp(ReplyBytes, 0, BufferBytes);
  std::copy_n(Reply, State.ReplyBytes, State.Reply.begin());
  State.ClaimedLength = ClaimedLength;
}

/// Writes the last call's name and two integers, such as "Start 1 2" (64 bytes), and the buffer as
/// the last command found it (16384 bytes).
NOXA_EXPORT void NOXA_API GetLastTransmitCall(char* CallText, uint8_t* Arrived) {
  const std::lock_guard Guard(State.Lock);
  std::ranges::copy(State.CallText, CallText);
  std::ranges::copy(State.Arrived, Arrived);
}
