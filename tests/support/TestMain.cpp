// The entry of window test programs: the application exists before any test runs.
#include <gtest/gtest.h>

#include "platform/Forms.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    Application->Initialize(argc, argv);
    return RUN_ALL_TESTS();
}
