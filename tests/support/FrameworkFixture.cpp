#include "support/FrameworkFixture.h"

#include "core/LogSystem.h"
#include "core/Scheduler.h"

namespace kalvora::test {

void FrameworkFixture::SetUp() {
    EngineFixture::SetUp();
    Kalvora::LogSystem::ClearAppenders();
    Kalvora::LogSystem::UnActAllLog();
    Kalvora::Scheduler::SetEndOfPassHook(nullptr);
    ASSERT_NE(Kalvora::Scheduler::EnsureInstance(), nullptr);
}

void FrameworkFixture::TearDown() {
    // Destroying the world destroys the scheduler's object, which empties its lists.
    EngineFixture::TearDown();
    Kalvora::LogSystem::ClearAppenders();
    Kalvora::Scheduler::SetEndOfPassHook(nullptr);
}

} // namespace kalvora::test
