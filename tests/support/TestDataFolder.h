#pragma once

#include <QString>
#include <QTemporaryDir>

// A data folder of its own for one test: XDG_DATA_HOME points into a fresh
// temporary folder, and the program-wide paths are laid out there.
class TestDataFolder {
public:
    TestDataFolder();
    ~TestDataFolder();

    // The folder that stands in for the machine's common application data.
    QString root() const { return m_dir.path(); }
    bool isValid() const { return m_dir.isValid(); }

    // Lays out kepo/vezadud and writes the template database (as start-up does).
    bool layOut();

private:
    QTemporaryDir m_dir;
    QByteArray m_oldXdg;
};
