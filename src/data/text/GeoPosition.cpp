/*
 * Reads a latitude and longitude pair as pasted from a map, and tests whether it lies in a box
 * around Japan.
 */
#include "GeoPosition.h"

#include <QRegularExpression>

namespace kepo {

std::optional<GeoPosition> parsePosition(const QString &typed) {
    // NFKC turns full-width digits, commas and brackets into ASCII first, so "（３５.６８, １３９.７７）"
    // matches as 35.68 and 139.77.
    const QString text = typed.normalized(QString::NormalizationForm_KC).trimmed();
    static const QRegularExpression pair(QStringLiteral(
        "^\\(?\\s*([-+]?[0-9]{1,3}(?:\\.[0-9]+)?)\\s*(?:,|\\s)\\s*([-+]?[0-9]{1,3}(?:\\.[0-9]+)?)"
        "\\s*\\)?$"));
    const QRegularExpressionMatch m = pair.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const GeoPosition p{m.captured(1).toDouble(), m.captured(2).toDouble()};
    // The pattern allows up to three integer digits per number, so a value such as 200 passes the
    // pattern and is refused here.
    if (p.latitude < -90 || p.latitude > 90 || p.longitude < -180 || p.longitude > 180)
        return std::nullopt;
    return p;
}

bool looksLikeJapan(const GeoPosition &p) {
    return p.latitude >= 20 && p.latitude <= 46 && p.longitude >= 122 && p.longitude <= 154;
}

} // namespace kepo
