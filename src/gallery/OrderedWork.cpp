#include "OrderedWork.h"

#include <algorithm>
#include <thread>

namespace ardok::gallery_internal {

int DefaultWorkerCount(int count) {
    // Most of a page's cost is the kernel's work to create, write and link a
    // file, which a few threads overlap well; more gain little and crowd the disk.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    const int workers = std::clamp(cores, 1, 4);
    // Small galleries are over before threads would pay for themselves.
    return count < 16 ? 1 : workers;
}

} // namespace ardok::gallery_internal
