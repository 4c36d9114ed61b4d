#pragma once
// The engine fixture plus the framework's start-up: the scheduler's persistent object exists
// before the test body runs (as the program makes it before the first scene loads), and no
// log appender is registered.
#include "support/EngineFixture.h"

namespace kalvora::test {

class FrameworkFixture : public EngineFixture {
  protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace kalvora::test
