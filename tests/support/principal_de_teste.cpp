// The main of the in-process tests: GoogleTest inside a Qt application, so that widgets, timers
// and event processing behave as in the program. CTest runs them on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>

#ifdef _WIN32
#include <windows.h>

#include <QDir>
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();  // test discovery at build time needs no window system
    }
#ifdef _WIN32
    // On Windows the offscreen platform knows only the fonts of the folder it is pointed at (or
    // of a fonts folder beside Qt's libraries, which Qt does not ship): without one it has none,
    // and draws every letter as a hollow box an em wide, which no window shows. The folder
    // Windows keeps its fonts in gives the tests the fonts the program's windows are drawn in.
    if (!qEnvironmentVariableIsSet("QT_QPA_FONTDIR")) {
        wchar_t windows[MAX_PATH];
        const UINT tamanho = GetWindowsDirectoryW(windows, MAX_PATH);
        if (tamanho > 0 && tamanho < MAX_PATH) {
            const QString fontes = QDir(QString::fromWCharArray(windows, int(tamanho)))
                                       .filePath(QStringLiteral("Fonts"));
            qputenv("QT_QPA_FONTDIR", QDir::toNativeSeparators(fontes).toLocal8Bit());
        }
    }
#endif
    QApplication aplicacao(argc, argv);
    return RUN_ALL_TESTS();
}
