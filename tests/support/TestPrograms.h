#pragma once
// The tests of one folder are built into one program; each test file
// registers its own main under its file name (tst_x), and the program runs
// the test named first on its command line:
//
//     kepo_tests_plan tst_dayboard [Qt Test options]
//
// A test file ends with KEPO_TEST_MAIN(TestClass) (or the GUILESS/APPLESS
// forms), as a stand-alone test would end with QTEST_MAIN; a file with a
// main of its own names it with KEPO_TEST_FUNCTION(function).

#include <QStringList>
#include <QtTest>

namespace kepotest {

using TestMain = int (*)(int argc, char **argv);

// Registers `main` under the base name of `sourceFile`; returns true.
bool registerTest(const char *sourceFile, TestMain main);

// The registered test called `name`, or null.
TestMain registeredTest(const QString &name);
QStringList registeredNames();

// The test this process runs, as chosen on its command line.
QString currentTest();
void setCurrentTest(const QString &name);

// The arguments that start this same test again in a child process, with
// `arguments` after the test's name.
QStringList childArguments(const QStringList &arguments);

} // namespace kepotest

#define KEPO_TEST_FUNCTION(function)                                                               \
    static const bool kepoTestRegistered = kepotest::registerTest(__FILE__, function);

#define KEPO_TEST_WRAPPER(TestObject, ...)                                                         \
    static int kepoTestMain(int argc, char *argv[]) {                                              \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                         \
        __VA_ARGS__                                                                                \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }                                                                                              \
    KEPO_TEST_FUNCTION(kepoTestMain)

#define KEPO_TEST_MAIN(TestObject) KEPO_TEST_WRAPPER(TestObject, QTEST_MAIN_SETUP())
#define KEPO_TEST_GUILESS_MAIN(TestObject)                                                         \
    KEPO_TEST_WRAPPER(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
#define KEPO_TEST_APPLESS_MAIN(TestObject) KEPO_TEST_WRAPPER(TestObject)
