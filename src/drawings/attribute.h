#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "marketdb/calendar/days.h"

// One drawing on a chart, as it is stored: a trend line, a text, an arrow or a news marker. Where and how it is painted
// belongs to the chart views.
namespace tickvane::drawings {

using marketdb::BusinessDay;
using marketdb::TimeOfDay;

// The stored codes. Realtime drawings have their own; kind 131 is kept but never drawn.
enum class AttributeKind : std::uint8_t {
    TrendLine = 1,
    Text = 2,
    Bitmap = 3,  // an up or down arrow
    News = 4,
    RTTrendLine = 128,
    RTText = 129,
    RTBitmap = 130,
    RTHidden = 131,
};

[[nodiscard]] bool IsKnownKind(std::uint8_t code);

// Which way an arrow points.
enum class ArrowDirection : std::uint8_t { Up = 0, Down = 1 };

struct AttributePoint {
    BusinessDay day;
    TimeOfDay time = 0;
    float price = 0;

    friend bool operator==(const AttributePoint&, const AttributePoint&) = default;
};

// Pixel offsets inside an arrow's or a text's box.
struct HotSpot {
    int x = 0;
    int y = 0;

    friend bool operator==(HotSpot, HotSpot) = default;
};

inline constexpr int kArrowWidth = 11;
inline constexpr int kArrowHeight = 13;
inline constexpr std::size_t kMaxTextLength = 64;
// The pane of the price bars; an indicator pane is keyed by its indicator's number, which is never 0.
inline constexpr int kPricePane = 0;

class Attribute {
public:
    // Trend lines have two points, the others one.
    [[nodiscard]] static Attribute Line(AttributePoint first, AttributePoint second, bool realtime = false);
    [[nodiscard]] static Attribute Label(AttributePoint at, std::string_view text, bool realtime = false);
    [[nodiscard]] static Attribute Arrow(AttributePoint at, ArrowDirection direction, bool realtime = false);
    [[nodiscard]] static Attribute NewsMarker(BusinessDay day);
    // Any stored kind, with `points` (1 or 2) points at day 0.
    [[nodiscard]] static Attribute OfKind(AttributeKind kind);

    [[nodiscard]] AttributeKind Kind() const { return kind_; }
    // 1 trend line, 3 arrow, 4 news marker, 2 for every other kind.
    [[nodiscard]] int KindCode() const;
    [[nodiscard]] bool IsRealtime() const { return static_cast<std::uint8_t>(kind_) >= 128; }
    [[nodiscard]] bool IsTrendLine() const {
        return kind_ == AttributeKind::TrendLine || kind_ == AttributeKind::RTTrendLine;
    }

    [[nodiscard]] int NumPoints() const { return points_; }
    // Points outside 0..NumPoints() - 1 read as the last one and are not set.
    [[nodiscard]] const AttributePoint& Point(int i) const;
    void SetPoint(int i, AttributePoint point);
    [[nodiscard]] BusinessDay Date(int i) const { return Point(i).day; }
    [[nodiscard]] TimeOfDay Time(int i) const { return Point(i).time; }
    [[nodiscard]] float Price(int i) const { return Point(i).price; }
    void SetDate(int i, BusinessDay day);
    void SetTime(int i, TimeOfDay time);
    void SetPrice(int i, float price);

    // The number of the indicator whose pane holds the drawing; kPricePane for the price pane. Both setters refuse a
    // value that the stored 16-bit field cannot hold: they return false and keep the value before. The result may be
    // ignored where the value comes from a stored field.
    [[nodiscard]] int GetIndClass() const { return indicatorNumber_; }
    bool SetIndClass(int number) { return StoreShort(indicatorNumber_, number); }
    // Stored as given; the charts set it whenever they paint or move the drawing.
    [[nodiscard]] float GetRefPrice() const { return refPrice_; }
    void SetRefPrice(float price) { refPrice_ = price; }
    [[nodiscard]] int GetDataClass() const { return dataClass_; }
    bool SetDataClass(int dataClass) { return StoreShort(dataClass_, dataClass); }
    [[nodiscard]] bool GetAutoExtend() const { return autoExtend_; }
    void SetAutoExtend(bool extend) { autoExtend_ = extend; }

    [[nodiscard]] const std::string& GetText() const { return text_; }
    // Keeps at most kMaxTextLength bytes, never cutting a character in two.
    void SetText(std::string_view text);
    [[nodiscard]] ArrowDirection GetDesc() const { return direction_; }
    void SetDesc(ArrowDirection direction) { direction_ = direction; }
    // The point of the box that stands on the drawing's price: an arrow's tip, a text's top left corner.
    [[nodiscard]] HotSpot GetHotSpot() const;

    // Shown in lists, under 15 characters.
    [[nodiscard]] std::string_view Name() const;

    // 0 until the drawing was first stored.
    [[nodiscard]] std::uint32_t Id() const { return id_; }
    void SetId(std::uint32_t id) { id_ = id; }

    friend bool operator==(const Attribute&, const Attribute&) = default;

private:
    explicit Attribute(AttributeKind kind, int points) : kind_(kind), points_(points) {}

    static bool StoreShort(std::int16_t& field, int value) {
        if (!std::in_range<std::int16_t>(value)) return false;
        field = static_cast<std::int16_t>(value);
        return true;
    }

    AttributeKind kind_;
    int points_;
    std::array<AttributePoint, 2> point_{};
    std::int16_t indicatorNumber_ = kPricePane;
    std::int16_t dataClass_ = 0;
    float refPrice_ = 0;
    bool autoExtend_ = false;
    ArrowDirection direction_ = ArrowDirection::Up;
    std::string text_;
    std::uint32_t id_ = 0;
};

}  // namespace tickvane::drawings
