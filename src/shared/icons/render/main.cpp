// Renders the suite's icon drawings at the sides its windows ask for on opening, as the raw pixels that the
// programs read in place of the drawings. It runs while the suite is built.
//
//   render-icons SIDE[,SIDE...] DIRECTORY DRAWING...
//
// Each DRAWING (NAME.svg) becomes DIRECTORY/NAME-SIDE.argb for every SIDE, in pixels. The exit status is 1 when a
// drawing cannot be read or is not square, or a file cannot be written.

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSvgRenderer>
#include <cstdio>
#include <vector>

#include "shared/icons/icon_drawing.h"

using namespace tickvane;

namespace {

bool Render(const QString& drawingPath, const std::vector<int>& sides, const QString& directory) {
    QSvgRenderer drawing(drawingPath);
    if (!drawing.isValid()) {
        std::fprintf(stderr, "render-icons: %s is no drawing that can be read\n", qPrintable(drawingPath));
        return false;
    }
    const QString name = QFileInfo(drawingPath).completeBaseName();
    for (const int side : sides) {
        const QImage image = shared::RenderIconDrawing(drawing, {side, side});
        if (image.width() != side || image.height() != side) {
            std::fprintf(stderr, "render-icons: %s is not square\n", qPrintable(drawingPath));
            return false;
        }
        QFile file(QStringLiteral("%1/%2-%3.argb").arg(directory, name).arg(side));
        const QByteArray bytes = shared::RenderedIconBytes(image);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "render-icons: %s cannot be written\n", qPrintable(file.fileName()));
            return false;
        }
    }
    return true;
}

std::vector<int> SidesOf(const QString& list) {
    std::vector<int> sides;
    for (const QString& text : list.split(QLatin1Char(','))) {
        bool number = false;
        const int side = text.toInt(&number);
        if (!number || side <= 0) return {};
        sides.push_back(side);
    }
    return sides;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<int> sides = argc > 1 ? SidesOf(QString::fromLocal8Bit(argv[1])) : std::vector<int>{};
    if (argc < 4 || sides.empty()) {
        std::fprintf(stderr, "usage: render-icons SIDE[,SIDE...] DIRECTORY DRAWING...\n");
        return 1;
    }
    // The drawings are rendered as the programs render them, without a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArguments = 1;
    const QGuiApplication application(qtArguments, argv);
    const QString directory = QString::fromLocal8Bit(argv[2]);
    for (int at = 3; at < argc; ++at)
        if (!Render(QString::fromLocal8Bit(argv[at]), sides, directory)) return 1;
    return 0;
}
