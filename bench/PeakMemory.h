// Peak resident memory of the process, for the benchmarks' peak_rss_mb counter.
#pragma once

/// The process's peak resident set size in megabytes (VmHWM of /proc/self/status).
double peakResidentMegabytes();
