/*
 * Converts between CSV bytes and rows of text, in UTF-8 with a byte-order mark or in Shift_JIS,
 * through ICU converters that stop at the first character they cannot convert. Reading first
 * converts the whole file to UTF-16 and back to UTF-8, so a bad byte is found with its line. It
 * then feeds the UTF-8 to libcsv, whose callbacks fill a CsvRecords through a ParseState.
 * CsvRecords keeps all field text in one byte array, with an end offset per field and a
 * first-field index per row. CsvWriter quotes and joins each row, encodes it onto its buffer and,
 * on failure, probes the row's characters one by one to name the one at fault.
 */
#include "CsvFile.h"

#include <csv.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <memory>

namespace kepo {

namespace {

const char *converterName(CsvEncoding encoding) {
    // ICU's table for Microsoft's code page 932, the Shift_JIS that Japanese
    // spreadsheet programs read and write.
    return encoding == CsvEncoding::ShiftJis ? "windows-31j" : "UTF-8";
}

struct ConverterCloser {
    void operator()(UConverter *c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// A converter that stops at the first character or byte it cannot convert,
// rather than writing a substitute.
ConverterPtr openStrict(CsvEncoding encoding) {
    // One status runs through all three calls, and ICU calls do nothing once it holds a failure.
    // So a failure anywhere returns null, and the unique_ptr closes the converter.
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr c(ucnv_open(converterName(encoding), &status));
    if (U_FAILURE(status))
        return nullptr;
    ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setToUCallBack(c.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    return U_SUCCESS(status) ? std::move(c) : nullptr;
}

// The rows so far, for libcsv's callbacks.
struct ParseState {
    CsvRecords *records = nullptr;
    // Set by a row's first field; a row is started only then, or at its end if it had no field.
    bool rowOpen = false;
    bool full = false; // more text than the compact rows can hold
};

// With CSV_EMPTY_IS_NULL, libcsv passes an unquoted empty field as a null pointer, which becomes
// the field's null bit.
void onField(void *text, size_t length, void *data) {
    auto *state = static_cast<ParseState *>(data);
    if (!state->rowOpen) {
        state->records->startRow();
        state->rowOpen = true;
    }
    // A field that does not fit only sets full; parsing goes on, and the error is given
    // afterwards.
    if (!state->records->addField(static_cast<const char *>(text), qsizetype(length), !text))
        state->full = true;
}

void onRowEnd(int, void *data) {
    auto *state = static_cast<ParseState *>(data);
    if (!state->rowOpen)
        state->records->startRow(); // a row of no fields
    state->rowOpen = false;
}

// Spaces around an unquoted field belong to it.
int noSpaces(unsigned char) {
    return 0;
}

// Row (1-based) of a byte offset: one more than the line feeds before it.
// In UTF-8 and Shift_JIS a line feed byte is always a line feed.
int lineAt(const QByteArray &bytes, qsizetype offset) {
    return int(bytes.left(offset).count('\n')) + 1;
}

// A null field is written bare as nothing. An empty non-null one is quoted so it reads back as ""
// and not as null. A comma, quote, line break, or leading or trailing whitespace also needs
// quotes.
bool needsQuotes(const QString &field) {
    if (field.isEmpty())
        return !field.isNull();
    for (QChar c : field)
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n') ||
            c == QLatin1Char('\r'))
            return true;
    return field.front().isSpace() || field.back().isSpace();
}

} // namespace

QString csvEncodingName(CsvEncoding encoding) {
    return encoding == CsvEncoding::ShiftJis ? QStringLiteral("Shift_JIS")
                                             : QStringLiteral("UTF-8（BOM付き）");
}

qsizetype CsvRecords::fieldCount(qsizetype row) const {
    // Rows before m_first stay stored but are hidden by the shifted index. With m_rowStart {0, 3}
    // and five fields, row 0 has 3 fields and row 1 runs to the end of m_fieldEnd with 2.
    const qsizetype r = row + m_first;
    const qsizetype end = r + 1 < m_rowStart.size() ? m_rowStart.at(r + 1) : m_fieldEnd.size();
    return end - m_rowStart.at(r);
}

QString CsvRecords::field(qsizetype row, qsizetype column) const {
    const qsizetype r = row + m_first;
    if (column < 0 || column >= fieldCount(row))
        return {};
    // Fields lie back to back, so a field starts where the one before it ends, even across rows.
    // For example, ends {3, 0x80000003, 7} make field 0 bytes 0 to 3, field 1 null, and field 2
    // bytes 3 to 7.
    const qsizetype f = m_rowStart.at(r) + column;
    constexpr quint32 nullBit = 0x80000000u;
    const quint32 end = m_fieldEnd.at(f) & ~nullBit;
    if (m_fieldEnd.at(f) & nullBit)
        return {};
    const quint32 start = f > 0 ? m_fieldEnd.at(f - 1) & ~nullBit : 0;
    const QString text = QString::fromUtf8(m_text.constData() + start, qsizetype(end - start));
    // Should fromUtf8 give a null QString for zero bytes, it is made empty, so only an unquoted
    // empty field comes back null.
    return text.isNull() ? QString(QLatin1String("")) : text;
}

QStringList CsvRecords::row(qsizetype row) const {
    QStringList fields;
    const qsizetype n = fieldCount(row);
    fields.reserve(n);
    for (qsizetype c = 0; c < n; ++c)
        fields << field(row, c);
    return fields;
}

void CsvRecords::startRow() {
    // A row starts at the index the next field will take, so a row followed by no field has zero
    // fields.
    m_rowStart << quint32(m_fieldEnd.size());
}

bool CsvRecords::addField(const char *utf8, qsizetype length, bool null) {
    // Offsets must fit in 31 bits, because the top bit is the null mark; past that, the field is
    // refused with false.
    if (m_text.size() + length >= 0x80000000LL || m_fieldEnd.size() >= 0x7fffffff)
        return false;
    if (length > 0)
        m_text.append(utf8, length);
    m_fieldEnd << (quint32(m_text.size()) | (null ? 0x80000000u : 0u));
    return true;
}

bool parseCsvRecords(const QByteArray &bytes, CsvEncoding encoding, CsvRecords *records,
                     QString *error) {
    QByteArray utf8;
    {
        QByteArray source = bytes;
        // A BOM means UTF-8 whatever was chosen, and it is cut off before conversion and line
        // counting.
        if (source.startsWith("\xEF\xBB\xBF")) {
            source.remove(0, 3);
            encoding = CsvEncoding::Utf8Bom;
        }
        // To UTF-16 and back to UTF-8 for the parser: a byte that is no text in
        // the encoding is found here, with its row.
        ConverterPtr converter = openStrict(encoding);
        if (!converter) {
            *error = QStringLiteral("文字コード %1 を扱えません。").arg(csvEncodingName(encoding));
            return false;
        }
        // As many UTF-16 units as source bytes is room enough, since a character in UTF-8 or
        // Shift_JIS takes at least as many bytes as the UTF-16 units it becomes.
        QString text(source.size(), Qt::Uninitialized);
        UChar *target = reinterpret_cast<UChar *>(text.data());
        UChar *const targetStart = target;
        const char *in = source.constData();
        const char *const inStart = in;
        UErrorCode status = U_ZERO_ERROR;
        // flush is true because this is the whole input, so a sequence cut off at the end fails
        // too. On failure, in is left where conversion stopped, and lineAt turns that into a line.
        ucnv_toUnicode(converter.get(), &target, targetStart + text.size(), &in,
                       inStart + source.size(), nullptr, true, &status);
        if (U_FAILURE(status)) {
            *error = QStringLiteral("%1行目に、%2として読めない文字があります。"
                                    "ファイルの文字コードを確かめて選び直してください。")
                         .arg(lineAt(source, in - inStart))
                         .arg(csvEncodingName(encoding));
            return false;
        }
        text.truncate(target - targetStart);
        utf8 = text.toUtf8();
    }

    csv_parser parser;
    // CSV_STRICT rejects misplaced quotes, CSV_STRICT_FINI makes a file that ends inside quotes
    // fail at csv_fini, and CSV_EMPTY_IS_NULL gives the null fields.
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_APPEND_NULL | CSV_EMPTY_IS_NULL) !=
        0) {
        *error = QStringLiteral("CSVファイルを読む準備ができませんでした。");
        return false;
    }
    csv_set_space_func(&parser, noSpaces);
    ParseState state;
    state.records = records;
    const size_t parsed =
        csv_parse(&parser, utf8.constData(), size_t(utf8.size()), onField, onRowEnd, &state);
    // csv_parse returns the bytes it took, fewer on an error; csv_fini then ends the last row,
    // which may lack a line break.
    bool ok = parsed == size_t(utf8.size());
    if (ok)
        ok = csv_fini(&parser, onField, onRowEnd, &state) == 0;
    if (!ok) {
        const int failed = csv_error(&parser);
        // An open row is already counted, so one is added only when none is open. After two rows
        // end, size is 2 and the row is 3; once the third row's first field is read, size is 3 and
        // the row is still 3. The header is row 1.
        const int row = int(records->size()) + (state.rowOpen ? 0 : 1);
        *error = failed == CSV_EPARSE
                     ? QStringLiteral("%1行目でCSVの形が崩れています（引用符 \" の閉じ忘れ、"
                                      "引用符の後の余分な文字、またはファイルの途中で切れています）。")
                           .arg(row)
                     : QStringLiteral("%1行目を読めませんでした（%2）。")
                           .arg(row)
                           .arg(QString::fromUtf8(csv_strerror(failed)));
    } else if (state.full) {
        ok = false;
        *error = QStringLiteral("ファイルが大きすぎて読めません。");
    }
    csv_free(&parser);
    return ok;
}

CsvRows parseCsv(const QByteArray &bytes, CsvEncoding encoding) {
    CsvRows result;
    CsvRecords records;
    if (!parseCsvRecords(bytes, encoding, &records, &result.error))
        return result;
    result.rows.reserve(records.size());
    for (qsizetype r = 0; r < records.size(); ++r)
        result.rows << records.row(r);
    return result;
}

CsvWriter::CsvWriter(CsvEncoding encoding) : m_encoding(encoding) {
    // UTF-8 needs no converter and starts with the BOM. A Shift_JIS converter that fails to open
    // leaves m_converter null, and appendEncoded then refuses every row.
    if (encoding == CsvEncoding::Utf8Bom)
        m_bytes.append("\xEF\xBB\xBF");
    else
        m_converter = openStrict(encoding).release();
}

CsvWriter::~CsvWriter() {
    if (m_converter)
        ucnv_close(m_converter);
}

bool CsvWriter::addHeader(const QStringList &captions, QString *error) {
    m_captions = captions;
    return append(captions, error);
}

bool CsvWriter::addRow(const QStringList &fields, QString *error) {
    return append(fields, error);
}

bool CsvWriter::appendEncoded(const QString &text) {
    if (m_encoding == CsvEncoding::Utf8Bom) {
        m_bytes.append(text.toUtf8());
        return true;
    }
    if (!m_converter)
        return false;
    const qsizetype at = m_bytes.size();
    // A character takes at most two bytes in Shift_JIS.
    m_bytes.resize(at + 2 * text.size() + 4);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(
        m_converter, m_bytes.data() + at, int32_t(m_bytes.size() - at),
        reinterpret_cast<const UChar *>(text.constData()), int32_t(text.size()), &status);
    ucnv_reset(m_converter);
    if (U_FAILURE(status)) {
        // A failed row's bytes are taken back, so earlier rows stay whole.
        m_bytes.truncate(at);
        return false;
    }
    m_bytes.truncate(at + n);
    return true;
}

bool CsvWriter::append(const QStringList &fields, QString *error) {
    m_line.clear();
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            m_line += QLatin1Char(',');
        const QString &f = fields.at(i);
        if (needsQuotes(f)) {
            m_line += QLatin1Char('"');
            // A quote inside the field is doubled: a"b is written as "a""b".
            m_line += QString(f).replace(QLatin1Char('"'), QStringLiteral("\"\""));
            m_line += QLatin1Char('"');
        } else {
            m_line += f;
        }
    }
    m_line += QStringLiteral("\r\n");
    // On failure each character is encoded alone to find the first one the encoding cannot hold;
    // the message counts the header as row 1, so the first data row is 2.
    if (!appendEncoded(m_line)) {
        // Which field holds the character, and which character it is.
        const int row = m_rows + 1;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const QString &f = fields.at(i);
            for (qsizetype at = 0; at < f.size();) {
                // A surrogate pair is probed as one character, so at moves on by one or two units.
                const char32_t code = f.at(at).isHighSurrogate() && at + 1 < f.size()
                                          ? QChar::surrogateToUcs4(f.at(at), f.at(at + 1))
                                          : f.at(at).unicode();
                const QString one = QString::fromUcs4(&code, 1);
                at += one.size();
                QByteArray probe(8, '\0');
                UErrorCode status = U_ZERO_ERROR;
                if (m_converter)
                    ucnv_fromUChars(m_converter, probe.data(), int32_t(probe.size()),
                                    reinterpret_cast<const UChar *>(one.constData()),
                                    int32_t(one.size()), &status);
                ucnv_reset(m_converter);
                if (U_FAILURE(status)) {
                    // The code point is shown in upper-case hexadecimal of at least four digits:
                    // 0x41 gives 0041.
                    if (error)
                        *error =
                            QStringLiteral("%1行目の「%2」に、%3で書けない文字「%4」"
                                           "（U+%5）があります。\nCSVファイルは作っていません。"
                                           "その文字を直すか、文字コードに%6を選んでください。")
                                .arg(row)
                                .arg(i < m_captions.size() ? m_captions.at(i)
                                                           : QStringLiteral("%1列目").arg(i + 1))
                                .arg(csvEncodingName(m_encoding), one)
                                .arg(QString::number(uint(code), 16)
                                         .toUpper()
                                         .rightJustified(4, QLatin1Char('0')))
                                .arg(csvEncodingName(CsvEncoding::Utf8Bom));
                    return false;
                }
            }
        }
        // No single character failed, so the message names only the row.
        if (error)
            *error = QStringLiteral("%1行目を%2で書けませんでした。")
                         .arg(row)
                         .arg(csvEncodingName(m_encoding));
        return false;
    }
    ++m_rows;
    return true;
}

} // namespace kepo
