// The entry of window test programs: the application exists before any test runs.
#include <gtest/gtest.h>

#include "platform/Forms.h"
#include "platform/testing/TestDriver.h"

int main(int argc, char** argv)
{
    // Window tests need no display where the window system allows it.
    TestDriver::PrepareHeadless();
    testing::InitGoogleTest(&argc, argv);
    Application->Initialize(argc, argv);
    return RUN_ALL_TESTS();
}
