#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Every column the office's data is kept in, once: its caption (as the
// office knows the field; the CSV files' header), its kind of value, its
// width or range, whether it may be empty. The schema's rules say the same
// in SQL (a test holds the two together on both stores); the CSV files, the
// checks of a row that comes from elsewhere and the sentences of a refusal
// read it from here.
namespace kepo {

enum class ValueKind {
    Integer,  // a whole number in [min, max]
    YesNo,    // 0 or 1
    Text,     // at most `width` characters (0: no limit), one line unless `lines`
    Date,     // 'yyyy-mm-dd' of a day that exists
    MonthDay, // 'mm-dd' of a day that exists in a leap year
    Real,     // a finite number; in [min, max] where min < max
    PostCode, // '123-4567' (a text of `width` characters), or empty
    WeekRule, // 0 every week, 1 every other week, 2 weeks of the month
    WeekSet,  // weeks of the month as bits (bit 0 = the first week ... bit 4 = the fifth)
};

struct ColumnRule {
    QString table;
    QString column;
    QString caption;
    ValueKind kind = ValueKind::Text;
    int width = 0;       // Text: characters at most; 0 when the column has no limit
    qint64 min = 0;      // Integer, Real: the range
    qint64 max = 0;
    bool required = false; // never null (and, for text, never empty)
    bool key = false;      // the table's key, numbered by the store
    QString references;    // Integer: the table whose key it names ("t_c"), if any
    QVariant defaultValue; // what a new row holds when nothing is given (null: nothing)
    // Text: what the window's edit accepts, where that is more than `width`
    // (the store refuses the longer text when the row is saved); 0: `width`.
    int editWidth = 0;
    // Text: the text may hold line breaks (a customer's precautions); any
    // other text is one line.
    bool lines = false;
    int editLimit() const { return editWidth > 0 ? editWidth : width; }
};

// Every column of the office's tables, table by table in the schema's order.
const QList<ColumnRule> &columnCatalogue();

// The rule of one column; null when the catalogue has none.
// (The datasets of the data module declare their fields from it too.)
const ColumnRule *columnRule(const QString &table, const QString &column);

// The rule of a column by its name alone (the same name means the same
// field in every table): a key where the name is a table's key.
const ColumnRule *columnRuleByName(const QString &column);

// The caption of a column by its name alone (the same name means the same
// field in every table), as the constraint names of the schema give it.
QString columnCaption(const QString &column);
// The Japanese name of a table, as the office knows its contents.
QString tableCaption(const QString &table);

// The largest key a table's counter can hand out: an import must leave room
// for the next row.
constexpr qint64 kLargestKey = 2147483647;

// Whether `text` is a postcode as the store keeps it: '123-4567', or empty.
bool isPostCode(const QString &text);

// Why `value` (already of the column's kind, or null) breaks the column's
// rule, in the user's words; empty when it keeps it. A reference is not
// looked up here.
QString ruleBreach(const ColumnRule &rule, const QVariant &value);

} // namespace kepo
