#pragma once

#include <QString>
#include <QStringList>

namespace kepo {

// The form in which a customer's number, names and reading are compared
// with what the user types into a search field, so that one typed text
// finds every way the office may have written it: NFKC turns half-width
// katakana and full-width letters and digits into their usual forms,
// hiragana become katakana (たなか finds タナカ), letters lose their case,
// and spaces of every width are dropped (山田太郎 finds 山田　太郎).
QString searchFold(const QString &text);

// The folded texts of one row, each ending in a line break, which no fold
// keeps: a folded search text is found in it only within one of the texts.
QString searchKey(const QStringList &texts);

// How a customer is named wherever one is chosen from a list, so that two
// customers of the same short name never look alike: "12 木村 木村太郎".
QString customerEntry(int cid, const QString &cname1, const QString &cname2);

} // namespace kepo
