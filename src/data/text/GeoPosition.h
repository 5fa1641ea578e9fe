#pragma once

#include <QString>

#include <optional>

// A place as the office records it: latitude and longitude in degrees
// (緯度, 経度), as a map program shows them and the user pastes them.
namespace kepo {

struct GeoPosition {
    double latitude = 0;
    double longitude = 0;
    friend bool operator==(const GeoPosition &, const GeoPosition &) = default;
};

// A position as copied from a map: "35.6812, 139.7671", with or without the
// space or brackets, with a space instead of the comma, full-width digits
// and punctuation too. Nothing when the text is no pair of numbers within
// -90..90 and -180..180.
std::optional<GeoPosition> parsePosition(const QString &text);

// Whether a position is one the office could serve: 20–46°N, 122–154°E
// (Japan). Anything else is asked about when typed: latitude and longitude
// swapped, a sign lost.
bool looksLikeJapan(const GeoPosition &position);

} // namespace kepo
