#include <gtest/gtest.h>

#include "engine/support/Errors.h"

namespace {

// Where an error was raised names the source file relative to the source root, whichever
// folder the tree was built in.
TEST(Errors, WhereNamesTheSourceRelativeToTheRoot) {
    engine::InvalidOperationException e("no");
    EXPECT_EQ(e.Where().find("tests/engine/support/ErrorsTest.cpp:"), e.Where().find('(') + 1) << e.Where();
    EXPECT_EQ(e.FullText().find(KALVORA_SOURCE_ROOT), std::string::npos) << e.FullText();
}

} // namespace
