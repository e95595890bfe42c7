// Plays 98.5 MHz on the first sound card until Enter is pressed.
#include <noxa/dsplib.h>
#include <noxa/fx3basic.h>
#include <stdio.h>
#include <string.h>

// The reply overwrites the record, so the record goes into a buffer with room for both.
static int Send(uint32_t Code, const void* Record, size_t Bytes) {
  static char Buffer[DspMaxReplyBytes];
  uint32_t ReplyBytes;
  return DecodeCmdDspLib(Code, memcpy(Buffer, Record, Bytes), &ReplyBytes);
}
#define SEND(Code, Type, ...) Send(Code, &(Type){__VA_ARGS__}, sizeof(Type))

int main(void) {
  uint16_t Vendor, Product;
  uint8_t Serial[Fx3SerialReplyBytes];
  if (FindDeviceInfo_fx3(0, &Vendor, &Product) || ReadSN_fx3(0, Serial)) return 1;
  char Version[DspVersionTextBytes];
  InitDspLib(Version, Vendor, Product, (const char*)Serial, 0, 0, 0);

  SEND(DspCmdGetHwConfDesc, uint32_t, 1);  // 384 kS/s
  SEND(DspCmdSelectHwConf, uint32_t, 1);
  SEND(DspCmdSetHwLo, HwLoRecord, 0, 98500000);
  SEND(DspCmdOpenChannel, OpenChannelRecord, .ChannelIdx = 0);
  SEND(DspCmdOpenRx, OpenRxRecord, .Target = {0, 0});
  SEND(DspCmdSetDemodMode, RxIntRecord, {0, 0}, DemodModeWbfm);
  SEND(DspCmdSetBandWidth, RxIntRecord, {0, 0}, 180000);
  const int Status = SEND(DspCmdStart, StartRecord, 1, 0, 0, 1, AudioStreamOff);
  SEND(DspCmdSetRxOutVolume, RxOutVolumeRecord, {0, 0}, 0, 1.0f, 1.0f);

  if (Status == 0) getchar();
  Send(DspCmdStop, "", 0);
  Send(DspCmdShutdown, "", 0);
  return Status != 0;
}
