// The records of the drivers built into the library and the registration calls over them.
#include "dov/dov.h"
#include "dov/drivers/accel/accel.h"
#include "dov/drivers/packed/packed.h"
#include "dov/drivers/svga/svga.h"
#include "dov/drivers/vga/vga.h"
#include "dov/drivers/vga/vgax.h"
#include "dov/drivers/win/ddraw.h"

namespace {

// Indexed by driver row; a null entry is a driver this build does not have.
const driverRecord_t* const* builtinRecords() {
  static const driverRecord_t* const records[DOV_NUM_DRIVER_ROWS] = {
      &PACKED1_driver,  &PACKED4_driver,  &PACKED8_driver, &PACKED16_driver, &PACKED24_driver,
      &PACKED32_driver, nullptr,          &VGAX_driver,    &VGA8_driver,     nullptr,
      nullptr,          nullptr,          nullptr,         nullptr,          &DDRAW8_driver,
      &DDRAW16_driver,  &DDRAW24_driver,  &DDRAW32_driver, &LINEAR8_driver,  &LINEAR16_driver,
      &LINEAR24_driver, &LINEAR32_driver, &ACCEL8_driver,  &ACCEL16_driver,  &ACCEL24_driver,
      &ACCEL32_driver,
  };
  return records;
}

}  // namespace

int DOV_registerAllDispDriversExt(bool useFsDirect, bool useDirectDraw, bool useVGA, bool useLinear,
                                  bool useAccel) {
  return DOV_registerAllDispDriversFrom_(builtinRecords(), useFsDirect, useDirectDraw, useVGA,
                                         useLinear, useAccel);
}

int DOV_registerAllDispDrivers(bool useLinear, bool useDirectDraw, bool useFsDirect) {
  return DOV_registerAllDispDriversExt(useFsDirect, useDirectDraw, true, useLinear, true);
}

int DOV_registerAllMemDrivers() { return DOV_registerAllMemDriversFrom_(builtinRecords()); }
