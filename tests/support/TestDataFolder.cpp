/*
 * Points XDG_DATA_HOME at the temporary folder while the object lives, then restores or unsets it.
 * layOut() drops the error text.
 */
#include "TestDataFolder.h"

#include "data/file/DataLocation.h"

TestDataFolder::TestDataFolder() : m_oldXdg(qgetenv("XDG_DATA_HOME")) {
    qputenv("XDG_DATA_HOME", m_dir.path().toUtf8());
}

TestDataFolder::~TestDataFolder() {
    if (m_oldXdg.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", m_oldXdg);
}

bool TestDataFolder::layOut() {
    QString error;
    return kepo::layOutDataFolder(&error);
}
