#include "views/Symbols.h"

#include "platform/Logger.h"
#include "store/TallowMarkDiagnostics.h"

#include <QCache>
#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QHashFunctions>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace tallowmark::Symbols {

namespace {

struct CachedRenderer {
    QSvgRenderer renderer;
};

QCache<QString, CachedRenderer> &renderers()
{
    static QCache<QString, CachedRenderer> kept(64);
    return kept;
}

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

QCache<SymbolPixmapKey, QPixmap> &pixmaps()
{
    static QCache<SymbolPixmapKey, QPixmap> kept(512);
    return kept;
}

QSvgRenderer *renderer(QStringView name)
{
    const QString key = name.toString();
    if (CachedRenderer *cached = renderers().object(key))
        return &cached->renderer;
    auto *entry = new CachedRenderer;
    if (!entry->renderer.load(resourcePath(name))) {
        delete entry;
        static const Logger logger(QStringLiteral("Views"));
        TallowMarkDiagnostics::log(QStringLiteral("symbol unavailable name=") + key, QStringLiteral("[TallowMarkViews]"),
                                   logger, TallowMarkDiagnosticsLevel::error);
        return nullptr;
    }
    renderers().insert(key, entry);
    return &entry->renderer;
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

    QSvgRenderer *svg = renderer(name);
    if (!svg)
        return {};
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg->render(&painter, QRectF(0, 0, pixels, pixels));
        // Tint: keep the drawing's coverage, take the colour.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
    }
    auto *result = new QPixmap(QPixmap::fromImage(std::move(image)));
    result->setDevicePixelRatio(devicePixelRatio);
    const QPixmap copy = *result;
    pixmaps().insert(key, result);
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
    renderers().clear();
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
