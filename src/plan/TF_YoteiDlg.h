#pragma once

#include "plan/day/Visit.h"

#include <QDate>
#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kepo {

// "予定の登録": one visit's car, service content, start, duration and notes.
// It knows nothing of panels: the day board fills it, shows it and reads it
// back. Its result is Accepted (登録), Rejected (キャンセル) or DeleteResult.
class TF_YoteiDlg : public QDialog {
    Q_OBJECT
public:
    enum { DeleteResult = 2 };

    explicit TF_YoteiDlg(QWidget *parent = nullptr);

    // Refills the car and service lists from their masters and sets every
    // control to its default: unassigned car, first service, 8:00, the
    // office's default duration, empty notes. False when a master could not
    // be read (already reported).
    bool intiForm();

    // Fills the dialog from a visit on the board (after intiForm) and shows
    // B_Delete. A stored value that none of the lists holds is shown as it
    // is, as an extra entry, so that confirming keeps it.
    void showVisit(const Visit &visit);
    // Writes the chosen values back into a visit's values.
    void readInto(Visit &visit) const;

    // The ids of CB_carid's and CB_nid's entries, as decimal text, by position.
    QStringList stlcar;
    QStringList stlnai;

    QLabel *L_cid;
    QLabel *L_cname;
    QLabel *L_cname2; // the full name beside the short name: namesakes differ
    QComboBox *CB_carid;
    QComboBox *CB_nid;
    QComboBox *CB_ss1;
    QComboBox *CB_ss2;
    QComboBox *CB_sss;
    QLineEdit *E_setc1;
    QLineEdit *E_setc2;
    QPushButton *B_Ok;
    QPushButton *B_Delete;
    QPushButton *B_Cancel;

    // The day the visit is on: 登録 on a day the office is closed asks first.
    void setDay(const QDate &day) { m_day = day; }

    void B_DeleteClick();
    // "この予定を削除してよろしいですか？", the harmless answer first; true on
    // OK. A visit with a result names it: deleting the visit deletes it too.
    static bool confirmDelete(QWidget *parent, const Visit &visit);

private:
    void B_OkClick();
    QDate m_day;
    Visit m_shown; // the visit showVisit() showed
    bool fillChoices(class Dataset *master, const QString &idField, const QString &nameField,
                     QComboBox *box, QStringList *ids);
};

} // namespace kepo
