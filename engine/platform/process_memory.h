#pragma once

#include <string_view>

namespace engine {

// The process's memory as Linux reports it in /proc/self/status, in megabytes; 0 where it
// cannot be read (another system, no /proc).
struct ProcessMemory {
  // Resident now ("VmRSS").
  static double ResidentMegabytes() { return StatusMegabytes("VmRSS"); }
  // The high-water mark of the resident size ("VmHWM").
  static double PeakResidentMegabytes() { return StatusMegabytes("VmHWM"); }
  // Starts the high-water mark afresh at the current resident size.
  static void ResetPeak();
  // A field of /proc/self/status given in kB ("VmRSS", "VmHWM"), in megabytes.
  static double StatusMegabytes(std::string_view field);
};

}  // namespace engine
