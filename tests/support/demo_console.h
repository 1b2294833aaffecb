#pragma once
// What the demo kernel prints, computed on the host from the kernel image's own bytes:
// the text any test that boots the demo kernel expects on the console.
#include <cstdint>
#include <cstdio>
#include <string>

inline uint32_t demo_be32(const std::string& bytes, size_t at) {
  return uint32_t{static_cast<uint8_t>(bytes.at(at))} << 24 | uint32_t{static_cast<uint8_t>(bytes.at(at + 1))} << 16 |
         uint32_t{static_cast<uint8_t>(bytes.at(at + 2))} << 8 | static_cast<uint8_t>(bytes.at(at + 3));
}

// 32-bit FNV-1a over the first `length` bytes of `bytes`.
inline uint32_t demo_fnv1a(const std::string& bytes, uint32_t length) {
  uint32_t h = 0x811C9DC5u;
  for (uint32_t i = 0; i < length; ++i) h = (h ^ static_cast<uint8_t>(bytes.at(i))) * 0x01000193u;
  return h;
}

// The CP0 registers the demo kernel shows besides Status and Config: all zero as the loader's
// startup leaves them.
struct DemoWatchAndCause {
  uint32_t watch_lo = 0;
  uint32_t watch_hi = 0;
  uint32_t cause = 0;
};

// The demo kernel's whole console output for `image` (the raw kernel, length word at byte 8).
inline std::string expected_demo_console(const std::string& image, const uint32_t (&args)[4], uint32_t status,
                                         uint32_t config, const DemoWatchAndCause& cp0 = {}) {
  const uint32_t length = demo_be32(image, 8);
  char text[320];
  std::snprintf(text, sizeof text,
                "demo: a0=%08x a1=%08x a2=%08x a3=%08x\r\n"
                "demo: status=%08x config=%08x\r\n"
                "demo: watchlo=%08x watchhi=%08x cause=%08x\r\n"
                "demo: length=%08x fnv1a=%08x\r\n"
                "demo: idle\r\n",
                args[0], args[1], args[2], args[3], status, config, cp0.watch_lo, cp0.watch_hi, cp0.cause, length,
                demo_fnv1a(image, length));
  return text;
}
