/*
 * Tests AudioOutSlot against a sound card that exists only as data. The definitions of the static
 * platform::WaveOut functions given here are the ones the slot calls, and Open resets the shared
 * Card record, which the tests then read and alter. A refusal or a freed buffer must therefore be
 * scripted after the slot is opened.
 */
#include "dsplib/audio/simpleaudio.h"

#include <gtest/gtest.h>

namespace noxa {
namespace {

struct Script {
  platform::WaveOut::Settings Opened;
  std::vector<bool> Playing;
  std::vector<size_t> Queued;
  bool Refuses = false;
} Card;

class ScriptedCard : public platform::WaveOut {
  bool IsFree(size_t Buffer) const override { return !Card.Playing.at(Buffer); }

  bool Queue(size_t Buffer, std::span<const std::byte>) override {
    if (Card.Refuses) return false;
    Card.Queued.push_back(Buffer);
    // A queued buffer counts as playing until a test clears its flag; nothing finishes by itself.
    return Card.Playing.at(Buffer) = true;
  }
};

}  // namespace

int platform::WaveOut::DeviceCount() { return 250; }
std::u16string platform::WaveOut::DeviceName(int) { return u"\u00E9\u0416\u0100!"; }

std::unique_ptr<platform::WaveOut> platform::WaveOut::Open(const Settings& Wanted) {
  Card = {Wanted, std::vector<bool>(Wanted.BufferCount), {}};
  return std::make_unique<ScriptedCard>();
}

namespace {

TEST(SoundCardLayer, SizesItsRing) {
  const struct {
    float Rate, TotalTime;
    size_t Buffers, Bytes;
  } Cases[] = {{48000, 5, 78, 24576},
               {192000, 5, 78, 98304},
               {48000, 0.1f, 1, 24576},
               {48000, 0, 7, 24576},
               {192000, -1, 7, 98304}};
  AudioOutSlot Out;
  // The buffer count is the total time over 0.064 s, rounded down: 5 / 0.064 = 78.125 gives 78.
  // Zero or less gives 7. At 48000 Hz a buffer holds 3072 frames of 8 bytes, 24576 in all.
  for (const auto& Case : Cases) {
    EXPECT_TRUE(Out.AudioOutOpen(0, Case.Rate, 0.064f, 16, Case.TotalTime));
    EXPECT_EQ(Card.Opened.BufferCount, Case.Buffers);
    EXPECT_EQ(Card.Opened.BytesPerBuffer, Case.Bytes);
  }
  EXPECT_FALSE(Out.AudioOutOpen(0, 48000, 0.064f, 16, 2e6f));
}

TEST(SoundCardLayer, QueuesInTurnAndOutlivesARefusal) {
  const std::vector<AudioFrame> Block(3072);
  AudioOutSlot Out;
  EXPECT_EQ(Out.AudioOutWrite(Block), 0) << "closed";
  Out.AudioOutOpen(0, 48000, 0.064f, 16, 0.2f);
  EXPECT_EQ(Out.AudioOutWrite(std::vector<AudioFrame>(3073)), -1);
  EXPECT_EQ(Out.AudioOutWrite(Block), 0);
  Card.Refuses = true;
  EXPECT_EQ(Out.AudioOutWrite(Block), -1);
  Card.Refuses = false;
  // The refused write did not use up its buffer, so this one takes buffer 1. The result counts the
  // buffers that were already playing; -2 means that all three are.
  EXPECT_EQ(Out.AudioOutWrite(Block), 1);
  EXPECT_EQ(Out.AudioOutWrite(Block), 2);
  EXPECT_EQ(Out.AudioOutWrite(Block), -2);
  Card.Playing[0] = false;
  EXPECT_EQ(Out.AudioOutWrite(Block), 2);
  EXPECT_EQ(Card.Queued, (std::vector<size_t>{0, 1, 2, 0}));
}

TEST(SoundCardLayer, ListsAtMost200DevicesByTheLowBytesOfTheirNames) {
  EXPECT_EQ(AudioOutDevCount(), 200);
  // Each UTF-16 unit keeps its low byte, so U+0416 becomes 0x16. U+0100 would become 0 and end the
  // name early, hence the question mark.
  EXPECT_EQ(AudioOutDevName(0), "\xE9\x16?!");
}

}  // namespace
}  // namespace noxa
