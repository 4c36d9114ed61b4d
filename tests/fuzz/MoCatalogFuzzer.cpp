// libFuzzer entry over the catalogue reader (built when the compiler is clang).
#include "ui_visuals/i18n/MoFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kalvora::test::FuzzMoCatalog(data, size);
    return 0;
}
