#include "platform/linux/PortalSystemAppearance.h"
#include "support/FakeDesktopPortal.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace tallowmark;
using Wrapping = FakeDesktopPortal::Wrapping;

namespace {

const QString gnome = QStringLiteral("org.gnome.desktop.interface");
const QString animations = QStringLiteral("enable-animations");
const QString kde = QStringLiteral("org.kde.kdeglobals.KDE");
const QString durationFactor = QStringLiteral("AnimationDurationFactor");

// Each test runs on a private session bus of its own (dbus-run-session); the portal, when there is
// one, answers on a connection of its own.
class PortalSystemAppearanceTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()); }

    static QList<bool> changes(const QSignalSpy &spy)
    {
        QList<bool> values;
        for (const QList<QVariant> &arguments : spy)
            values.append(arguments.value(0).toBool());
        return values;
    }
};

} // namespace

TEST_F(PortalSystemAppearanceTest, ReadsTheWishOfGnomeAndKdeAndIgnoresAnswersOfAnotherType)
{
    struct Case {
        const char *label;
        QString group;
        QString key;
        QVariant value;
        Wrapping wrapping;
        bool reduces;
    };
    const Case cases[] = {
        {"GNOME without animations", gnome, animations, false, Wrapping::twice, true},
        {"GNOME without animations, from a portal that wraps once", gnome, animations, false, Wrapping::once, true},
        {"GNOME with animations", gnome, animations, true, Wrapping::twice, false},
        {"KDE with instant animations, in text as its portal sends it", kde, durationFactor, QStringLiteral("0"),
         Wrapping::twice, true},
        {"KDE with instant animations, as a number", kde, durationFactor, 0.0, Wrapping::once, true},
        {"KDE at half speed", kde, durationFactor, QStringLiteral("0.5"), Wrapping::twice, false},
        {"a text where GNOME's switch belongs", gnome, animations, QStringLiteral("false"), Wrapping::twice, false},
        {"a switch where KDE's factor belongs", kde, durationFactor, false, Wrapping::twice, false},
        {"a text that is no number", kde, durationFactor, QStringLiteral("instant"), Wrapping::twice, false},
    };
    FakeDesktopPortal portal;
    ASSERT_TRUE(portal.isValid());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        portal.clearSettings();
        portal.setSetting(c.group, c.key, c.value, c.wrapping);
        PortalSystemAppearance preference(QDBusConnection::sessionBus());
        QSignalSpy spy(&preference, &SystemAppearance::reducesMotionChanged);
        EXPECT_FALSE(preference.reducesMotion()) << "motion stays on until the portal answers";

        ASSERT_TRUE(portal.roundTrip(QDBusConnection::sessionBus()));
        EXPECT_EQ(preference.reducesMotion(), c.reduces);
        EXPECT_EQ(changes(spy), c.reduces ? QList<bool>{true} : QList<bool>{});
    }
}

TEST_F(PortalSystemAppearanceTest, FollowsEitherDesktopsSettingAsItChanges)
{
    FakeDesktopPortal portal;
    ASSERT_TRUE(portal.isValid());
    portal.setSetting(gnome, animations, true);
    PortalSystemAppearance preference(QDBusConnection::sessionBus());
    QSignalSpy spy(&preference, &SystemAppearance::reducesMotionChanged);
    ASSERT_TRUE(portal.roundTrip(QDBusConnection::sessionBus()));
    EXPECT_FALSE(preference.reducesMotion());

    portal.changeSetting(gnome, animations, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return preference.reducesMotion(); }));
    // Either desktop asking is enough: motion comes back only when neither does.
    portal.changeSetting(kde, durationFactor, QStringLiteral("0"));
    portal.changeSetting(gnome, animations, true);
    ASSERT_TRUE(portal.roundTrip(QDBusConnection::sessionBus()));
    EXPECT_TRUE(preference.reducesMotion());
    portal.changeSetting(kde, durationFactor, 1.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preference.reducesMotion(); }));

    // Neither another setting nor a value of another type is taken for the wish.
    portal.changeSetting(gnome, QStringLiteral("enable-hot-corners"), false);
    portal.changeSetting(gnome, animations, QStringLiteral("false"));
    portal.changeSetting(kde, durationFactor, false);
    ASSERT_TRUE(portal.roundTrip(QDBusConnection::sessionBus()));
    EXPECT_FALSE(preference.reducesMotion());
    EXPECT_EQ(changes(spy), (QList<bool>{true, false}));
}

TEST_F(PortalSystemAppearanceTest, WithoutAPortalMotionStaysOnUntilOneStartsAndAnnouncesAChange)
{
    const PortalSystemAppearance withoutBus(QDBusConnection(QStringLiteral("never connected")));
    EXPECT_FALSE(withoutBus.reducesMotion());

    // Made before anything else of the test's process has spoken to a portal.
    PortalSystemAppearance preference(QDBusConnection::sessionBus());
    QSignalSpy spy(&preference, &SystemAppearance::reducesMotionChanged);
    // Asked after the reads on the same connection, the bus has refused them by the time it answers.
    ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(
        QStringLiteral("org.freedesktop.portal.Desktop")).value());
    FakeDesktopPortal portal;
    ASSERT_TRUE(portal.isValid());
    portal.setSetting(gnome, animations, false);
    ASSERT_TRUE(portal.roundTrip(QDBusConnection::sessionBus()));
    EXPECT_FALSE(preference.reducesMotion());
    EXPECT_EQ(spy.count(), 0);

    portal.changeSetting(gnome, animations, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return preference.reducesMotion(); }));
}
