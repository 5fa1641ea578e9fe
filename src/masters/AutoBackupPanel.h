#pragma once

#include <QGroupBox>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kepo {

// "自動バックアップ" in the office settings: whether the program takes its
// backups by itself, and the folder they go to (empty: the `backup` folder
// beside the database). The choice is this computer's user's.
class AutoBackupPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit AutoBackupPanel(QWidget *parent = nullptr);

    // Shows the saved choice.
    void load();
    // Keeps the choice shown; a folder that cannot be made is refused with
    // a message and the focus on it (false).
    bool save();

    QCheckBox *C_Auto;
    QLineEdit *E_Folder;
    QPushButton *B_Choose;
};

} // namespace kepo
