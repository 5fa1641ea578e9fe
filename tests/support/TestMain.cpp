// The main of a folder's test program: runs the test named by the first
// argument with the rest of the command line (see TestPrograms.h).

#include "TestPrograms.h"

#include <cstdio>
#include <vector>

int main(int argc, char **argv) {
    const QString name = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const kepotest::TestMain test = kepotest::registeredTest(name);
    if (!test) {
        std::fprintf(stderr, "usage: %s TEST [Qt Test options]\nTEST is one of:\n", argv[0]);
        for (const QString &n : kepotest::registeredNames())
            std::fprintf(stderr, "  %s\n", qPrintable(n));
        return 2;
    }
    kepotest::setCurrentTest(name);
    // The test sees the command line without its own name.
    std::vector<char *> arguments{argv[0]};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    arguments.push_back(nullptr);
    return test(argc - 1, arguments.data());
}
