// Uses one Kalvora library through its published headers.
#include <cstdio>

#include "engine/text/Ascii.h"
#include "engine/text/Format.h"

int main() {
    std::puts(engine::Format("{0} {1}", engine::AsciiLower("KALVORA"), 1).c_str());
    return 0;
}
