// The counting operator new of the benchmarks, handed to the player's frame costs.
#include "support/CountingNew.h"

extern "C" long long KalvoraPlayerAllocationCount() {
    return kalvora::bench::AllocationCount();
}
