// The settings window's pages as a screen reader reads them: the whole
// tree over AT-SPI, from the bridge Qt serves on the accessibility bus (the program runs under
// tests/support/with-accessibility-bus).
#include "settings/SettingsGroupTitle.h"
#include "settings/SettingsPageHeader.h"
#include "settings/SettingsWindowFixture.h"
#include "support/AccessibleTree.h"
#include "support/QtPrinters.h"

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

} // namespace
} // namespace tallowmark
