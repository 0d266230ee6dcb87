#include "views/Symbols.h"

#include "platform/Logger.h"
#include "store/TallowMarkDiagnostics.h"

#include <QCache>
#include <QColor>
#include <QCoreApplication>
#include <QHashFunctions>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tallowmark::Symbols {

namespace {

// A drawn symbol: its name, side in pixels, colour and the screen's pixel ratio. Compared as values,
// not written out as text, as it is looked up at every paint.
struct SymbolPixmapKey {
    QString name;
    int pixels = 0;
    QRgba64 color;
    double devicePixelRatio = 1;

    friend bool operator==(const SymbolPixmapKey &, const SymbolPixmapKey &) = default;
};

size_t qHash(const SymbolPixmapKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.name, key.pixels, quint64(key.color), key.devicePixelRatio);
}

// Weighed by their bytes: a few hundred symbols at the sizes the views draw.
constexpr qsizetype keptBytes = 2 * 1024 * 1024;

QCache<SymbolPixmapKey, QPixmap> &pixmaps()
{
    static QCache<SymbolPixmapKey, QPixmap> kept(keptBytes);
    return kept;
}

qsizetype bytes(const QPixmap &pixmap)
{
    return qsizetype(pixmap.width()) * pixmap.height() * std::max(1, pixmap.depth() / 8);
}

// Read through Qt's SVG image plugin, which loads the SVG library at the first symbol drawn rather
// than at start, ahead of the tray icon. The drawing fills the whole square, as the symbols are square.
QImage drawing(QStringView name, int pixels)
{
    QImageReader reader(resourcePath(name));
    reader.setScaledSize(QSize(pixels, pixels));
    QImage image = reader.read();
    if (image.isNull()) {
        static const Logger logger(QStringLiteral("Views"));
        TallowMarkDiagnostics::log(QStringLiteral("symbol unavailable name=") + name.toString() + QStringLiteral(" (")
                                       + reader.errorString() + QLatin1Char(')'),
                                   QStringLiteral("[TallowMarkViews]"), logger, TallowMarkDiagnosticsLevel::error);
        return {};
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

QString resourcePath(QStringView name)
{
    return QStringLiteral(":/symbols/") + name.toString() + QStringLiteral(".svg");
}

QPixmap pixmap(QStringView name, double side, const QColor &color, double devicePixelRatio)
{
    const int pixels = std::max(1, int(std::ceil(side * devicePixelRatio)));
    const SymbolPixmapKey key{name.toString(), pixels, color.rgba64(), devicePixelRatio};
    if (const QPixmap *cached = pixmaps().object(key))
        return *cached;

    QImage image = drawing(name, pixels);
    if (image.isNull())
        return {};
    {
        // Tint: keep the drawing's coverage, take the colour.
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
    }
    auto *result = new QPixmap(QPixmap::fromImage(std::move(image)));
    result->setDevicePixelRatio(devicePixelRatio);
    const QPixmap copy = *result;
    pixmaps().insert(key, result, bytes(copy));
    return copy;
}

void paint(QPainter &painter, const QRectF &rect, QStringView name, const QColor &color)
{
    const double side = std::min(rect.width(), rect.height());
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap image = pixmap(name, side, color, ratio);
    if (image.isNull())
        return;
    const QRectF target(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    painter.drawPixmap(target, image, QRectF(image.rect()));
}

void forgetKept()
{
    pixmaps().clear();
}

void keepOnlyRecent(qsizetype bytes)
{
    // Lowering the bound lets go of the least recently drawn first.
    pixmaps().setMaxCost(std::max<qsizetype>(0, bytes));
    pixmaps().setMaxCost(keptBytes);
}

QString spokenName(QStringView name)
{
    if (name == SymbolName::xmark)
        return QCoreApplication::translate("Words", "Close");
    if (name == SymbolName::xmarkCircleFill)
        return QCoreApplication::translate("Words", "Clear");
    if (name == SymbolName::collapse)
        return QCoreApplication::translate("Words", "Collapse");
    if (name == SymbolName::magnifyingglass)
        return QCoreApplication::translate("Words", "Search");
    if (name == SymbolName::ellipsis)
        return QCoreApplication::translate("Words", "Options");
    return {};
}

} // namespace tallowmark::Symbols
