/*
 * Maps a window to its page of the manual and turns a page name into a resource URL. pageFor walks
 * from the window up through its parent widgets and takes the first class name the table knows. A
 * dialog with no entry therefore gets the page of the window it was opened from. pageUrl gives the
 * address that HelpWindow loads.
 */
#include "HelpPages.h"

#include <QHash>
#include <QWidget>

namespace kepo::help {
namespace {

// Each window's page, by the window's class: the windows need not know the
// manual, and the manual's table is in one place.
const QHash<QString, QString> &pages() {
    // Built once, on first use. Keys must equal metaObject()->className() exactly, namespace
    // included; a class that is not listed falls back to a parent's page, or to the contents.
    // Several windows share one page.
    static const QHash<QString, QString> table{
        {QStringLiteral("kepo::TF_NyuMain"), QStringLiteral("first-start")},
        {QStringLiteral("kepo::TF_j"), QStringLiteral("registers")},
        {QStringLiteral("kepo::TF_car"), QStringLiteral("registers")},
        {QStringLiteral("kepo::TF_Naiyo"), QStringLiteral("registers")},
        {QStringLiteral("kepo::TF_cust"), QStringLiteral("registers")},
        {QStringLiteral("kepo::TF_Staff"), QStringLiteral("registers")},
        {QStringLiteral("kepo::TF_Week"), QStringLiteral("weekly")},
        {QStringLiteral("kepo::TF_YoteiMenu"), QStringLiteral("month")},
        {QStringLiteral("kepo::TF_WeekToPlan"), QStringLiteral("month")},
        {QStringLiteral("kepo::TF_ShowPlan"), QStringLiteral("month")},
        {QStringLiteral("kepo::TF_PlanCar"), QStringLiteral("board")},
        {QStringLiteral("kepo::TF_YoteiDlg"), QStringLiteral("board")},
        {QStringLiteral("kepo::TF_SearchCust"), QStringLiteral("board")},
        {QStringLiteral("kepo::CrewDialog"), QStringLiteral("board")},
        {QStringLiteral("kepo::TF_Results"), QStringLiteral("results")},
        {QStringLiteral("kepo::ReportPreview"), QStringLiteral("printing")},
        {QStringLiteral("kepo::TF_CsvExport"), QStringLiteral("data")},
        {QStringLiteral("kepo::TF_CsvImport"), QStringLiteral("data")},
        {QStringLiteral("kepo::TF_ServerSetup"), QStringLiteral("server")},
        {QStringLiteral("kepo::TF_ServerMove"), QStringLiteral("server")},
    };
    return table;
}

} // namespace

QString pageFor(const QWidget *window) {
    // A null window skips the loop and gets the contents page.
    for (const QWidget *w = window; w; w = w->parentWidget()) {
        const auto found = pages().constFind(QString::fromLatin1(w->metaObject()->className()));
        if (found != pages().cend())
            return *found;
    }
    return kContents;
}

QUrl pageUrl(const QString &page) {
    // For example, "board" becomes qrc:/help/board.html.
    return QUrl(QStringLiteral("qrc:/help/%1.html").arg(page));
}

} // namespace kepo::help
