#include "platform/FreedMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tallowmark::FreedMemory {

void mapLargeBlocksApart()
{
#if defined(__GLIBC__)
    // A fixed bound also keeps the library from moving it.
    mallopt(M_MMAP_THRESHOLD, int(separateBlockBytes));
#endif
}

void giveBack()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace tallowmark::FreedMemory
