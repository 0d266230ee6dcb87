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
// The settings window.
inline constexpr QStringView gearshape = u"gearshape";
inline constexpr QStringView cursorarrowMotionlinesClick = u"cursorarrow.motionlines.click";
inline constexpr QStringView lockShield = u"lock.shield";
inline constexpr QStringView sparklesTv = u"sparkles.tv";
inline constexpr QStringView externaldrive = u"externaldrive";
inline constexpr QStringView ladybug = u"ladybug";
inline constexpr QStringView infoCircle = u"info.circle";
inline constexpr QStringView exclamationmarkTriangleFill = u"exclamationmark.triangle.fill";
inline constexpr QStringView accessibility = u"accessibility";
inline constexpr QStringView globe = u"globe";
inline constexpr QStringView magnifyingglass = u"magnifyingglass";
inline constexpr QStringView ellipsis = u"ellipsis";
inline constexpr QStringView xmarkCircleFill = u"xmark.circle.fill";
inline constexpr QStringView collapse = u"arrow.down.right.and.arrow.up.left";
inline constexpr QStringView archivebox = u"archivebox";
inline constexpr QStringView docText = u"doc.text";
inline constexpr QStringView trayAndArrowDown = u"tray.and.arrow.down";
// The dashboard's sidebar.
inline constexpr QStringView trayFullFill = u"tray.full.fill";
inline constexpr QStringView photoOnRectangle = u"photo.on.rectangle";
// The onboarding window.
inline constexpr QStringView arrowLeft = u"arrow.left";
inline constexpr QStringView powerCircle = u"power.circle";
inline constexpr QStringView squareAndPencil = u"square.and.pencil";
inline constexpr QStringView clockArrowCirclepath = u"clock.arrow.circlepath";
inline constexpr QStringView ellipsisCircleFill = u"ellipsis.circle.fill";

// Every name above; a name a view draws must be listed here.
inline constexpr std::array all{xmark,       noteText,  link,       checkmarkCircle, checkmarkCircleFill,
                                circle,      photo,     pinFill,    chevronDown,     checkmark,
                                sparkles,    magnifyingglass, ellipsis, xmarkCircleFill, collapse,
                                archivebox, docText,   trayAndArrowDown,
                                gearshape, cursorarrowMotionlinesClick, lockShield, sparklesTv, externaldrive,
                                ladybug, infoCircle, exclamationmarkTriangleFill, accessibility, globe,
                                trayFullFill, photoOnRectangle, arrowLeft, powerCircle, squareAndPencil,
                                clockArrowCirclepath, ellipsisCircleFill};
} // namespace SymbolName

// Draws symbols by name. Main thread only: rendered pixmaps are kept in a small cache.
namespace Symbols {

QString resourcePath(QStringView name);

// The symbol tinted with the colour, side x side logical pixels at the device pixel ratio; a null
// pixmap for a name without its file.
QPixmap pixmap(QStringView name, double side, const QColor &color, double devicePixelRatio);

// Lets go of the pixmaps kept; the next ones are drawn again.
void forgetKept();
// Lets go of all but the most recently drawn pixmaps that fit in `bytes` together.
void keepOnlyRecent(qsizetype bytes);

// Centred in the rectangle, as large as its shorter side.
void paint(QPainter &painter, const QRectF &rect, QStringView name, const QColor &color);
// What a screen reader says for a button that is only this symbol; empty for symbols that never
// stand alone on a button.
QString spokenName(QStringView name);

} // namespace Symbols

} // namespace tallowmark
