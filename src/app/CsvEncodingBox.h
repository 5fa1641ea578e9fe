#pragma once

#include "data/transfer/CsvFile.h"

#include <QFrame>

class QRadioButton;

namespace kepo {

// The choice of a CSV file's character encoding: UTF-8 with a byte-order
// mark (the default), or Shift_JIS for spreadsheet programs that read
// nothing else. A band with its heading, as the main menu's bands.
class CsvEncodingBox : public QFrame {
    Q_OBJECT
public:
    explicit CsvEncodingBox(QWidget *parent = nullptr);
    CsvEncoding encoding() const;

    QRadioButton *R_Utf8;
    QRadioButton *R_ShiftJis;
};

} // namespace kepo
