# In place of a register map of the clock generator: 349 entries of register, value and mask.
# Variant is the divider in registers 53 and 54, which chooses the clock; the rest is filler.
.macro Entries First, Last, Mask
  .set Register, \First
  .rept \Last - \First + 1
  .byte Register, Register ^ 0x5A, \Mask
  .set Register, Register + 1
  .endr
.endm

  Entries 0, 27, 0x00
  Entries 28, 44, 0xFF
  # The load itself fills in the frequency calibration: 45, 46, and some bits of 47 and 49.
  Entries 45, 46, 0x00
  Entries 47, 49, 0x7C
  Entries 50, 52, 0xFF
  .byte 53, Variant & 0xFF, 0xFF
  .byte 54, Variant >> 8, 0xFF
  Entries 55, 110, 0xFF
  # Among these are the status and the controls of the load.
  Entries 111, 254, 0x00

  .byte 255, 1, 0xFF
  Entries 0, 30, 0x00
  Entries 31, 52, 0xFF
  .byte 53, 0x31, 0xFF
  .byte 54, 0x00, 0xFF
  Entries 55, 91, 0x00
  .byte 255, 0, 0xFF
