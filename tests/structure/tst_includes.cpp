// The program's folders are layers: a folder may include its own files and
// those of the folders below it, never one above or beside it. The table
// below is the rule (ARCHITECTURE.md draws the same map); this test reads
// every #include of src/ and fails on one that runs against it, on a folder
// the table does not place, and on two units (a .h with its .cpp) that
// include each other, directly or around a loop.

#include "TestPrograms.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <functional>

namespace {

const QString kSource = QStringLiteral(KEPO_SOURCE_DIR "/src");

// Every folder of src/ with what it may include besides itself.
const QHash<QString, QStringList> &layerRule() {
    static const QHash<QString, QStringList> rule = [] {
        // src/data, bottom up: text folding and the calendar know no store;
        // store/ is what the file and the server share (the schema's
        // version, the stores' refusals in words, the column catalogue,
        // write transactions); file/ and server/ stand beside each other;
        // records/ opens either and reads and writes rows; transfer/ (CSV,
        // the old file, the move to a server) and upkeep/ (compaction,
        // backups) stand beside each other on top.
        const QStringList base = {"data/base"};
        const QStringList text = base + QStringList{"data/text"};
        const QStringList calendar = text + QStringList{"data/calendar"};
        const QStringList store = text + QStringList{"data/store"};
        const QStringList records =
            calendar + QStringList{"data/store", "data/file", "data/server", "data/records"};
        QStringList data = records + QStringList{"data/transfer", "data/upkeep"};
        QHash<QString, QStringList> r{
            {"data/base", {}},         {"data/text", base},        {"data/calendar", text},
            {"data/store", text},      {"data/file", store},       {"data/server", store},
            {"data/records", records}, {"data/transfer", records}, {"data/upkeep", records},
        };
        // The rest of src/: shared widgets over the data, the manual, the
        // windows of each task (the board may open the weekly register), the
        // application on top, and the tool that photographs its windows.
        const QStringList ui = data + QStringList{"ui"};
        const QStringList help = ui + QStringList{"help"};
        r.insert("ui", data);
        r.insert("help", ui);
        for (const char *task : {"masters", "weekly", "reports"})
            r.insert(task, help);
        // The day the board adjusts is no widget: plan/day stands on the data
        // alone, and the board's windows on it.
        r.insert("plan/day", data);
        r.insert("plan", help + QStringList{"weekly", "plan/day"});
        const QStringList tasks =
            help + QStringList{"masters", "weekly", "reports", "plan", "plan/day"};
        r.insert("app", tasks);
        r.insert("help/shots", tasks + QStringList{"app"});
        r.insert(".", tasks + QStringList{"app"});
        return r;
    }();
    return rule;
}

struct Include {
    QString from; // the unit that includes (path under src/ without extension)
    QString to;   // the unit included
    int line = 0;
    QString file;
};

QString folderOf(const QString &unit) {
    const int slash = unit.lastIndexOf(u'/');
    return slash < 0 ? QStringLiteral(".") : unit.left(slash);
}

QString unitOf(const QString &pathUnderSource) {
    return pathUnderSource.left(pathUnderSource.lastIndexOf(u'.'));
}

// Every quoted #include of src/ that names a file of src/.
QList<Include> readIncludes() {
    static const QRegularExpression directive(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""));
    const QDir source(kSource);
    QList<Include> found;
    QDirIterator files(kSource, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            qFatal("cannot read %s", qPrintable(path));
        const QString relative = source.relativeFilePath(path);
        const QDir here = QFileInfo(path).dir();
        int number = 0;
        while (!file.atEnd()) {
            const QString text = QString::fromUtf8(file.readLine());
            ++number;
            const QRegularExpressionMatch m = directive.match(text);
            if (!m.hasMatch())
                continue;
            // As the compiler looks: beside the file first, then from src/.
            QString target = here.filePath(m.captured(1));
            if (!QFileInfo::exists(target))
                target = source.filePath(m.captured(1));
            if (!QFileInfo::exists(target))
                continue; // a generated file or a library's
            found.append({unitOf(relative),
                          unitOf(source.relativeFilePath(QFileInfo(target).canonicalFilePath())),
                          number, relative});
        }
    }
    return found;
}

