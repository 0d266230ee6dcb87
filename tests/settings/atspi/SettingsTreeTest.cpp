// The settings window's pages as a screen reader reads them: the whole
// tree over AT-SPI, from the bridge Qt serves on the accessibility bus (the program runs under
// tests/support/with-accessibility-bus).
#include "settings/SettingsGroupTitle.h"
#include "settings/SettingsPageHeader.h"
#include "settings/SettingsSlider.h"
#include "settings/SettingsWindowFixture.h"
#include "settings/TriggerSettingsView.h"
#include "support/AccessibleTree.h"
#include "support/QtPrinters.h"

#include <QAccessible>
#include <QTest>

namespace tallowmark {
namespace {

QStringList settingsHeadings(QWidget &page)
{
    QStringList headings;
    for (SettingsPageHeader *header : page.findChildren<SettingsPageHeader *>()) {
        if (header->isVisible())
            headings.append(header->props().title);
    }
    for (SettingsGroupTitle *group : page.findChildren<SettingsGroupTitle *>()) {
        if (group->isVisible())
            headings.append(group->props().title);
    }
    return headings;
}

class SettingsTreeTest : public settingstest::SettingsWindowFixture {
protected:
    void SetUp() override
    {
        m_address = AccessibleTree::busAddress();
        ASSERT_FALSE(m_address.isEmpty()) << "needs tests/support/with-accessibility-bus";
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "needs an X display";
    }

    QString m_address;
};

TEST_F(SettingsTreeTest, EveryPageReadsWhole)
{
    for (const SettingsSection section : visibleSettingsSections) {
        controller().show(section);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&controller().window()));
        QWidget *page = controller().page();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->isVisible(); }));
        const QString title = settingsSectionTitle(section);
        const AccessibleExpectations expected{settingsHeadings(*page), {title}};
        ASSERT_FALSE(expected.headings.isEmpty()) << title.toStdString();
        const QList<AccessibleNode> nodes = AccessibleTree::readUntil(m_address, expected.headings);
        const QStringList faults = AccessibleTree::faults(nodes, expected);
        EXPECT_TRUE(faults.isEmpty()) << title.toStdString() << ":\n"
                                      << faults.join(QLatin1Char('\n')).toStdString() << "\nin\n"
                                      << AccessibleTree::describe(nodes).toStdString();
    }
}

// A page's sliders are built with their values: a reader is told of no move then, only of one made
// while the slider is shown.
TEST_F(SettingsTreeTest, ASliderTellsOfAMoveOnlyOnceShown)
{
    // Another page first, so that the bridge is listening when the sliders' page is built.
    controller().show(SettingsSection::appearance);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&controller().window()));
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }));
    static QList<QObject *> moved;
    moved.clear();
    const QAccessible::UpdateHandler bridge = QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
        if (event->type() == QAccessible::ValueChanged)
            moved.append(event->object());
    });
    auto &triggers = pageAt<TriggerSettingsView>(SettingsSection::triggers);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&controller().window()));
    const QList<SettingsSlider *> sliders = triggers.findChildren<SettingsSlider *>();
    ASSERT_FALSE(sliders.isEmpty());
    const QList<QObject *> whileBuilt = moved;
    SettingsSlider &slider = *sliders.first();
    ASSERT_TRUE(QTest::qWaitFor([&] { return slider.isVisible(); }));
    SettingsSlider::Props props = slider.props();
    props.value = props.value == props.maximum ? props.minimum : props.maximum;
    slider.apply(props);
    QAccessible::installUpdateHandler(bridge);
    EXPECT_TRUE(whileBuilt.isEmpty()) << whileBuilt.size() << " told while the page was built";
    EXPECT_EQ(moved, QList<QObject *>{&slider});
}

} // namespace
} // namespace tallowmark
