// Runs the tests inside the program's application object, headless.
#include "platform/application.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv)
{
    // ctest and test discovery may run us without the test environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    platform::TApplication app(argc, argv);
    platform::Application->Initialize();
    platform::Application->setTitle(QStringLiteral("Sumbly"));
    return RUN_ALL_TESTS();
}
