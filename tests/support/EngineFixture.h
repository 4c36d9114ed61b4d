#pragma once
// A fresh engine world per test, on a manual clock, with the console captured.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"
#include "engine/support/Console.h"

namespace kalvora::test {

class EngineFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `frames` frames of `dt` seconds (1/32 s: exact in binary).
    void Step(int frames = 1, float dt = 1.0f / 32.0f);
    engine::World& world() { return *world_; }
    engine::ManualClock& clock() { return *clock_; }
    // Console lines captured since the test began (or since ClearLog).
    std::vector<std::string> LogLines() const;
    std::vector<std::string> ErrorLines() const;
    bool LogContains(const std::string& fragment) const;
    void ClearLog();

  private:
    engine::World* world_ = nullptr;
    std::shared_ptr<engine::ManualClock> clock_;
};

} // namespace kalvora::test
