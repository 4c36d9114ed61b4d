#pragma once
// Heap allocations made by this program so far, on every thread (operator new is replaced).
long long AllocationCount();
