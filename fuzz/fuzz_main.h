#pragma once
// Shared by the fuzz targets: the input as text, and the engine's log kept
// quiet (every refused input logs why; the fuzzer only cares about harm).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"

namespace fuzz {

inline std::string text(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::log::setSilenced(true), true);
  (void)quiet;
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
