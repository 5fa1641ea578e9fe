/*
 * Builds the small widgets that the CSV windows share, each created as a child of the given parent
 * so that Qt frees it with that parent. Choices and buttons pass their caption through
 * accessibleCaption, so a screen reader hears the caption without its mnemonic and trailing dots,
 * while the band uses its title as it is.
 */
#include "CsvWindowParts.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

namespace kepo {

namespace {

// "出力(&O)..." -> "出力"
QString accessibleCaption(const QString &caption) {
    // Matches only at the end of the caption: "(&", any one character and ")", optionally followed
    // by "..."; a caption without such a tail comes back unchanged. It is static, so the pattern
    // is compiled once.
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)(\\.\\.\\.)?$"));
    // remove() changes the string in place, so the const argument is copied first.
    QString text = caption;
    return text.remove(mnemonic);
}

} // namespace

QFrame *csvBand(const QString &title, QWidget *parent, QLabel **titleLabel) {
    auto *band = new QFrame(parent);
    band->setObjectName(QStringLiteral("band"));
    band->setFrameShape(QFrame::StyledPanel);
    band->setAccessibleName(title);
    *titleLabel = new QLabel(title, band);
    return band;
}

QRadioButton *csvChoice(const char *name, const QString &caption, QWidget *parent) {
    auto *r = new QRadioButton(caption, parent);
    r->setObjectName(QLatin1String(name));
    r->setAccessibleName(accessibleCaption(caption));
    return r;
}

QPushButton *csvButton(const char *name, const QString &caption, QWidget *parent) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAccessibleName(accessibleCaption(caption));
    return b;
}

} // namespace kepo
