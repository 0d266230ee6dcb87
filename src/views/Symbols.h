#pragma once

#include <QPixmap>
#include <QStringView>

#include <array>

class QColor;
class QPainter;
class QRectF;

namespace tallowmark {

// The symbol names the views draw. Each has its own SVG, drawn for this program on a 24-pixel grid,
// at ":/symbols/<name>.svg"; it is tinted when painted.
namespace SymbolName {
inline constexpr QStringView xmark = u"xmark";
inline constexpr QStringView noteText = u"note.text";
inline constexpr QStringView link = u"link";
inline constexpr QStringView checkmarkCircle = u"checkmark.circle";
inline constexpr QStringView checkmarkCircleFill = u"checkmark.circle.fill";
inline constexpr QStringView circle = u"circle";
inline constexpr QStringView photo = u"photo";
inline constexpr QStringView pinFill = u"pin.fill";
inline constexpr QStringView chevronDown = u"chevron.down";
inline constexpr QStringView checkmark = u"checkmark";
inline constexpr QStringView sparkles = u"sparkles";
inline constexpr QStringView magnifyingglass = u"magnifyingglass";
inline constexpr QStringView ellipsis = u"ellipsis";
// The dashboard's sidebar.
inline constexpr QStringView gearshape = u"gearshape";
inline constexpr QStringView trayFullFill = u"tray.full.fill";
inline constexpr QStringView photoOnRectangle = u"photo.on.rectangle";

// Every name above; a name a view draws must be listed here.
inline constexpr std::array all{xmark,    noteText, link,        checkmarkCircle, checkmarkCircleFill, circle,
                                photo,    pinFill,  chevronDown, checkmark,       sparkles,
                                magnifyingglass, ellipsis, gearshape, trayFullFill, photoOnRectangle};
} // namespace SymbolName

// Draws symbols by name. Main thread only: rendered pixmaps are kept in a small cache.
namespace Symbols {

QString resourcePath(QStringView name);

// The symbol tinted with the colour, side x side logical pixels at the device pixel ratio; a null
// pixmap for a name without its file.
QPixmap pixmap(QStringView name, double side, const QColor &color, double devicePixelRatio);

// Centred in the rectangle, as large as its shorter side.
void paint(QPainter &painter, const QRectF &rect, QStringView name, const QColor &color);

} // namespace Symbols

} // namespace tallowmark
