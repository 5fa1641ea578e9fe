/*
 * Shows or hides a label that lists the other copies using the database file. The list is read
 * again through otherCopies when the file's folder changes, when the top-level window is
 * activated, and on watch or setApplies(true). Nothing is read until watch supplies a file, and
 * setApplies(false) keeps the label hidden until it is set true again.
 */
#include "InUseNotice.h"

#include "data/file/InUseMarks.h"

#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>

namespace kepo {

InUseNotice::InUseNotice(QWidget *parent)
    : QLabel(parent), m_watcher(new QFileSystemWatcher(this)) {
    setObjectName(QStringLiteral("L_InUse"));
    setWordWrap(true);
    hide();
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &InUseNotice::refresh);
}

void InUseNotice::watch(const QString &databaseFile, const QString &ownId) {
    m_databaseFile = databaseFile;
    m_ownId = ownId;
    // Watching the folder rather than the file catches marks that appear or vanish beside the
    // database file.
    m_watcher->addPath(QFileInfo(databaseFile).absolutePath());
    // The filter goes on the top-level window so that its activation triggers a refresh; window()
    // gives that window only once the label sits inside it.
    window()->installEventFilter(this);
    refresh();
}

void InUseNotice::setApplies(bool applies) {
    m_applies = applies;
    if (applies)
        refresh();
    else
        hide();
}

void InUseNotice::refresh() {
    // Before watch, or after setApplies(false), refresh does nothing and the label keeps its last
    // text.
    if (m_databaseFile.isEmpty() || !m_applies)
        return;
    const QList<CopyInUse> copies = otherCopies(m_databaseFile, m_ownId);
    const QString text =
        copies.isEmpty() ? QString()
                         : QStringLiteral("このデータベースファイルは他の端末でも使用中です：\n%1\n"
                                          "同じ日の予定を同時に変更したときは、後から登録した側に"
                                          "知らせが出ます。")
                               .arg(describeCopies(copies));
    setText(text);
    setAccessibleName(text);
    // Empty text hides the label, so it takes no room while no other copy has the file open.
    setVisible(!text.isEmpty());
}

bool InUseNotice::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::WindowActivate)
        refresh();
    // The event is passed on, not consumed, so the window still handles its own activation.
    return QLabel::eventFilter(watched, event);
}

} // namespace kepo
