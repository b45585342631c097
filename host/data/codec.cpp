/*
 * Turns a decoder's result into fixed text for reporting. The switch has no default, and a value
 * outside the enum, such as one cast from an int, reaches the final return.
 */
#include "host/data/codec.h"

namespace vz::data {

const char* decode_message(DecodeResult result) {
  switch (result) {
    case DecodeResult::ok: return "image decoded";
    case DecodeResult::bad_header: return "image header is invalid";
    case DecodeResult::no_room: return "image does not fit its destination";
    case DecodeResult::truncated: return "image data ends early";
    case DecodeResult::bad_run: return "image run passes the end of the image";
    case DecodeResult::bad_code: return "image code names nothing in the header";
  }
  return "unknown image decode result";
}

}  // namespace vz::data
