/*
 * Lists the automatic backups found in the configured backup folder in a modal dialog and returns
 * the path the user picks. With no backups it goes straight to the file window. "ほかのファイルを選ぶ" also
 * leads to the file window, and cancelling returns an empty string. Each row carries its file path
 * as user data, so the result never depends on parsing the displayed text.
 */
#include "RestoreChoice.h"

#include "data/upkeep/AutoBackup.h"
#include "ui/FileChoice.h"
#include "ui/Fonts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kepo {

QString chooseBackupToRestore(QWidget *parent, const QString &databasePath) {
    const QString folder = autoBackupFolder(databasePath, loadAutoBackupSettings());
    const QList<BackupCopy> copies = backupCopies(folder, databasePath);
    // With no copies the dialog is skipped entirely, and the result is whatever the file window
    // returns, possibly empty.
    if (copies.isEmpty())
        return chooseDatabaseFile(parent, QString());

    QDialog box(parent);
    box.setObjectName(QStringLiteral("RestoreChoice"));
    box.setWindowTitle(QStringLiteral("復元するバックアップ"));
    box.setFont(gothicFont(13));
    auto *list = new QTreeWidget(&box);
    list->setObjectName(QStringLiteral("backupCopies"));
    list->setAccessibleName(QStringLiteral("自動バックアップ"));
    list->setHeaderLabels({QStringLiteral("とった日時"), QStringLiteral("大きさ")});
    list->setRootIsDecorated(false);
    list->setAllColumnsShowFocus(true);
    // An explicit Japanese locale keeps the day names and size units from following the system
    // locale.
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    for (const BackupCopy &c : copies) {
        auto *item = new QTreeWidgetItem(
            list, {japanese.toString(c.taken, QStringLiteral("yyyy/MM/dd（ddd） HH:mm")),
                   japanese.formattedDataSize(c.size, 1, QLocale::DataSizeTraditionalFormat)});
        // The path is stored in column 0's user data, and that is what the dialog returns.
        item->setData(0, Qt::UserRole, c.path);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The first row is preselected, so pressing Enter restores the first copy in backupCopies'
    // order; the list is known to be non-empty here.
    list->setCurrentItem(list->topLevelItem(0));
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);

    auto *buttons = new QDialogButtonBox(&box);
    QPushButton *restore = buttons->addButton(QStringLiteral("このバックアップから復元(&R)"),
                                              QDialogButtonBox::AcceptRole);
    QPushButton *other = buttons->addButton(QStringLiteral("ほかのファイルを選ぶ(&F)..."),
                                            QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    restore->setObjectName(QStringLiteral("B_RestoreCopy"));
    other->setObjectName(QStringLiteral("B_OtherFile"));
    // Both the restore button and the other-file button end with Accepted, so this flag tells them
    // apart after exec returns.
    bool otherFile = false;
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    QObject::connect(other, &QPushButton::clicked, &box, [&] {
        otherFile = true;
        box.accept();
    });
    // A double-click has already made the clicked row current, so accepting restores that row.
    QObject::connect(list, &QTreeWidget::itemDoubleClicked, &box, &QDialog::accept);

    auto *column = new QVBoxLayout(&box);
    column->addWidget(new QLabel(
        QStringLiteral("自動でとったバックアップ（%1）").arg(QDir::toNativeSeparators(folder)),
        &box));
    column->addWidget(list, 1);
    column->addWidget(buttons);
    box.resize(520, 360);
    // Cancel, Escape or closing the window rejects the dialog, which gives an empty result.
    if (box.exec() != QDialog::Accepted)
        return {};
    if (otherFile)
        return chooseDatabaseFile(parent, QString());
    const QTreeWidgetItem *chosen = list->currentItem();
    // Gives an empty string if no row is current.
    return chosen ? chosen->data(0, Qt::UserRole).toString() : QString();
}

} // namespace kepo
