#include "platform/linux/QtApplicationAppearance.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPalette>
#include <QWidget>

#include <gtest/gtest.h>

using namespace tallowmark;

TEST(QtApplicationAppearance, DarkReachesEveryWindowAndSystemGivesTheThemesPaletteBack)
{
    const QPalette themes = QApplication::palette();
    QWidget window;
    QtApplicationAppearance appearance;

    appearance.setAppearance(ApplicationAppearance::Appearance::dark);
    QCoreApplication::processEvents();
    EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 64);
    EXPECT_EQ(window.palette().color(QPalette::Window), QtApplicationAppearance::darkPalette().color(QPalette::Window));

    appearance.setAppearance(ApplicationAppearance::Appearance::system);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::palette(), themes);
    EXPECT_EQ(window.palette().color(QPalette::Window), themes.color(QPalette::Window));
}
