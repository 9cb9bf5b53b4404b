// The main of the in-process tests: GoogleTest inside a Qt application, so that widgets, timers
// and event processing behave as in the program. CTest runs them on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();  // test discovery at build time needs no window system
    }
    QApplication aplicacao(argc, argv);
    return RUN_ALL_TESTS();
}
