#include "ThisCopy.h"

#include "data/base/ProgramValues.h"
#include "data/file/DatabaseFile.h"
#include "ui/FileChoice.h"

#include <QDir>
#include <QSet>

namespace kepo {

namespace {

// Removes the pictures of a folder, and the folder once nothing else is in it.
void removePictureFolder(const QString &folder) {
    DeleteAllJpgFiles(folder);
    QDir().rmdir(folder);
}

} // namespace

QStringList ThisCopy::start() {
    const QString shared = JpgFolder;
    m_mark.place(DbFileName);
    const QList<CopyInUse> others = otherCopies(DbFileName, m_mark.id());
    QSet<QString> running;
    for (const CopyInUse &c : others)
        running.insert(c.id);
    QDir jpg(shared);
    for (const QString &folder : jpg.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (!running.contains(folder))
            removePictureFolder(jpg.filePath(folder));
    m_pictures = jpg.filePath(m_mark.id().isEmpty() ? thisCopyId() : m_mark.id());
    if (QDir().mkpath(m_pictures))
        JpgFolder = m_pictures;
    if (!others.isEmpty())
        return {};
    // Loose pictures are of an earlier version, which had one folder for all.
    DeleteAllJpgFiles(shared);
    // And the half-written backups in the folder the last backup went to.
    return removeLeftovers(DbFileName, {lastBackupFolder()});
}

ThisCopy::~ThisCopy() {
    if (!m_pictures.isEmpty())
        removePictureFolder(m_pictures);
}

} // namespace kepo
