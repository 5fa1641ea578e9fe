#include "CodeNames.h"

namespace kepo {

const QStringList &staffJobNames() {
    static const QStringList names = {QStringLiteral("看護師"), QStringLiteral("准看護師"),
                                      QStringLiteral("介護職員"), QStringLiteral("その他")};
    return names;
}

const QStringList &careLevelNames() {
    static const QStringList names = {QStringLiteral("（未入力）"), QStringLiteral("要支援1"),
                                      QStringLiteral("要支援2"),    QStringLiteral("要介護1"),
                                      QStringLiteral("要介護2"),    QStringLiteral("要介護3"),
                                      QStringLiteral("要介護4"),    QStringLiteral("要介護5")};
    return names;
}

const QStringList &leaveKindNames() {
    static const QStringList names = {QStringLiteral("休暇"), QStringLiteral("研修"),
                                      QStringLiteral("その他")};
    return names;
}

} // namespace kepo
