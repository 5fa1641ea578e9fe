#pragma once

#include <QString>

namespace kepo {

// What the windows that write the office's data out (backups, CSV files)
// say in one line: the file holds personal data.
inline QString personalDataNote() {
    return QStringLiteral("出力するファイルには利用者の個人情報（要介護度・注意事項など）が含まれます。"
                          "取り扱いに注意してください。");
}

} // namespace kepo
