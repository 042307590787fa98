/*
 * Builds and edits single chart drawings as plain values. The named factories go through OfKind,
 * which fixes the number of points from the kind, and then fill in what their kind needs. Later
 * changes go through setters that check the index against that number. The kind also decides the
 * code, the display name and the hot spot, where realtime kinds are treated like their ordinary
 * counterparts except in the name.
 */
#include "drawings/attribute.h"

#include <algorithm>

#include "platform/text.h"

namespace tickvane::drawings {
namespace {

// The arrow box is 11 by 13 pixels, so column 5 is its middle, row 0 its top and row 12 its
// bottom.
constexpr HotSpot kUpArrowTip{5, 0};
constexpr HotSpot kDownArrowTip{5, 12};

int PointsOf(AttributeKind kind) {
    return kind == AttributeKind::TrendLine || kind == AttributeKind::RTTrendLine ? 2 : 1;
}

}  // namespace

// Tests a raw byte against the two ranges of stored codes, 1 to 4 and 128 to 131, so that a caller
// can refuse others before converting to AttributeKind.
bool IsKnownKind(std::uint8_t code) {
    return (code >= 1 && code <= 4) || (code >= 128 && code <= 131);
}

Attribute Attribute::OfKind(AttributeKind kind) {
    return Attribute(kind, PointsOf(kind));
}

Attribute Attribute::Line(AttributePoint first, AttributePoint second, bool realtime) {
    Attribute line = OfKind(realtime ? AttributeKind::RTTrendLine : AttributeKind::TrendLine);
    line.point_ = {first, second};
    return line;
}

Attribute Attribute::Label(AttributePoint at, std::string_view text, bool realtime) {
    Attribute label = OfKind(realtime ? AttributeKind::RTText : AttributeKind::Text);
    label.point_[0] = at;
    label.SetText(text);
    return label;
}

Attribute Attribute::Arrow(AttributePoint at, ArrowDirection direction, bool realtime) {
    Attribute arrow = OfKind(realtime ? AttributeKind::RTBitmap : AttributeKind::Bitmap);
    arrow.point_[0] = at;
    arrow.direction_ = direction;
    return arrow;
}

Attribute Attribute::NewsMarker(BusinessDay day) {
    Attribute marker = OfKind(AttributeKind::News);
    // Time and price stay 0; a marker is given just its day.
    marker.point_[0].day = day;
    return marker;
}

int Attribute::KindCode() const {
    switch (kind_) {
        case AttributeKind::TrendLine:
        case AttributeKind::RTTrendLine:
            return 1;
        case AttributeKind::Bitmap:
        case AttributeKind::RTBitmap:
            return 3;
        case AttributeKind::News:
            return 4;
        // Takes in both text kinds and also RTHidden.
        default:
            return 2;
    }
}

const AttributePoint& Attribute::Point(int i) const {
    return point_[static_cast<std::size_t>(std::clamp(i, 0, points_ - 1))];
}

void Attribute::SetPoint(int i, AttributePoint point) {
    // An index out of range changes nothing and is not reported, unlike a read, which falls back
    // to a valid point. The three setters below keep the same rule.
    if (i >= 0 && i < points_) point_[static_cast<std::size_t>(i)] = point;
}

void Attribute::SetDate(int i, BusinessDay day) {
    if (i >= 0 && i < points_) point_[static_cast<std::size_t>(i)].day = day;
}

void Attribute::SetTime(int i, TimeOfDay time) {
    if (i >= 0 && i < points_) point_[static_cast<std::size_t>(i)].time = time;
}

void Attribute::SetPrice(int i, float price) {
    if (i >= 0 && i < points_) point_[static_cast<std::size_t>(i)].price = price;
}

void Attribute::SetText(std::string_view text) {
    text_ = std::string(platform::Truncate(text, kMaxTextLength));
}

HotSpot Attribute::GetHotSpot() const {
    // Drawings other than arrows get offset 0, 0, the top left corner of their box.
    if (KindCode() != 3) return {};
    return direction_ == ArrowDirection::Up ? kUpArrowTip : kDownArrowTip;
}

std::string_view Attribute::Name() const {
    switch (kind_) {
        case AttributeKind::TrendLine:
            return "Trend Line";
        case AttributeKind::Text:
            return "Text";
        case AttributeKind::Bitmap:
            return direction_ == ArrowDirection::Up ? "Up Arrow" : "Down Arrow";
        case AttributeKind::News:
            return "News";
        case AttributeKind::RTTrendLine:
            return "RT Trend Line";
        case AttributeKind::RTText:
            return "RT Text";
        case AttributeKind::RTBitmap:
            return direction_ == ArrowDirection::Up ? "RT Up Arrow" : "RT Down Arrow";
        case AttributeKind::RTHidden:
            return "RT Hidden";
    }
    // Reached only when the kind holds a value outside the enumeration.
    return "Drawing";
}

}  // namespace tickvane::drawings
