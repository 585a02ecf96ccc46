#include <gtest/gtest.h>

#include <memory>

#include "support/TestWorld.h"

namespace {

// Every test runs in a world of its own, fixture or not: whatever one test
// leaves in a singleton is gone before the next starts.
class WorldPerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { m_world = std::make_unique<testsupport::TestWorld>(); }
    void OnTestEnd(const ::testing::TestInfo&) override { m_world.reset(); }

private:
    std::unique_ptr<testsupport::TestWorld> m_world;
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new WorldPerTest);
    return RUN_ALL_TESTS();
}
