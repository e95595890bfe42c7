# In place of an FPGA bitstream: the preamble, the sync word, and filler that starts with the
# image's number, Variant. The filler changes every 1021 bytes, so a misplaced chunk shows.
  .fill 16, 1, 0xFF
  .byte 0x55, 0x99, 0xAA, 0x66

  .set Filler, Variant
  .rept 2402
  .fill 1021, 1, Filler
  .set Filler, (Filler + 1) % 251
  .endr
  .fill 630, 1, Filler
