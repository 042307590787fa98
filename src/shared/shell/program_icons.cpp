#include "shared/shell/program_icons.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QResource>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

#include "shared/icons/icon_drawing.h"
#include "shared/printing/qt_text.h"

namespace tickvane::shared {
namespace {

// An icon of the suite's drawings. The pixels of a kept size are read; any other size is rendered from the drawing.
// The other modes (disabled, active, selected) are made from the normal pixels by the style, as for any icon.
class SuiteIconEngine final : public QIconEngine {
public:
    explicit SuiteIconEngine(QString name) : name_(std::move(name)) {}

    // The drawings have one state.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/) override {
        const QString key = QStringLiteral("tickvane-icon:%1:%2x%3:%4")
                                .arg(name_)
                                .arg(size.width())
                                .arg(size.height())
                                .arg(static_cast<int>(mode));
        QPixmap pixmap;
        if (QPixmapCache::find(key, &pixmap)) return pixmap;
        pixmap = QPixmap::fromImage(NormalImage(size));
        if (mode != QIcon::Normal && !pixmap.isNull()) {
            QStyleOption option(0);
            option.palette = QGuiApplication::palette();
            const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
            if (!generated.isNull()) pixmap = generated;
        }
        if (!pixmap.isNull()) QPixmapCache::insert(key, pixmap);
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        QSize size = rect.size();
        if (painter->device() != nullptr) size *= painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(size, mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return pixmap(size, mode, state).size();
    }

    [[nodiscard]] QIconEngine* clone() const override { return new SuiteIconEngine(name_); }
    [[nodiscard]] QString key() const override { return QStringLiteral("tickvane"); }

private:
    [[nodiscard]] QImage NormalImage(const QSize& size) const {
        if (size.width() == size.height()) {
            const QResource kept(RenderedIconPath(name_, size.width()));
            if (kept.isValid()) {
                const QByteArray bytes = kept.uncompressedData();
                if (auto image = RenderedIconImage(bytes, size.width())) return *image;
            }
        }
        QSvgRenderer drawing(IconDrawingPath(name_));
        return RenderIconDrawing(drawing, size);
    }

    QString name_;
};

}  // namespace

QIcon ProgramIcon(std::string_view name) {
    const QString given = ToQString(name);
    return QIcon(new SuiteIconEngine(QFile::exists(IconDrawingPath(given)) ? given : QStringLiteral("tickvane")));
}

}  // namespace tickvane::shared
