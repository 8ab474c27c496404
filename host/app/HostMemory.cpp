#include "host/app/HostMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace host {

void tuneAllocatorForPictures()
{
#if defined(__GLIBC__)
    // A fixed threshold also keeps glibc from moving it (and the trim threshold) on its own.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
#endif
}

} // namespace host
