/*
 * Reads and resets the kernel's memory figures through /proc, opening the file anew on each call
 * so values are current.
 */
#include "engine/platform/process_memory.h"

#include <fstream>
#include <string>

namespace engine {

void ProcessMemory::ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

double ProcessMemory::StatusMegabytes(std::string_view field) {
  std::ifstream status("/proc/self/status");
  const std::string wanted = std::string(field) + ":";
  std::string key;
  while (status >> key) {
    if (key == wanted) {
      double kilobytes = 0;
      status >> kilobytes;
      return kilobytes / 1024.0;
    }
    // Skips the rest of an unwanted line, so the next read starts at a field name.
    std::getline(status, key);
  }
  return 0;
}

}  // namespace engine
