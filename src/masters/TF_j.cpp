/*
 * Builds the office dialog: line edits made by fieldEdit on columns of DM->FD_jigyo, a duration
 * combo bound to its jtime, and the closed-days and auto-backup panels below them. execute loads
 * both panels before showing the row, and the close callback posts or cancels an edit still open
 * depending on the window's result. OK checks the name, posts the row, then saves the backup and
 * closed-day panels, accepting only when every step succeeds. An event filter on the name edit
 * swallows a few punctuation keys.
 */
#include "TF_j.h"

#include "AutoBackupPanel.h"
#include "ClosedDaysPanel.h"

#include "data/records/TDM.h"
#include "ui/DataBinding.h"
#include "ui/MessageBox.h"
#include "ui/TextInput.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kepo {

namespace {

// Each office edit is made on one column of FD_jigyo with its input method mode, and capped at
// maxLength characters.
QLineEdit *officeEdit(const QString &field, int maxLength, ImeMode mode) {
    QLineEdit *e = fieldEdit(DM->FD_jigyo, field, mode);
    limitInput(e, maxLength); // below the column's width
    return e;
}

// Keys the office name does not take when typed: , ' " % ? backslash.
bool isDroppedNameKey(const QString &text) {
    static const QString dropped = QStringLiteral(",'\"%?\\");
    // A key press whose text is empty, as for arrows or modifiers, or longer than one character is
    // never dropped.
    return text.size() == 1 && dropped.contains(text.at(0));
}

} // namespace

TF_j::TF_j(QWidget *parent) : MasterDialog(QStringLiteral("事業所情報"), QSize(584, 560), parent) {
    setObjectName(QStringLiteral("F_j"));

    DBE_jname = officeEdit(QStringLiteral("jname"), 40, ImeMode::Hiragana);
    // The dialog itself watches the name edit's key presses; eventFilter drops the listed
    // punctuation there.
    DBE_jname->installEventFilter(this);
    DBE_jadd = officeEdit(QStringLiteral("jadd"), 80, ImeMode::Hiragana);
    DBE_jtel = officeEdit(QStringLiteral("jtel"), 20, ImeMode::Off);
    DBE_jfax = officeEdit(QStringLiteral("jfax"), 20, ImeMode::Off);

    CB_jtime = new QComboBox;
    CB_jtime->setObjectName(QStringLiteral("CB_jtime"));
    CB_jtime->setAccessibleName(QStringLiteral("標準サービス時間（分）"));
    // Each item shows its minutes as text and carries the same number as its data.
    for (int minutes : {30, 45, 60, 75, 90})
        CB_jtime->addItem(QString::number(minutes), minutes);
    CB_jtime->setFixedWidth(80);
    CB_jtime->setToolTip(QStringLiteral("新しい予定と週間予定が、はじめに持つサービス提供時間"
                                        "（分）"));
    bindCombo(CB_jtime, DM->FD_jigyo, QStringLiteral("jtime"));

    B_OK = dialogButton(QStringLiteral("登録(&O)"), "B_OK");
    B_Cancel = dialogButton(QStringLiteral("キャンセル(&C)"), "B_Cancel");

    QFormLayout *fields = fieldForm();
    fields->setVerticalSpacing(6);
    fields->addRow(fieldLabel(QStringLiteral("事業所名："), DBE_jname, true), DBE_jname);
    fields->addRow(fieldLabel(QStringLiteral("事業所住所："), DBE_jadd), DBE_jadd);
    fields->addRow(fieldLabel(QStringLiteral("事業所電話："), DBE_jtel), DBE_jtel);
    fields->addRow(fieldLabel(QStringLiteral("事業所FAX："), DBE_jfax), DBE_jfax);
    fields->addRow(fieldLabel(QStringLiteral("標準サービス時間（分）："), CB_jtime), CB_jtime);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(B_OK);
    buttons->addWidget(B_Cancel);

    closedDays = new ClosedDaysPanel(this);
    autoBackup = new AutoBackupPanel(this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    // Stretch factor 1 gives the closed-days panel the window's spare height.
    layout->addWidget(closedDays, 1);
    layout->addWidget(autoBackup);
    layout->addLayout(buttons);

    connect(B_OK, &QPushButton::clicked, this, &TF_j::B_OKClick);
    connect(B_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int TF_j::execute() {
    // When the closed days cannot be loaded the window is never shown and Rejected is returned.
    if (!closedDays->load())
        return Rejected;
    autoBackup->load();
    // The lambda acts only while the row is still being edited, so after B_OKClick has already
    // posted, an accepted close does nothing more.
    return showOn(DM->FD_jigyo, true, [](int result) {
        Dataset *ds = DM->FD_jigyo;
        if (!ds->isEditing())
            return;
        if (result == Accepted)
            ds->post();
        else
            ds->cancel();
    });
}

void TF_j::B_OKClick() {
    if (DBE_jname->text().isEmpty()) {
        MessageBox::warning(this, QStringLiteral("事業所名は入力必須です"));
        return;
    }
    // Saved here rather than after closing, so that a refused save keeps
    // the window open with what was typed.
    if (DM->FD_jigyo->isEditing() && !DM->FD_jigyo->post())
        return;
    // The backup settings are saved before the closed days; if either fails the window stays open,
    // with the office row already posted.
    if (!autoBackup->save() || !closedDays->save())
        return;
    accept();
}

bool TF_j::eventFilter(QObject *watched, QEvent *event) {
    // Returning true consumes the key press, so the character never reaches the edit; every other
    // event goes on to the base filter.
    if (watched == DBE_jname && event->type() == QEvent::KeyPress &&
        isDroppedNameKey(static_cast<QKeyEvent *>(event)->text()))
        return true;
    return MasterDialog::eventFilter(watched, event);
}

} // namespace kepo
