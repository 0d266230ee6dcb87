#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace tallowmark {

// The brand images: application icon and logo from the resource bundle, and the status-item glyph.
namespace TallowMarkBrandAssets {

inline constexpr const char *bundleName = "TallowMark_TallowMark.bundle";

// Looked up once; absent when no candidate loads.
const std::optional<QImage> &applicationIconImage();
// Loaded on each call: the windows that show it keep their copy while they live.
std::optional<QImage> logoImage();
// The 18x18-point glyph as a black template on transparency, at the given pixel ratio.
QImage menuBarTemplateImage(qreal devicePixelRatio = 2.0);

// The glyph's drawing on its 18x18 grid, scaled into any rectangle.
void drawMenuBarGlyph(QPainter &painter, const QRectF &rect, const QColor &color = Qt::black);

// ":/TallowMark_TallowMark.bundle/<name>.<extension>", else inside its "Resources" folder.
std::optional<QString> resourceURL(const QString &name, const QString &extension);

} // namespace TallowMarkBrandAssets

} // namespace tallowmark
