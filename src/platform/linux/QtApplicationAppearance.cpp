#include "platform/linux/QtApplicationAppearance.h"

#include <QApplication>
#include <QPalette>

namespace tallowmark {

QPalette QtApplicationAppearance::darkPalette()
{
    const QColor window(30, 30, 32);
    const QColor base(22, 22, 24);
    const QColor button(44, 44, 48);
    const QColor text(236, 236, 240);
    const QColor disabledText(128, 128, 134);
    const QColor accent(10, 132, 255);

    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, button);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, disabledText);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Light, button.lighter(130));
    palette.setColor(QPalette::Midlight, button.lighter(115));
    palette.setColor(QPalette::Mid, button.darker(120));
    palette.setColor(QPalette::Dark, button.darker(150));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, accent);
    palette.setColor(QPalette::LinkVisited, accent.lighter(120));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    return palette;
}

void QtApplicationAppearance::setAppearance(Appearance appearance)
{
    // A palette that sets no role gives the application back the theme's own.
    QApplication::setPalette(appearance == Appearance::dark ? darkPalette() : QPalette());
}

} // namespace tallowmark
