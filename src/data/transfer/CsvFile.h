#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct UConverter;

// CSV files as spreadsheet programs write and read them: fields separated by
// commas, a field holding a comma, a quote or a line break between double
// quotes (a quote in it doubled), rows ending in CR LF. Text is UTF-8 with a
// byte-order mark, or Shift_JIS (Microsoft's code page 932) for spreadsheet
// programs that read nothing else. Parsing is libcsv's, in strict mode, so a
// stray quote or a file cut inside a quoted field is an error, never a
// silently shifted row.
namespace kepo {

enum class CsvEncoding { Utf8Bom, ShiftJis };

// "UTF-8（BOM付き）" or "Shift_JIS".
QString csvEncodingName(CsvEncoding encoding);

// The rows of a CSV file held compactly, as the file's own text with where
// each field ends: a file of a hundred thousand rows costs little more than
// its size, where a list of texts per row costs a small allocation per
// field. A field is read out when it is used.
class CsvRecords {
public:
    qsizetype size() const { return m_rowStart.size() - m_first; }
    bool isEmpty() const { return size() == 0; }
    qsizetype fieldCount(qsizetype row) const;
    // An empty field without quotes is a null QString; "" an empty one.
    QString field(qsizetype row, qsizetype column) const;
    QStringList row(qsizetype row) const;
    // The first row leaves (the header, once read).
    void dropFirstRow() { ++m_first; }

    // Building, as the parser reads.
    void startRow();
    bool addField(const char *utf8, qsizetype length, bool null);

private:
    QByteArray m_text;          // every field's UTF-8, one after the other
    QList<quint32> m_fieldEnd;  // where each field ends in m_text; the top bit: null
    QList<quint32> m_rowStart;  // each row's first field in m_fieldEnd
    qsizetype m_first = 0;
};

// The rows of a CSV file, the header first. An empty field without quotes is
// a null QString; an empty field between quotes ("") is an empty, non-null one.
struct CsvRows {
    QList<QStringList> rows;
    QString error; // empty when the whole file was read
    bool ok() const { return error.isEmpty(); }
};

// Reads a whole file's bytes. A UTF-8 byte-order mark means UTF-8 whatever
// `encoding` says; bytes that are no text in the encoding, a quote out of
// place and a quoted field the file ends in are errors naming the row.
CsvRows parseCsv(const QByteArray &bytes, CsvEncoding encoding);

// The same into compact rows; false with `error` naming the row.
bool parseCsvRecords(const QByteArray &bytes, CsvEncoding encoding, CsvRecords *records,
                     QString *error);

// Builds a CSV file row by row in the chosen encoding. A character the
// encoding cannot hold stops the row with a message naming the row (the
// header is row 1, as a spreadsheet numbers it) and the column.
class CsvWriter {
public:
    explicit CsvWriter(CsvEncoding encoding);
    ~CsvWriter();
    CsvWriter(const CsvWriter &) = delete;
    CsvWriter &operator=(const CsvWriter &) = delete;

    // The header row; its captions name the columns in error messages.
    bool addHeader(const QStringList &captions, QString *error);
    // One row; a null QString is written as an empty field, an empty one as "".
    bool addRow(const QStringList &fields, QString *error);

    int rowsWritten() const { return m_rows; }
    const QByteArray &bytes() const { return m_bytes; }

private:
    bool append(const QStringList &fields, QString *error);
    bool appendEncoded(const QString &text);

    CsvEncoding m_encoding;
    UConverter *m_converter = nullptr;
    QStringList m_captions;
    QByteArray m_bytes;
    QString m_line;
    int m_rows = 0; // rows written, the header included
};

} // namespace kepo
