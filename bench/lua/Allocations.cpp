// Per-call allocation counts from the counting operator new every benchmark program links.
#include "Allocations.h"

#include "support/CountingNew.h"

long BenchAllocations() {
    return long(kalvora::bench::AllocationCount());
}
