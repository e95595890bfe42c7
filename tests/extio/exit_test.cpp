#include "tests/extio/extio_host.h"

namespace noxa::test {
namespace {

class ExtIoExit : public ExtIoHost {
  void TearDown() override {}
};

// The program's end is the test, so it has the program to itself.
TEST_F(ExtIoExit, AHostMayExitWhileStreaming) {
  Prepare(2);
  ASSERT_TRUE(Start());
  EXPECT_TRUE(BlocksArrive());
}

}  // namespace
}  // namespace noxa::test
