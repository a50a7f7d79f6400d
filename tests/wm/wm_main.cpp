#include "platform/guard.h"

#include <gtest/gtest.h>

// The program's own application object, on the X server scripts/with-x started.
int main(int argc, char **argv)
{
    KjzApplication app(argc, argv);
    app.setApplicationName("KJZ Desktop");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
