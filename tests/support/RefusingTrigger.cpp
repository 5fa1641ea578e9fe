#include "RefusingTrigger.h"

QString refuseWrites(TestDb &db, const QString &timing, const QString &condition,
                  const QString &message) {
    static int n = 0;
    const QString name = QStringLiteral("refuse_%1").arg(++n);
    QString quoted = message;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    // The table the timing names ("... ON t_s").
    const QString table = timing.section(QLatin1Char(' '), -1);
    if (db.dm()->FDConnection1.isServer()) {
        db.exec(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS "
                               "$f$ BEGIN RAISE EXCEPTION '%2'; END $f$")
                    .arg(name, quoted));
        db.exec(QStringLiteral("CREATE TRIGGER %1 %2 FOR EACH ROW %3 EXECUTE FUNCTION %1()")
                    .arg(name, timing,
                         condition.isEmpty() ? QString()
                                             : QStringLiteral("WHEN (%1)").arg(condition)));
        return QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table);
    }
    // A trigger of this connection alone: the file's schema stays the
    // template's (a file with a trigger of its own is refused when opened).
    db.exec(QStringLiteral("CREATE TEMP TRIGGER %1 %2 %3 BEGIN SELECT RAISE(ABORT, '%4'); END")
                .arg(name, timing,
                     condition.isEmpty() ? QString() : QStringLiteral("WHEN %1").arg(condition),
                     quoted));
    return QStringLiteral("DROP TRIGGER %1").arg(name);
}
