/*
 * Builds the group box for automatic backups and moves its choice between the widgets and the
 * stored AutoBackupSettings. load fills the check box and the folder, and enables the folder
 * widgets only when backups are on. The toggled connections keep those widgets in step afterwards.
 * save reads the widgets back, creates a named folder first, and stores the settings only when
 * that works.
 */
#include "AutoBackupPanel.h"

#include "data/upkeep/AutoBackup.h"
#include "ui/FileChoice.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace kepo {

AutoBackupPanel::AutoBackupPanel(QWidget *parent)
    : QGroupBox(QStringLiteral("自動バックアップ"), parent) {
    setObjectName(QStringLiteral("AutoBackupPanel"));
    C_Auto = new QCheckBox(QStringLiteral("毎日と、変更して終了するときに自動でとる(&B)"), this);
    C_Auto->setObjectName(QStringLiteral("C_AutoBackup"));
    C_Auto->setAccessibleName(QStringLiteral("毎日と、変更して終了するときに自動でとる"));
    E_Folder = new QLineEdit(this);
    E_Folder->setObjectName(QStringLiteral("E_BackupFolder"));
    E_Folder->setAccessibleName(QStringLiteral("バックアップのフォルダー"));
    E_Folder->setPlaceholderText(QStringLiteral("データベースと同じ場所の backup フォルダー"));
    E_Folder->setToolTip(
        QStringLiteral("別のディスクや共有フォルダーを選ぶと、パソコンが壊れたときも"
                       "バックアップが残ります。空欄のときはデータベースと同じ場所の"
                       " backup フォルダーです。"));
    B_Choose = new QPushButton(QStringLiteral("参照(&R)..."), this);
    B_Choose->setObjectName(QStringLiteral("B_BackupFolder"));
    B_Choose->setAccessibleName(QStringLiteral("参照"));
    B_Choose->setAutoDefault(false);
    auto *grid = new QGridLayout(this);
    grid->addWidget(C_Auto, 0, 0, 1, 2);
    grid->addWidget(E_Folder, 1, 0);
    grid->addWidget(B_Choose, 1, 1);
    // toggled is emitted only on a change, so load sets the enabled state itself; setChecked with
    // an unchanged state emits nothing.
    connect(C_Auto, &QCheckBox::toggled, E_Folder, &QWidget::setEnabled);
    connect(C_Auto, &QCheckBox::toggled, B_Choose, &QWidget::setEnabled);
    connect(B_Choose, &QPushButton::clicked, this, [this] {
        const QString folder =
            chooseFolder(window(), QStringLiteral("自動バックアップを保存するフォルダー"));
        // A cancelled choice returns an empty string and leaves the text as it was.
        if (!folder.isEmpty())
            E_Folder->setText(QDir::toNativeSeparators(folder));
    });
}

void AutoBackupPanel::load() {
    const AutoBackupSettings s = loadAutoBackupSettings();
    C_Auto->setChecked(s.enabled);
    E_Folder->setText(QDir::toNativeSeparators(s.folder));
    E_Folder->setEnabled(s.enabled);
    B_Choose->setEnabled(s.enabled);
}

bool AutoBackupPanel::save() {
    AutoBackupSettings s;
    s.enabled = C_Auto->isChecked();
    // Stored trimmed and with forward slashes; it is shown with native separators.
    s.folder = QDir::fromNativeSeparators(E_Folder->text().trimmed());
    // A folder is made only when backups are on and one is named; an empty field stands for the
    // backup folder beside the database. mkpath also returns true for a folder that already
    // exists.
    if (s.enabled && !s.folder.isEmpty() && !QDir().mkpath(s.folder)) {
        MessageBox::warning(window(), QStringLiteral("バックアップのフォルダーを作れません。\n%1\n"
                                                     "書き込めるフォルダーを選んでください。")
                                          .arg(QDir::toNativeSeparators(s.folder)));
        E_Folder->setFocus(Qt::OtherFocusReason);
        // Nothing is stored when the folder cannot be made, so the saved choice stays as it was.
        return false;
    }
    saveAutoBackupSettings(s);
    return true;
}

} // namespace kepo
