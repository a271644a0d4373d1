// The entry of window test programs: the application exists before any test runs.
#include <gtest/gtest.h>

#include <stdlib.h>

#include "platform/Forms.h"

int main(int argc, char** argv)
{
    // Window tests need no display; one that is asked for explicitly is still used.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    Application->Initialize(argc, argv);
    return RUN_ALL_TESTS();
}
