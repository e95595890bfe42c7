# In place of the receiver's firmware: an FX3 boot image of 177,540 bytes, in which each word holds
# its own load address.
.macro BootSection Address, Words
  .long \Words, \Address
  .set Content, \Address
  .rept \Words
  .long Content
  .set Checksum, (Checksum + Content) & 0xFFFFFFFF
  .set Content, Content + 4
  .endr
.endm

  .set Checksum, 0
  .ascii "CY"
  .byte 0x1C, 0xB0
  BootSection 0x00000100, 2291
  BootSection 0x40003000, 16384
  BootSection 0x40013000, 16384
  BootSection 0x40030000, 9314
  # The end of the list, and the entry address.
  .long 0, 0x40003000, Checksum
