// Peak resident memory of the process, for the benchmarks' peak_rss_mb counter.
#pragma once

/// The process's peak resident set size in megabytes (VmHWM of /proc/self/status).
double peakResidentMegabytes();

/// Starts the peak over from what the process holds now (Linux's clear_refs), so that a benchmark's
/// figure leaves out what its set-up reached.
void resetPeakResidentMemory();
