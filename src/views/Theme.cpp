#include "views/Theme.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace tallowmark::Theme {

namespace {

// Qt sizes fonts in points of the screen's logical resolution; the designs give logical pixels.
double pointsPerPixel()
{
    static const double ratio = [] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const double dpi = screen && screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY() : 96.0;
        return 72.0 / dpi;
    }();
    return ratio;
}

} // namespace

QString fontFamily()
{
    static const QString family = [] {
        const QString inter = QStringLiteral("Inter");
        if (QFontDatabase::hasFamily(inter))
            return inter;
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

QFont font(double pixelSize, QFont::Weight weight)
{
    QFont result(fontFamily());
    result.setPointSizeF(pixelSize * pointsPerPixel());
    result.setWeight(weight);
    result.setStyleHint(QFont::SansSerif);
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

QFont monospacedFont(double pixelSize, QFont::Weight weight)
{
    QFont result = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    result.setPointSizeF(pixelSize * pointsPerPixel());
    result.setWeight(weight);
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

void prepareFonts()
{
    for (const QFont::Weight weight : {QFont::Normal, QFont::Medium, QFont::DemiBold})
        QFontMetricsF(font(13, weight)).horizontalAdvance(QStringLiteral("TallowMark"));
}

Tint materialFill(Material material, bool translucent, bool blurred)
{
    const auto fill = [translucent, blurred](Tint base, double alpha) {
        if (!translucent)
            return base;
        return base.withAlpha(blurred ? alpha : std::max(alpha, unblurredMaterialAlpha));
    };
    switch (material) {
    case Material::ultraThin: return fill(rgb8(46, 46, 50), 0.72);
    case Material::thin: return fill(rgb8(40, 40, 44), 0.78);
    case Material::regular: return fill(rgb8(34, 34, 38), 0.84);
    case Material::thick: return fill(rgb8(30, 30, 33), 0.9);
    case Material::hudWindow: return fill(rgb8(22, 22, 25), 0.94);
    case Material::windowBackground: return fill(rgb8(28, 28, 31), 0.94);
    case Material::popover: return fill(rgb8(38, 38, 42), 0.97);
    }
    return fill(rgb8(28, 28, 31), 0.9);
}

Tint inViewMaterialFill(Material material)
{
    switch (material) {
    case Material::ultraThin: return ultraThinInView;
    case Material::thin: return white(0.045);
    case Material::regular: return white(0.055);
    case Material::thick: return white(0.07);
    case Material::hudWindow:
    case Material::windowBackground:
    case Material::popover: return white(0.05);
    }
    return ultraThinInView;
}

} // namespace tallowmark::Theme
