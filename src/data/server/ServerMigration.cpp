/*
 * Raises a server database's schema to kSchemaVersion inside one write transaction begun by
 * beginWrite. It reads the stored version under that lock. Then, for each missing step, it loads
 * the step's script from resources, runs the checking query, and stops with RowsRefused if any row
 * breaks the new rules. Otherwise it runs the changing statements and records the step's number.
 * Every failure path goes through fail, which rolls back, so no step is ever left half applied.
 */
#include "ServerMigration.h"

#include "data/store/SchemaMigration.h"
#include "data/store/ServerErrors.h"
#include "data/store/StoreErrors.h"
#include "data/store/WriteTransaction.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace kepo {

namespace {

// The version is padded to four digits: step 7 reads ":/migrations-server/0007.sql". A missing
// resource gives an empty string, which the caller reports.
QString stepScript(int version) {
    QFile f(QStringLiteral(":/migrations-server/%1.sql")
                .arg(version, 4, 10, QLatin1Char('0')));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The rule's sentence, as a refusal of the store would give it.
QString ruleSentence(const QString &rule) {
    // The rule is wrapped as a store refusal so that describeConstraint can give its sentence. If
    // it has none, the rule text itself is shown.
    const QString sentence = describeConstraint(QStringLiteral("CHECK constraint failed: ") + rule);
    return sentence.isEmpty() ? rule : sentence;
}

} // namespace

ServerMigration migrateServerSchema(QSqlDatabase &db) {
    QSqlError error;
    if (!beginWrite(db, &error))
        return {ServerMigration::Failed, describeServerError(error)};
    // Rolls back, ignoring the result, and returns the outcome with its message.
    auto fail = [&](ServerMigration::Outcome outcome, const QString &message) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return ServerMigration{outcome, message};
    };
    QSqlQuery q(db);
    // Read under the lock: another desk may have brought it up meanwhile.
    if (!q.exec(QStringLiteral("SELECT version FROM kepo_schema")) || !q.next())
        return fail(ServerMigration::Failed, describeServerError(q.lastError()));
    const int version = q.value(0).toInt();
    // Nothing to do, perhaps because another desk has already migrated. The commit releases the
    // lock, and the default result means UpToDate.
    if (version >= kSchemaVersion) {
        db.commit();
        return {};
    }
    QStringList refused;
    for (int step = version + 1; step <= kSchemaVersion; ++step) {
        const QString script = stepScript(step);
        // Text before the split is the checking query. mid(split) keeps the "-- then" line, which
        // is an SQL comment, at the head of the changing part.
        const qsizetype split = script.indexOf(QStringLiteral("\n-- then"));
        if (script.isEmpty() || split < 0)
            return fail(ServerMigration::Failed,
                        QStringLiteral("サーバー用の変更手順 %1 がありません。").arg(step));
        QSqlQuery rows(db);
        rows.setForwardOnly(true);
        if (!rows.exec(script.left(split)))
            return fail(ServerMigration::Failed, describeServerError(rows.lastError()));
        while (rows.next()) {
            // At most 20 rows are listed, plus one "more" line. Since refused is tested after each
            // step, the list only ever holds one step's rows.
            if (refused.size() == 20) {
                refused << QStringLiteral("・ほかにもあります");
                break;
            }
            refused << QStringLiteral("・%1 番号%2: %3")
                           .arg(tableCaption(rows.value(0).toString()), rows.value(1).toString(),
                                ruleSentence(rows.value(2).toString()));
        }
        if (!refused.isEmpty())
            return fail(ServerMigration::RowsRefused, refused.join(QLatin1Char('\n')));
        QSqlQuery change(db);
        if (!change.exec(script.mid(split)))
            return fail(ServerMigration::Failed, describeServerError(change.lastError()));
        // Each step's number is written inside the same transaction, so a later failure undoes it
        // along with the schema change.
        change.prepare(QStringLiteral("UPDATE kepo_schema SET version = ?"));
        change.addBindValue(step);
        if (!change.exec())
            return fail(ServerMigration::Failed, describeServerError(change.lastError()));
    }
    if (!db.commit())
        return fail(ServerMigration::Failed, describeServerError(db.lastError()));
    return {ServerMigration::Migrated, {}};
}

} // namespace kepo
