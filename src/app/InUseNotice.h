#pragma once

#include <QLabel>

class QFileSystemWatcher;

namespace kepo {

// The main menu's line saying that the database file is open in another
// copy of the program too, and where ("他の端末でも使用中：…"); empty while
// no other copy has it open. It reads the copies' marks again when a mark
// comes or goes in the data folder and when the main menu becomes active.
class InUseNotice : public QLabel {
    Q_OBJECT
public:
    explicit InUseNotice(QWidget *parent);

    // Starts telling about the other copies of `databaseFile` (this copy is `ownId`).
    void watch(const QString &databaseFile, const QString &ownId);
    void refresh();
    // On a server the file's other copies do not matter: the line stays hidden.
    void setApplies(bool applies);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_databaseFile;
    QString m_ownId;
    bool m_applies = true;
    QFileSystemWatcher *m_watcher;
};

} // namespace kepo
