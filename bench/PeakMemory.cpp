/*
 * Reads the process's peak resident memory from Linux's status file, and resets that peak through
 * clear_refs.
 */
#include "PeakMemory.h"

#include <fstream>
#include <string>

double peakResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    // The value after this key is in kilobytes, so it is divided by 1024 to give megabytes.
    if (key == "VmHWM:") {
      double kilobytes = 0;
      status >> kilobytes;
      return kilobytes / 1024.0;
    }
    // Skips the rest of a line that doesn't match, so the next read starts at the following line's
    // key.
    std::getline(status, key);
  }
  // Zero when no VmHWM line is found, for example where /proc is absent.
  return 0;
}

// Writing 5 to clear_refs sets the VmHWM peak back to the current resident size.
void resetPeakResidentMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }
