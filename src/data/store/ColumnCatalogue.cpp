/*
 * Describes the columns of the program's tables and checks a value against its column's rule. Each
 * rule holds a caption, value kind, width, range, whether the column is required, key or
 * reference, and a default. build() chains a Builder table by table, and columnCatalogue keeps the
 * result as one static list in that order. The lookups scan this list linearly, and the caption
 * maps are derived from it. ruleBreach returns an empty string when a value passes; otherwise it
 * returns a Japanese message that names the column's caption, ready to show.
 */
#include "ColumnCatalogue.h"

#include <QDate>
#include <QHash>

#include <cmath>
#include <limits>

namespace kepo {

namespace {

constexpr qint64 kMin32 = std::numeric_limits<qint32>::min();
constexpr qint64 kMax32 = std::numeric_limits<qint32>::max();

// Each call appends one rule under the table that the last of() set. lines() and edits() change
// the rule appended just before them, so they must follow the column they modify.
struct Builder {
    QList<ColumnRule> rules;
    QString table;

    Builder &of(const char *t) {
        table = QLatin1String(t);
        return *this;
    }
    Builder &key(const char *column, const char *caption) {
        // Every key is an Integer from 1 to kLargestKey, marked both required and key.
        rules << ColumnRule{table, QLatin1String(column), QString::fromUtf8(caption),
                            ValueKind::Integer, 0, 1, kLargestKey, true, true, {}, {}};
        return *this;
    }
    // For text, min and max stay 0 and are not used; width limits the number of characters, and 0
    // means no limit.
    Builder &text(const char *column, const char *caption, int width, bool required = false) {
        rules << ColumnRule{table, QLatin1String(column), QString::fromUtf8(caption),
                            ValueKind::Text, width, 0, 0, required, false, {}, {}};
        return *this;
    }
    Builder &integer(const char *column, const char *caption, QVariant byDefault,
                     qint64 min = kMin32, qint64 max = kMax32, bool required = false) {
        rules << ColumnRule{table, QLatin1String(column), QString::fromUtf8(caption),
                            ValueKind::Integer, 0, min, max, required, false, {}, byDefault};
        return *this;
    }
    Builder &reference(const char *column, const char *caption, const char *to,
                       QVariant byDefault, bool required = false) {
        rules << ColumnRule{table,
                            QLatin1String(column),
                            QString::fromUtf8(caption),
                            ValueKind::Integer,
                            0,
                            kMin32,
                            kMax32,
                            required,
                            false,
                            QLatin1String(to),
                            byDefault};
        return *this;
    }
    // The column just added holds lines.
    Builder &lines() {
        // rules.last() needs at least one rule, so lines() and edits() cannot come before the
        // first column.
        rules.last().lines = true;
        return *this;
    }
    // The window's edit accepts `width` characters of the column just added.
    Builder &edits(int width) {
        rules.last().editWidth = width;
        return *this;
    }
    Builder &postCode(const char *column, const char *caption) {
        // A width of 8 fits the 123-4567 form that isPostCode checks.
        rules << ColumnRule{table, QLatin1String(column), QString::fromUtf8(caption),
                            ValueKind::PostCode, 8, 0, 0, false, false, {}, {}};
        return *this;
    }
    // The bounds are whole numbers. ruleBreach applies them only when min < max, so a Real added
    // through other() (0,0) has no range.
    Builder &real(const char *column, const char *caption, qint64 min, qint64 max,
                  QVariant byDefault = {}, bool required = false) {
        rules << ColumnRule{table, QLatin1String(column), QString::fromUtf8(caption),
                            ValueKind::Real, 0, min, max, required, false, {}, byDefault};
        return *this;
    }
    Builder &other(const char *column, const char *caption, ValueKind kind,
                   bool required = false, QVariant byDefault = {}) {
        rules << ColumnRule{table, QLatin1String(column), QString::fromUtf8(caption), kind,
                            0, 0, 0, required, false, {}, byDefault};
        return *this;
    }
};

QList<ColumnRule> build() {
    Builder b;
    b.of("t_c")
        .key("cid", "顧客番号")
        .text("cname1", "顧客名略称", 4, true)
        .text("cname2", "顧客名", 10, true)
        .text("ckana", "顧客名カナ", 12)
        .text("cetc1", "備考略", 4)
        .other("cflag", "削除フラグ", ValueKind::YesNo, true, 0)
        .text("cetc2", "備考", 20)
        .edits(40)
        .integer("ccare", "要介護度", 0, 0, 7, true)
        .other("cdoctor", "医師の意見により介護職員のみで可", ValueKind::YesNo, true, 0)
        .other("cdoctordate", "医師の意見の日付", ValueKind::Date)
        .postCode("czip", "郵便番号")
        .text("cadd1", "住所1", 40)
        .text("cadd2", "住所2", 40)
        .text("ctel", "電話番号", 20)
        .text("cemname", "緊急連絡先氏名", 20)
        .text("cemrel", "緊急連絡先続柄", 10)
        .text("cemtel", "緊急連絡先電話番号", 20)
        .text("cpark", "駐車場所", 100)
        .text("cbath", "浴槽の設置場所・搬入経路", 200)
        .text("cwater", "給排水", 200)
        .text("ccaution", "注意事項", 1000)
        .lines()
        .text("ccmoffice", "ケアマネジャー事業所", 40)
        .text("ccmname", "ケアマネジャー担当者", 20)
        .text("ccmtel", "ケアマネジャー電話番号", 20)
        .text("ccmfax", "ケアマネジャーFAX番号", 20)
        .real("clat", "緯度", -90, 90)
        .real("clng", "経度", -180, 180);
    b.of("t_w")
        .key("wid", "週間予定番号")
        .reference("cid", "顧客番号", "t_c", 0, true)
        .reference("carid", "車両番号", "tm_car", 11);
    static const char *const days[] = {"日", "月", "火", "水", "木", "金", "土"};
    // The seven flags wno1 to wno7 take their captions from days in order. Each flag is YesNo,
    // required and defaults to 0.
    for (int d = 0; d < 7; ++d)
        b.rules << ColumnRule{b.table,
                              QStringLiteral("wno%1").arg(d + 1),
                              QString::fromUtf8(days[d]),
                              ValueKind::YesNo,
                              0,
                              0,
                              0,
                              true,
                              false,
                              {},
                              0};
    b.reference("nid", "サービス内容番号", "tm_n", 0)
        .integer("ws1", "開始時", 8, 0, 23)
        .integer("ws2", "開始分", 0, 0, 59)
        .integer("wss", "サービス提供時間", 45, 1, 1440)
        .text("wetc1", "備考略", 4)
        .text("wetc2", "備考", 20)
        .edits(50)
        .other("wrule", "週の指定", ValueKind::WeekRule, true, 0)
        .other("wstart", "隔週の開始日", ValueKind::Date)
        .other("wweeks", "第何週", ValueKind::WeekSet, true, 0);
    // cid has no default, while carid and nid default to 11 and 1. srfrom, srto and scancel have
    // no default and are not required. sstate's 0 to 2 matches VisitState.
    b.of("t_s")
        .key("sid", "予定番号")
        .other("sdate", "日付", ValueKind::Date, true)
        .reference("cid", "顧客番号", "t_c", {}, true)
        .reference("carid", "車両番号", "tm_car", 11, true)
        .reference("nid", "サービス内容番号", "tm_n", 1, true)
        .integer("ss1", "開始時", 8, 0, 23, true)
        .integer("ss2", "開始分", 0, 0, 59, true)
        .integer("sss", "サービス提供時間", 45, 1, 1440, true)
        .text("setc1", "備考略", 4)
        .edits(50)
        .text("setc2", "備考", 20)
        .edits(50)
        .integer("sstate", "状態", 0, 0, 2, true)
        .integer("sbath", "入浴区分", 0, 0, 1, true)
        .integer("steam", "訪問者", 0, 0, 1, true)
        .integer("srfrom", "実績開始", {}, 0, 1440)
        .integer("srto", "実績終了", {}, 0, 1440)
        .integer("scancel", "中止理由", {}, 0, 5)
        .text("scnote", "その他の中止理由", 20)
        .text("srnote", "実績メモ", 50)
        .reference("swid", "作成元の週間予定番号", "t_w", {})
        .other("swdate", "作成元の日付", ValueKind::Date)
        .other("shand", "作成後に手で変更", ValueKind::YesNo);
    // nkind's 0 to 2 matches the three entries of serviceKindNames.
    b.of("tm_n")
        .key("nid", "サービス内容番号")
        .text("nname1", "サービス内容略", 4, true)
        .text("nname2", "サービス内容", 10)
        .text("netc", "サービス内容備考", 50)
        .integer("netcn1", "予備（整数１）", 0)
        .integer("netcn2", "予備（整数２）", 0)
        .other("netcd1", "予備（実数１）", ValueKind::Real, false, 0.0)
        .other("netcd2", "予備（実数２）", ValueKind::Real, false, 0.0)
        .text("netcc1", "予備（文字４）", 4)
        .text("netcc2", "予備（文字50）", 50)
        .integer("nkind", "種類", 0, 0, 2, true);
    b.of("tm_car")
        .key("carid", "車両番号")
        .text("carname1", "車両名略称", 6, true)
        .text("carname2", "車両名", 10)
        .text("caretc1", "備考略", 4)
        .text("caretc2", "備考", 10)
        .other("carunused", "使用しない", ValueKind::YesNo, true, 0);
    // jroad is a real from 1 to 3 with a default of 1.3; jspeed is an integer from 5 to 80 with a
    // default of 25.
    b.of("t_j")
        .key("jid", "事業所番号")
        .text("jname", "事業所名", 50, true)
        .text("jadd", "住所", 100)
        .text("jtel", "電話番号", 20)
        .text("jfax", "FAX番号", 20)
        .integer("jtime", "標準サービス提供時間", 0)
        .real("jlat", "事業所の緯度", -90, 90)
        .real("jlng", "事業所の経度", -180, 180)
        .real("jroad", "道のりの係数", 1, 3, 1.3, true)
        .integer("jspeed", "平均速度（km/h）", 25, 5, 80, true);
    b.of("t_closedrange")
        .key("rid", "毎年の休業日の番号")
        .other("rfrom", "休業の始まり", ValueKind::MonthDay, true)
        .other("rto", "休業の終わり", ValueKind::MonthDay, true)
        .text("rnote", "備考", 20);
    b.of("t_closeddate")
        .key("did", "休業日の番号")
        .other("ddate", "休業日", ValueKind::Date, true)
        .text("dnote", "備考", 20);
    b.of("t_jcal")
        .key("jid", "休業日の設定の番号") // the one row, number 1
        .other("jholiday", "祝日は休業日とする", ValueKind::YesNo, true, 0)
        .other("jkeepothers", "選択した顧客の予定のみ作り直す", ValueKind::YesNo, true, 0);
    b.of("t_pause")
        .key("pid", "休止期間の番号")
        .reference("cid", "顧客番号", "t_c", {}, true)
        .other("pfrom", "休止の開始日", ValueKind::Date, true)
        .other("pto", "休止の終了日", ValueKind::Date)
        .text("pnote", "備考", 20);
    // stdaysoff accepts 0 to 127, the values that seven bits can hold.
    b.of("t_staff")
        .key("stid", "職員番号")
        .text("stname", "氏名", 10, true)
        .text("stkana", "カナ", 20)
        .integer("stjob", "職種", 2, 0, 3, true)
        .other("stdrive", "運転できる", ValueKind::YesNo, true, 0)
        .other("stactive", "在籍", ValueKind::YesNo, true, 1)
        .integer("stdaysoff", "休みの曜日", 0, 0, 127, true)
        .text("stnote", "備考", 50);
    b.of("t_leave")
        .key("lid", "休暇の番号")
        .reference("stid", "職員番号", "t_staff", {}, true)
        .other("lfrom", "休暇の開始日", ValueKind::Date, true)
        .other("lto", "休暇の終了日", ValueKind::Date, true)
        .integer("lkind", "休暇の種類", 0, 0, 2, true)
        .text("lnote", "備考", 20);
    b.of("tm_carcrew")
        .key("ccid", "既定の乗務員の番号")
        .reference("carid", "車両番号", "tm_car", {}, true)
        .reference("stid", "職員番号", "t_staff", {}, true);
    b.of("t_crew")
        .key("crid", "乗務の番号")
        .other("crdate", "乗務の日付", ValueKind::Date, true)
        .reference("carid", "車両番号", "tm_car", {}, true)
        .reference("stid", "職員番号", "t_staff", {}, true)
        .integer("crfrom", "乗務の開始", {}, 0, 1440)
        .integer("crto", "乗務の終了", {}, 0, 1440);
    return b.rules;
}

} // namespace

const QList<ColumnRule> &columnCatalogue() {
    // The static is built once, on first use, and never changes afterwards. Pointers returned by
    // the lookups below therefore stay valid.
    static const QList<ColumnRule> rules = build();
    return rules;
}

// Returns the first rule whose table and column both match; an unknown pair gives null.
const ColumnRule *columnRule(const QString &table, const QString &column) {
    for (const ColumnRule &r : columnCatalogue())
        if (r.table == table && r.column == column)
            return &r;
    return nullptr;
}

// The same column name appears in several tables, for example cid in t_c, t_w, t_s and t_pause. A
// key rule is preferred over the others, so "cid" resolves to t_c's key. A name with no key rule
// gets the first rule that has it.
const ColumnRule *columnRuleByName(const QString &column) {
    const ColumnRule *found = nullptr;
    for (const ColumnRule &r : columnCatalogue())
        if (r.column == column && (!found || r.key))
            found = &r;
    return found;
}

QString columnCaption(const QString &column) {
    // The expansion's candidate list names its rules after the customer's.
    const QString c = column.startsWith(QLatin1String("createplan_")) ? column.mid(11) : column;
    // The first caption in catalogue order wins for a shared column name. ccheck is added by hand
    // because no rule names it. An unknown name is returned as it stands.
    static const QHash<QString, QString> captions = [] {
        QHash<QString, QString> h;
        for (const ColumnRule &r : columnCatalogue())
            if (!h.contains(r.column))
                h.insert(r.column, r.caption);
        h.insert(QStringLiteral("ccheck"), QStringLiteral("作成する"));
        return h;
    }();
    return captions.value(c, c);
}

QString tableCaption(const QString &table) {
    static const QHash<QString, QString> captions = {
        {"t_c", "顧客情報"},
        {"t_w", "週間予定"},
        {"t_s", "予定"},
        {"tm_n", "サービス内容"},
        {"tm_car", "車両"},
        {"t_j", "事業所情報"},
        {"t_createplan", "予定作成の対象者"},
        {"t_closedrange", "毎年の休業日"},
        {"t_closeddate", "休業日"},
        {"t_jcal", "休業日の設定"},
        {"t_pause", "休止期間"},
        {"t_staff", "スタッフ"},
        {"t_leave", "休暇"},
        {"tm_carcrew", "既定の乗務員"},
        {"t_crew", "乗務"},
    };
    // An unknown table, like an unknown column, is shown under its own name.
    return captions.value(table, table);
}

// Empty text passes because postal codes are optional. Anything else must be exactly 8 characters:
// ASCII digits, with '-' at index 3. So "123-4567" passes, while "1234567" and full-width digits
// fail.
bool isPostCode(const QString &text) {
    if (text.isEmpty())
        return true;
    if (text.size() != 8)
        return false;
    for (qsizetype i = 0; i < 8; ++i) {
        const char16_t c = text.at(i).unicode();
        if (i == 3 ? c != u'-' : (c < u'0' || c > u'9'))
            return false;
    }
    return true;
}

QString ruleBreach(const ColumnRule &rule, const QVariant &value) {
    // A null value, or an empty text in a required column, stops the check here. It returns a
    // message only for a required non-key column, so a missing key passes. An empty text in a
    // column that is not required goes on to the width check and passes.
    if (value.isNull() ||
        (rule.kind == ValueKind::Text && value.toString().isEmpty() && rule.required))
        return rule.required && !rule.key
                   ? QStringLiteral("「%1」を入力してください。").arg(rule.caption)
                   : QString();
    switch (rule.kind) {
    case ValueKind::Text: {
        if (rule.width <= 0)
            return {};
        // Characters as the store counts them: a pair of surrogates is one.
        const QString t = value.toString();
        qsizetype characters = t.size();
        // A character outside the Basic Multilingual Plane is two UTF-16 units, so each low
        // surrogate is subtracted. For example, "𠮷a" has size 3 but counts as 2.
        for (const QChar c : t)
            characters -= c.isLowSurrogate() ? 1 : 0;
        if (characters > rule.width)
            return QStringLiteral("「%1」に入力できるのは%2文字までです（%3文字あります）。")
                .arg(rule.caption)
                .arg(rule.width)
                .arg(characters);
        return {};
    }
    case ValueKind::Integer: {
        bool ok = false;
        const qint64 n = value.toLongLong(&ok);
        // A key equal to kLargestKey gets its own message. The range message below shows
        // kLargestKey - 1 as a key's upper bound, although the key's max is kLargestKey itself.
        if (rule.key && ok && n == kLargestKey)
            return QStringLiteral("「%1」%2 は番号の上限です。この番号で登録すると、次からは新しい"
                                  "行に番号を付けられなくなります。%3 より小さい番号にしてくだ"
                                  "さい。")
                .arg(rule.caption)
                .arg(n)
                .arg(kLargestKey);
        // A failed conversion also ends here, for example the text "12a".
        if (!ok || n < rule.min || n > rule.max)
            return QStringLiteral("「%1」には %2 から %3 までの整数を入れてください。")
                .arg(rule.caption)
                .arg(rule.min)
                .arg(rule.key ? kLargestKey - 1 : rule.max);
        return {};
    }
    case ValueKind::YesNo:
        if (value.toLongLong() != 0 && value.toLongLong() != 1)
            return QStringLiteral("「%1」は 1 か 0 です。").arg(rule.caption);
        return {};
    case ValueKind::WeekRule:
        if (value.toLongLong() < 0 || value.toLongLong() > 2)
            return QStringLiteral("「%1」は 毎週・隔週・第n週 のどれかです。").arg(rule.caption);
        return {};
    case ValueKind::WeekSet:
        // The accepted 0 to 31 are the values five bits can hold, one bit for each of the weeks 1
        // to 5 that the message names.
        if (value.toLongLong() < 0 || value.toLongLong() > 31)
            return QStringLiteral("「%1」は 1 から 5 までの週の番号です。").arg(rule.caption);
        return {};
    case ValueKind::Date:
        // The size check requires exactly the ten characters of YYYY-MM-DD, as well as a valid
        // date.
        if (!QDate::fromString(value.toString(), Qt::ISODate).isValid() ||
            value.toString().size() != 10)
            return QStringLiteral("「%1」の日付が正しくありません。").arg(rule.caption);
        return {};
    case ValueKind::MonthDay:
        // The month and day are checked against the year 2000, a leap year, so "02-29" passes. The
        // size of 5 requires MM-DD.
        if (!QDate::fromString(QStringLiteral("2000-") + value.toString(), Qt::ISODate).isValid() ||
            value.toString().size() != 5)
            return QStringLiteral("「%1」の月日が正しくありません。").arg(rule.caption);
        return {};
    case ValueKind::Real: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        // NaN and the infinities fail here, even when they convert.
        if (!ok || !std::isfinite(d))
            return QStringLiteral("「%1」は数値です。").arg(rule.caption);
        if (rule.min < rule.max && (d < double(rule.min) || d > double(rule.max)))
            return QStringLiteral("「%1」には %2 から %3 までの数を入れてください。")
                .arg(rule.caption)
                .arg(rule.min)
                .arg(rule.max);
        return {};
    }
    case ValueKind::PostCode:
        if (!isPostCode(value.toString()))
            return QStringLiteral("「%1」は 123-4567 の形で入れてください。").arg(rule.caption);
        return {};
    }
    return {};
}

} // namespace kepo
