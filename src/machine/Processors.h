#pragma once

namespace ardok {

// How many processors this thread, and the threads it starts, may run on: the
// process's affinity (taskset, a container's cpuset, Windows' affinity mask),
// not the machine's count. At least 1.
int UsableProcessorCount();

} // namespace ardok
