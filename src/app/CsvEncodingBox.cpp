/*
 * A framed band holding two radio buttons for the CSV encoding. Both buttons have the same parent,
 * which makes them exclusive with each other, and encoding() reads which one is checked.
 */
#include "CsvEncodingBox.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kepo {

CsvEncodingBox::CsvEncodingBox(QWidget *parent) : QFrame(parent) {
    setObjectName(QStringLiteral("band"));
    setFrameShape(QFrame::StyledPanel);
    setAccessibleName(QStringLiteral("文字コード"));
    // The "&U" sets an Alt+U shortcut; the accessible name leaves out that marker.
    R_Utf8 = new QRadioButton(QStringLiteral("UTF-8（BOM付き）(&U)"), this);
    R_Utf8->setObjectName(QStringLiteral("R_Utf8"));
    R_Utf8->setAccessibleName(QStringLiteral("UTF-8（BOM付き）"));
    R_ShiftJis = new QRadioButton(QStringLiteral("Shift_JIS（古い表計算ソフト向け）(&J)"), this);
    R_ShiftJis->setObjectName(QStringLiteral("R_ShiftJis"));
    R_ShiftJis->setAccessibleName(QStringLiteral("Shift_JIS（古い表計算ソフト向け）"));
    // UTF-8 starts checked, so encoding() gives Utf8Bom until the user picks Shift_JIS.
    R_Utf8->setChecked(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("文字コード"), this));
    layout->addWidget(R_Utf8);
    layout->addWidget(R_ShiftJis);
}

CsvEncoding CsvEncodingBox::encoding() const {
    // Only the Shift_JIS button is tested, so any other state, even neither button checked, gives
    // UTF-8.
    return R_ShiftJis->isChecked() ? CsvEncoding::ShiftJis : CsvEncoding::Utf8Bom;
}

} // namespace kepo
