// The VGA port routines, on the emulated PC's port bus.
#include "dov/drivers/vga/vga.h"
#include "platform/pc/pc.h"

namespace pc = vz::platform::pc;

namespace {
// Carries byte, word and doubleword port accesses to the emulated bus, with the port number cut to
// 16 bits. The indexed-register helpers build on the byte accesses: a read-modify-write selects
// the index twice, once to read and once to write.
uint16_t at(int port) { return static_cast<uint16_t>(port); }
}  // namespace

uint8_t XV_inp(int port) { return pc::inb(at(port)); }
uint16_t XV_inpw(int port) { return pc::inw(at(port)); }
uint32_t XV_inpd(int port) { return pc::ind(at(port)); }
void XV_outp(int port, int value) { pc::outb(at(port), static_cast<uint8_t>(value)); }
void XV_outpw(int port, int value) { pc::outw(at(port), static_cast<uint16_t>(value)); }
void XV_outpd(int port, uint32_t value) { pc::outd(at(port), value); }

uint8_t XV_rdinx(int port, int index) {
  if (port == 0x3C0) XV_inp(0x3DA);
  XV_outp(port, index);
  return XV_inp(port + 1);
}

void XV_wrinx(int port, int index, int value) {
  XV_outp(port, index);
  XV_outp(port + 1, value);
}

// Bits set in mask come from value and the rest keep their old state: E3h with mask 0Fh and value
// 35h gives E5h.
void XV_modinx(int port, int index, int mask, int value) {
  const int v = XV_rdinx(port, index);
  XV_wrinx(port, index, (v & ~mask) | (value & mask));
}

void XV_setinx(int port, int index, int bits) {
  XV_wrinx(port, index, XV_rdinx(port, index) | bits);
}
void XV_clrinx(int port, int index, int bits) {
  XV_wrinx(port, index, XV_rdinx(port, index) & ~bits);
}

uint8_t XV_readCMOS(int index) {
  // An interrupt handler that used port 70h between the two accesses would change which cell is
  // read.
  XV_disable();
  XV_outp(0x70, index | 0x80);  // bit 7 keeps non-maskable interrupts off
  const uint8_t v = XV_inp(0x71);
  XV_outp(0x70, 0);
  XV_enable();
  return v;
}

void XV_enable() { pc::set_interrupts(true); }
void XV_disable() { pc::set_interrupts(false); }
