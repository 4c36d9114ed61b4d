#pragma once
// Heap allocations through operator new in this benchmark program, for per-call counters.
long BenchAllocations();
