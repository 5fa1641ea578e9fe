/*
 * Offers to make a cleaned copy of a database file that was refused: a copy that keeps only the
 * program's tables and indexes. The user may be asked twice, first whether to make the copy and
 * then, through useQuestion, whether to use it. Only an accepted copy returns a path. Every other
 * outcome returns an empty string, and the user is told where any copy that was made remains.
 */
#include "CleanedCopyOffer.h"
#include "data/base/Clock.h"

#include "data/base/DataHooks.h"
#include "data/file/SchemaObjects.h"
#include "ui/MessageBox.h"

#include <QDateTime>
#include <QDir>

namespace kepo {

QString offerCleanedCopy(QWidget *parent, const QString &path, const QStringList &foreign,
                         const QString &useQuestion) {
    // With nothing foreign there is nothing to leave out, so no copy is offered.
    if (foreign.isEmpty())
        return {};
    if (MessageBox::riskyQuestion(
            parent,
            QStringLiteral("このファイルから、このプログラムの表と索引だけにすべての行を写した"
                           "「整理したコピー」を同じフォルダーに作れます。次のものは写しません。"
                           "\n%1\n元のファイルは変更しません。\n整理したコピーを作りますか？")
                .arg(foreign.join(QLatin1Char('\n'))),
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return {};
    QString copy, error;
    bool made;
    {
        BusyScope busy;
        // The time goes in to the second, e.g. "20270131_153000", together with the source path;
        // error holds the reason on failure.
        made = makeCleanedCopy(path,
                               currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")),
                               &copy, &error);
    }
    if (!made) {
        MessageBox::critical(parent, error);
        return {};
    }
    // An empty question means the caller wants only the copy made, so the user is told where it is
    // and the path is not returned.
    if (useQuestion.isEmpty()) {
        MessageBox::information(parent, QStringLiteral("整理したコピーを作りました。\n%1")
                                            .arg(QDir::toNativeSeparators(copy)));
        return {};
    }
    if (MessageBox::riskyQuestion(parent,
                                  QStringLiteral("整理したコピーを作りました。\n%1\n")
                                          .arg(QDir::toNativeSeparators(copy)) +
                                      useQuestion,
                                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        // When the copy is declined it is not deleted, so the user is told where it remains.
        MessageBox::information(parent, QStringLiteral("整理したコピーは次の場所に残してあります。"
                                                       "\n%1")
                                            .arg(QDir::toNativeSeparators(copy)));
        return {};
    }
    return copy;
}

} // namespace kepo
