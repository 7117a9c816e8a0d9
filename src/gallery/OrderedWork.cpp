#include "OrderedWork.h"

#include "Processors.h"

#include <algorithm>

namespace ardok::gallery_internal {

int DefaultWorkerCount(int count) {
    // Most of a page's cost is the kernel's work to create, write and link a
    // file, which a few threads overlap well; more gain little and crowd the disk.
    const int cores = UsableProcessorCount();
    const int workers = std::clamp(cores, 1, 4);
    // Small galleries are over before threads would pay for themselves.
    return count < 16 ? 1 : workers;
}

} // namespace ardok::gallery_internal
