#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "news/app/article_pane.h"

namespace tickvane::news {
namespace {

// The rightmost column of `image` between rows `top` and `bottom` that holds anything but white.
int RightmostInk(const QImage& image, int top, int bottom) {
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = top; y < bottom; ++y)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return x;
    return -1;
}

TEST(ArticlePagesTest, ALongHeadlineStaysWithinTheRightMargin) {
    // A letter page at 96 dots an inch: a full headline of 80 characters with its date and time is wider than the
    // page less its margins of ten characters on either side.
    QImage image(816, 1056, QImage::Format_RGB32);
    image.fill(Qt::white);
    HeadlineRecord record;
    record.headline = std::string(80, 'W');
    ArticlePages pages(record, "A short article.");
    QPainter painter(&image);
    const QRectF page(0, 0, image.width(), image.height());
    pages.Begin(painter, page);
    const QFontMetricsF metrics(painter.font(), painter.device());
    ASSERT_GT(metrics.horizontalAdvance(QString(100, 'W')), page.width() - 20 * metrics.averageCharWidth());
    EXPECT_FALSE(pages.PaintPage(painter, page, 0));
    painter.end();

    // The header's line lies between the top margin of three lines and the rule a line and a quarter below it.
    const qreal h = metrics.height();
    const int rightMargin = static_cast<int>(page.width() - 10 * metrics.averageCharWidth());
    const int headerInk = RightmostInk(image, static_cast<int>(3 * h), static_cast<int>(4 * h));
    EXPECT_GT(headerInk, image.width() / 2);
    EXPECT_LE(headerInk, rightMargin);
}

}  // namespace
}  // namespace tickvane::news
