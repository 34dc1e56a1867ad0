// Decoded pixels of one picture: width x height x 3 bytes, rows top to
// bottom, red-green-blue, no row padding, allocated with malloc.
#pragma once

#include <cstdint>

constexpr int MAX_PICTURE_WIDTH = 10922; // 3 x width must fit a 16-bit row length
constexpr std::uint64_t MAX_PICTURE_BYTES = 256ull * 1024 * 1024;
// A header can promise a picture far larger than its file could hold, and
// decoding then fills hundreds of megabytes from nothing. Above this many
// pixels, a file must bring at least one byte per kMaxPixelsPerByte pixels
// (a blank picture in arithmetic coding needs about one per 50,000; photos
// one per few pixels).
constexpr unsigned long long kBombPixelFloor = 16ull * 1024 * 1024;
constexpr unsigned long long kMaxPixelsPerByte = 4096;
