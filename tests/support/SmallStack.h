// Work run on a thread of its own with a small stack, so that a test sees a walk that recurses
// once per level of its input overflow it at a few thousand levels rather than at hundreds of
// thousands.
#pragma once

#include <cstddef>
#include <functional>

namespace rztest {

/// Runs `work` to its end on a thread whose stack holds `bytes` (256 KB unless given).
void onSmallStack(const std::function<void()>& work, std::size_t bytes = 256 * 1024);

}  // namespace rztest
