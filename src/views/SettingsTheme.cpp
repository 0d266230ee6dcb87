#include "views/SettingsTheme.h"

#include <QFontDatabase>

namespace tallowmark::Theme {

QFont monospacedFont(double pixelSize, QFont::Weight weight)
{
    // Sized like the UI font, so a path lines up with the text around it.
    QFont result = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    result.setPointSizeF(font(pixelSize).pointSizeF());
    result.setWeight(weight);
    result.setStyleHint(QFont::Monospace);
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

} // namespace tallowmark::Theme