// The loops of the graph of units, each as the path around it.
QStringList loopsOf(const QList<Include> &includes) {
    QHash<QString, QSet<QString>> edges;
    for (const Include &i : includes)
        if (i.from != i.to)
            edges[i.from].insert(i.to);
    QStringList loops;
    QHash<QString, int> state; // 1 on the path, 2 done
    QStringList path;
    std::function<void(const QString &)> visit = [&](const QString &unit) {
        state[unit] = 1;
        path.append(unit);
        QStringList next(edges.value(unit).cbegin(), edges.value(unit).cend());
        next.sort();
        for (const QString &to : next) {
            if (state.value(to) == 1)
                loops.append((path.mid(path.indexOf(to)) + QStringList{to}).join(" → "));
            else if (state.value(to) == 0)
                visit(to);
        }
        path.removeLast();
        state[unit] = 2;
    };
    QStringList units = edges.keys();
    units.sort();
    for (const QString &u : units)
        if (state.value(u) == 0)
            visit(u);
    return loops;
}

// Every include that runs against the rule, and every folder it does not place.
QStringList againstTheRule(const QList<Include> &includes) {
    QStringList wrong;
    QSet<QString> unplaced;
    for (const Include &i : includes) {
        const QString from = folderOf(i.from), to = folderOf(i.to);
        if (!layerRule().contains(from))
            unplaced.insert(from);
        else if (from != to && !layerRule().value(from).contains(to))
            wrong.append(QStringLiteral("%1:%2 includes %3 (%4 may not use %5)")
                             .arg(i.file)
                             .arg(i.line)
                             .arg(i.to, from, to));
    }
    for (const QString &folder : unplaced)
        wrong.append(QStringLiteral("the rule does not place the folder %1").arg(folder));
    wrong.sort();
    return wrong;
}

} // namespace

class TestIncludes : public QObject {
    Q_OBJECT
private slots:
    void everyIncludeFollowsTheLayers();
    void noUnitsIncludeEachOther();
    void theRuleSeesWhatItGuards();
};

void TestIncludes::everyIncludeFollowsTheLayers() {
    const QList<Include> includes = readIncludes();
    QVERIFY2(includes.size() > 500, "the sources were not found");
    const QStringList wrong = againstTheRule(includes);
    QVERIFY2(wrong.isEmpty(), qPrintable("\n" + wrong.join("\n")));
}

void TestIncludes::noUnitsIncludeEachOther() {
    const QStringList loops = loopsOf(readIncludes());
    QVERIFY2(loops.isEmpty(), qPrintable("\n" + loops.join("\n")));
}

// The checks above find what they look for: made-up includes between real
// folders, a loop of three units, a wrong-way include, an unknown folder.
void TestIncludes::theRuleSeesWhatItGuards() {
    const QList<Include> loop = {{"plan/A", "plan/B", 1, "plan/A.cpp"},
                                 {"plan/B", "plan/C", 2, "plan/B.cpp"},
                                 {"plan/C", "plan/A", 3, "plan/C.cpp"}};
    QCOMPARE(loopsOf(loop), QStringList{"plan/A → plan/B → plan/C → plan/A"});
    QCOMPARE(againstTheRule(loop), QStringList());
    const QList<Include> wrong = {
        {"data/file/A", "data/server/B", 4, "data/file/A.cpp"},
        {"data/server/B", "data/store/C", 5, "data/server/B.cpp"},
        {"data/store/C", "data/records/D", 6, "data/store/C.h"},
        {"ui/E", "plan/F", 7, "ui/E.cpp"},
        {"plan/day/H", "ui/I", 9, "plan/day/H.cpp"},
        {"data/G", "data/store/C", 8, "data/G.cpp"},
    };
    QCOMPARE(againstTheRule(wrong),
             (QStringList{
                 "data/file/A.cpp:4 includes data/server/B (data/file may not use data/server)",
                 "data/store/C.h:6 includes data/records/D (data/store may not use data/records)",
                 "plan/day/H.cpp:9 includes ui/I (plan/day may not use ui)",
                 "the rule does not place the folder data",
                 "ui/E.cpp:7 includes plan/F (ui may not use plan)"}));
}

KEPO_TEST_GUILESS_MAIN(TestIncludes)
#include "tst_includes.moc"
