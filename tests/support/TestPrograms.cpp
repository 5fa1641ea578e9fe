/*
 * Keeps a process-wide map from test name to main function, filled by registerTest from static
 * initialisers, together with the name of the test this process runs. Both live in function-local
 * statics, so they exist on first use whatever order other files' statics are built in.
 */
#include "TestPrograms.h"

#include <QFileInfo>
#include <map>
#include <string>

namespace kepotest {
namespace {

std::map<QString, TestMain> &registry() {
    static std::map<QString, TestMain> tests;
    return tests;
}

QString &current() {
    static QString name;
    return name;
}

} // namespace

bool registerTest(const char *sourceFile, TestMain main) {
    // For example "tests/plan/tst_dayboard.cpp" registers as "tst_dayboard".
    const QString name = QFileInfo(QString::fromLocal8Bit(sourceFile)).completeBaseName();
    if (!registry().emplace(name, main).second)
        qFatal("Two test files are both called %s", qPrintable(name));
    return true;
}

TestMain registeredTest(const QString &name) {
    const auto found = registry().find(name);
    return found == registry().end() ? nullptr : found->second;
}

QStringList registeredNames() {
    QStringList names;
    for (const auto &[name, main] : registry())
        names << name;
    return names;
}

QString currentTest() {
    return current();
}
void setCurrentTest(const QString &name) {
    current() = name;
}

QStringList childArguments(const QStringList &arguments) {
    return QStringList{currentTest()} + arguments;
}

} // namespace kepotest
