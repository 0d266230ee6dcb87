// The settings window over the real services (their platform faked): which page each request
// shows, that every page shows its services' values, and that a change on a page reaches the
// service that owns it.
#include "SettingsWindowFixture.h"

#include "settings/SettingsChoiceButton.h"
#include "support/QtPrinters.h"
#include "support/ScopedDesktopSession.h"
#include "views/KeyboardNavigation.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>

#include <algorithm>

namespace tallowmark {
namespace {

using SettingsWindowTest = settingstest::SettingsWindowFixture;

TEST_F(SettingsWindowTest, EachRequestShowsItsPageWithItsRowHighlighted)
{
    struct Case {
        std::optional<SettingsSection> requested;
        const char *page;
        SettingsSection row;
    };
    const Case cases[] = {
        {std::nullopt, "tallowmark::GeneralSettingsView", SettingsSection::general},
        {SettingsSection::about, "tallowmark::AboutSettingsView", SettingsSection::about},
        {SettingsSection::debug, "tallowmark::AboutSettingsView", SettingsSection::about},
        {SettingsSection::permissions, "tallowmark::PermissionSettingsView", SettingsSection::permissions},
        {SettingsSection::triggers, "tallowmark::TriggerSettingsView", SettingsSection::triggers},
        {SettingsSection::appearance, "tallowmark::AppearanceSettingsView", SettingsSection::appearance},
        {SettingsSection::data, "tallowmark::DataSettingsView", SettingsSection::data},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.page);
        controller().window().hide();
        controller().show(testCase.requested);
        EXPECT_TRUE(controller().window().isVisible());
        EXPECT_STREQ(controller().page()->metaObject()->className(), testCase.page);
        EXPECT_EQ(highlightedRow(), testCase.row);
    }

    QStringList rows;
    for (SettingsSectionRow *row : controller().view().sidebar().rows())
        rows.append(row->text());
    EXPECT_EQ(rows, (QStringList{QStringLiteral("General"), QStringLiteral("Triggers"), QStringLiteral("Permissions"),
                                 QStringLiteral("Appearance"), QStringLiteral("Data"), QStringLiteral("About")}));
}

// Opened on a page (the onboarding's Settings opens Triggers), the keyboard is on that page's tab.
TEST_F(SettingsWindowTest, TheKeyboardStartsOnTheTabOfThePageShown)
{
    QWidget &window = controller().window();
    for (const SettingsSection section : {SettingsSection::triggers, SettingsSection::data}) {
        controller().show(section);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        auto *row = qobject_cast<SettingsSectionRow *>(QApplication::focusWidget());
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->props().section, section);
        EXPECT_TRUE(row->props().selected);
    }
}

// The theme and card style choices are each a group named as its card's title.
TEST_F(SettingsWindowTest, TheChoicesAreGroupsNamedByTheirTitles)
{
    auto &page = pageAt<AppearanceSettingsView>(SettingsSection::appearance);
    QStringList groups;
    for (SettingsChoiceButton *choice : page.findChildren<SettingsChoiceButton *>()) {
        QAccessibleInterface *group = QAccessible::queryAccessibleInterface(choice)->parent();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->role(), QAccessible::Grouping) << choice->text().toStdString();
        if (!groups.contains(group->text(QAccessible::Name)))
            groups.append(group->text(QAccessible::Name));
    }
    EXPECT_EQ(groups, (QStringList{QStringLiteral("Theme"), QStringLiteral("Card Style")}));
}

TEST_F(SettingsWindowTest, TheWindowIsKeptAndItsPageCarriedOverWhileOpen)
{
    QWidget &window = controller().window();
    EXPECT_EQ(window.objectName(), QStringLiteral("TallowMarkSettingsWindow"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("TallowMark Settings"));
    EXPECT_EQ(window.minimumSize(), QSize(940, 680));

    controller().show(SettingsSection::data);
    QTest::mouseClick(controller().view().sidebar().rows()[1], Qt::LeftButton);
    EXPECT_EQ(controller().selectedSection(), SettingsSection::triggers);
    controller().show();
    EXPECT_EQ(controller().selectedSection(), SettingsSection::triggers);

    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keySequence(&window, QKeySequence::Close);
    EXPECT_FALSE(window.isVisible());

    controller().show();
    EXPECT_EQ(&controller().window(), &window);
    EXPECT_EQ(controller().selectedSection(), SettingsSection::general);

    // A wider window leaves the page column at most 760 wide.
    window.resize(1500, 900);
    QCoreApplication::processEvents();
    EXPECT_EQ(controller().page()->width(), 760);
}

TEST_F(SettingsWindowTest, PageChangesMoveUnlessMotionIsReduced)
{
    ViewEnvironment::setMotionEnabled(true);
    controller().show();
    SettingsView &view = controller().view();
    SettingsSectionRow *data = view.sidebar().rows()[4];
    QTest::mouseClick(data, Qt::LeftButton);
    EXPECT_TRUE(view.isAnimatingPageChange());
    EXPECT_LT(data->highlight(), 1.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view.isAnimatingPageChange() && data->highlight() == 1.0; }));

    service().setReduceMotion(true);
    SettingsSectionRow *triggers = view.sidebar().rows()[1];
    QTest::mouseClick(triggers, Qt::LeftButton);
    EXPECT_FALSE(view.isAnimatingPageChange());
    EXPECT_EQ(triggers->highlight(), 1.0);
    EXPECT_EQ(data->highlight(), 0.0);
    ViewEnvironment::setMotionEnabled(false);
}

TEST_F(SettingsWindowTest, ShowingTheWindowRereadsLaunchAtLoginAndTheStorage)
{
    SettingsService &settings = service();
    loginItem.currentStatus = LoginItem::Status::enabled;
    ASSERT_FALSE(settings.launchAtLoginEnabled());
    QFile file(store.support(QStringLiteral("Attachments/a.png")));
    ASSERT_TRUE(QDir().mkpath(store.support(QStringLiteral("Attachments"))));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1500, 'x'));
    file.close();

    auto &page = pageAt<GeneralSettingsView>(std::nullopt);
    EXPECT_TRUE(settings.launchAtLoginEnabled());
    EXPECT_TRUE(page.launchAtLoginSwitch().props().isOn);
    EXPECT_TRUE(QTest::qWaitFor([&] { return settings.storageSummary().attachmentsBytes == 1500; }, 10000));
}

TEST_F(SettingsWindowTest, GeneralShowsLaunchAtLoginAndHandsItsRequestsOn)
{
    auto &page = pageAt<GeneralSettingsView>(SettingsSection::general);
    EXPECT_EQ(page.launchAtLoginBadge().badgeProps(),
              (SettingsStatusBadge::Props{QStringLiteral("Off"), SettingsStatusTone::neutral}));
    EXPECT_NE(page.launchAtLoginBadge().focusPolicy() & Qt::TabFocus, 0) << "the state is read on Tab";
    EXPECT_EQ(page.visibleFeedbackBanner(), nullptr);

    QTest::mouseClick(&page.launchAtLoginSwitch(), Qt::LeftButton);
    EXPECT_EQ(loginItem.registrations, 1);
    EXPECT_TRUE(page.launchAtLoginSwitch().props().isOn);
    EXPECT_EQ(page.launchAtLoginBadge().badgeProps(),
              (SettingsStatusBadge::Props{QStringLiteral("Enabled"), SettingsStatusTone::enabled}));
    EXPECT_EQ(rowDetail(page, QStringLiteral("Launch at login")), QStringLiteral("TallowMark will open when you log in."));
    ASSERT_TRUE(page.visibleFeedbackBanner());
    EXPECT_EQ(page.visibleFeedbackBanner()->props(),
              (SettingsFeedbackBanner::Props{QStringLiteral("Launch at login enabled."), false}));

    // A refused change leaves the switch where the login item is.
    loginItem.failure = "permission denied";
    QTest::mouseClick(&page.launchAtLoginSwitch(), Qt::LeftButton);
    EXPECT_TRUE(page.launchAtLoginSwitch().props().isOn);
    EXPECT_TRUE(page.visibleFeedbackBanner()->props().failed);

    // Where launch at login cannot be offered, the switch is off and cannot be used.
    loginItem.available = false;
    service().refreshLaunchAtLoginStatus();
    EXPECT_FALSE(page.launchAtLoginSwitch().isEnabled());
    EXPECT_EQ(page.launchAtLoginBadge().badgeProps().text, QStringLiteral("Unavailable"));

    QTest::mouseClick(&button(page, QStringLiteral("Show onboarding")), Qt::LeftButton);
    QTest::mouseClick(&button(page, QStringLiteral("Open Dashboard")), Qt::LeftButton);
    QTest::mouseClick(&button(page, QStringLiteral("Quit")), Qt::LeftButton);
    EXPECT_EQ(onboardingRequests, 1);
    EXPECT_EQ(dashboardRequests, 1);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(rowDetail(page, QStringLiteral("Version")).startsWith(QStringLiteral("TallowMark ")));
}

TEST_F(SettingsWindowTest, AppearanceWritesThePreferencesAndTheOpenWindowFollowsAtOnce)
{
    SettingsService &settings = service();
    auto &page = pageAt<AppearanceSettingsView>(SettingsSection::appearance);
    SettingsView &view = controller().view();
    const auto glassCards = [&] {
        int count = 0;
        for (SettingsSurface *surface : controller().window().findChildren<SettingsSurface *>())
            count += surface->drawsGlass() ? 1 : 0;
        return count;
    };
    EXPECT_GT(glassCards(), 0);

    QTest::mouseClick(&button(page, QStringLiteral("Dark")), Qt::LeftButton);
    EXPECT_EQ(settings.themePreference(), ThemePreference::dark);
    QTest::mouseClick(&button(page, QStringLiteral("Solid")), Qt::LeftButton);
    EXPECT_EQ(settings.cardStylePreference(), CardStylePreference::solid);
    EXPECT_EQ(glassCards(), 0);
    QTest::mouseClick(&button(page, QStringLiteral("Frosted")), Qt::LeftButton);
    EXPECT_GT(glassCards(), 0);

    EXPECT_FALSE(view.drawsSolidBackground());
    QTest::mouseClick(&switchOf(page, QStringLiteral("Reduce transparency")), Qt::LeftButton);
    EXPECT_TRUE(settings.reduceTransparency());
    EXPECT_TRUE(view.drawsSolidBackground());
    EXPECT_EQ(glassCards(), 0);

    QTest::mouseClick(&switchOf(page, QStringLiteral("Reduce motion")), Qt::LeftButton);
    EXPECT_TRUE(settings.reduceMotion());
    EXPECT_FALSE(view.animatesChanges());
    EXPECT_TRUE(switchOf(page, QStringLiteral("Reduce motion")).props().isOn);
}

TEST_F(SettingsWindowTest, TriggersFollowBothServicesWhoeverChangesThem)
{
    auto &page = pageAt<TriggerSettingsView>(SettingsSection::triggers);
    HotCornerPicker &picker = page.cornerPicker();
    QTest::mouseClick(&picker, Qt::LeftButton, {}, HotCornerPicker::buttonRect(HotCorner::topLeft).center().toPoint());
    EXPECT_EQ(hotCorner.settings().corner, HotCorner::topLeft);
    EXPECT_EQ(picker.props().selection, HotCorner::topLeft);

    QList<SettingsSlider *> sliders = page.findChildren<SettingsSlider *>();
    ASSERT_EQ(sliders.size(), 3);
    QTest::keyClick(sliders[0], Qt::Key_Right);
    EXPECT_EQ(hotCorner.settings().hoverDelayMs, 275);
    QTest::mouseClick(sliders[2], Qt::LeftButton, {}, QPoint(0, sliders[2]->height() / 2));
    EXPECT_EQ(hotCorner.settings().cooldownMs, 0);
    EXPECT_TRUE(texts(page).contains(QStringLiteral("0 ms")));

    QTest::mouseClick(&switchOf(page, QStringLiteral("Enable hot corner")), Qt::LeftButton);
    EXPECT_FALSE(hotCorner.settings().enabled);
    EXPECT_FALSE(picker.isEnabled());
    EXPECT_FALSE(sliders[1]->isEnabled());

    service().resetHotCornerSettings();
    EXPECT_EQ(picker.props(), (HotCornerPicker::Props{HotCorner::bottomRight, true}));
    EXPECT_TRUE(texts(page).contains(QStringLiteral("250 ms")));
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// What the keyboard changes on the Triggers page is said as it shows: the corner the arrows chose,
// a slider's value with its unit, the recorder waiting, the shortcut recorded and the default put
// back (also when it was current).
TEST_F(SettingsWindowTest, TheCornerASlidersValueAndTheRecordersStatesAreSaid)
{
    auto &page = pageAt<TriggerSettingsView>(SettingsSection::triggers);
    QWidget &window = controller().window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto saysNow = [&](const QString &text) {
        const QList<QWidget *> announcers = window.findChildren<QWidget *>(QStringLiteral("Announcer"));
        return std::ranges::any_of(announcers, [&](QWidget *each) { return each->isVisible() && each->accessibleName() == text; });
    };
    const auto hideAll = [&] {
        for (QWidget *each : window.findChildren<QWidget *>(QStringLiteral("Announcer")))
            each->hide();
    };

    HotCornerPicker &picker = page.cornerPicker();
    picker.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&picker, Qt::Key_Up);
    EXPECT_EQ(picker.props().selection, HotCorner::topRight);
    EXPECT_TRUE(saysNow(QStringLiteral("Top Right")));

    // A slider's step is said with the unit the page shows.
    SettingsSlider *delay = page.findChildren<SettingsSlider *>().value(0);
    ASSERT_NE(delay, nullptr);
    delay->setFocus(Qt::TabFocusReason);
    QTest::keyClick(delay, Qt::Key_Right);
    EXPECT_EQ(hotCorner.settings().hoverDelayMs, 275);
    EXPECT_TRUE(saysNow(QStringLiteral("275 ms")));

    QAbstractButton &reset = button(page, QStringLiteral("Reset to default"));
    hideAll();
    QTest::mouseClick(&reset, Qt::LeftButton);
    EXPECT_TRUE(saysNow(QStringLiteral("Ctrl+Shift+Space"))) << "the default, though it was current";

    ShortcutRecorderChip &chip = page.recorder();
    chip.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&chip, Qt::Key_Space);
    ASSERT_TRUE(chip.props().recording);
    EXPECT_TRUE(QTest::qWaitFor([&] { return saysNow(QStringLiteral("Press new shortcut…")); }));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier,
                    KeyCodeTable::xKeyCode(40).value_or(0), 0, 0);
    QCoreApplication::sendEvent(&chip, &press);
    EXPECT_EQ(chip.label(), QStringLiteral("Ctrl+Alt+K"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return saysNow(QStringLiteral("Ctrl+Alt+K")); }));

    hideAll();
    QTest::mouseClick(&reset, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return saysNow(QStringLiteral("Ctrl+Shift+Space")); }));
    // Recording that ends with a new shortcut says the new one only, not the old one in between.
    QTest::keyClick(&chip, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saysNow(QStringLiteral("Press new shortcut…")); }));
    hideAll();
    QCoreApplication::sendEvent(&chip, &press);
    EXPECT_TRUE(QTest::qWaitFor([&] { return saysNow(QStringLiteral("Ctrl+Alt+K")); }));
    EXPECT_FALSE(saysNow(QStringLiteral("Ctrl+Shift+Space")));
}
#endif

TEST_F(SettingsWindowTest, ARecordedShortcutIsTakenFromTheDesktopAndARefusalShowsAtOnce)
{
    auto &page = pageAt<TriggerSettingsView>(SettingsSection::triggers);
    ShortcutRecorderChip &chip = page.recorder();
    EXPECT_EQ(chip.label(), QStringLiteral("Ctrl+Shift+Space"));
    EXPECT_EQ(rowDetail(page, QStringLiteral("Current shortcut")), QStringLiteral("Registered Ctrl+Shift+Space"));

    const auto record = [&](quint32 macKeyCode, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(&chip, Qt::LeftButton);
        QKeyEvent press(QEvent::KeyPress, key, modifiers, KeyCodeTable::xKeyCode(macKeyCode).value_or(0), 0, 0);
        QCoreApplication::sendEvent(&chip, &press);
    };
    record(40, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(hotKeys.registered, (std::pair<quint32, quint32>{40, 0x900}));
    EXPECT_EQ(shortcut.shortcut().displayString(), QStringLiteral("Ctrl+Alt+K"));
    EXPECT_EQ(chip.label(), QStringLiteral("Ctrl+Alt+K"));

    hotKeys.registrationStatus = 10; // BadAccess: another program holds the combination
    record(96, Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(chip.label(), QStringLiteral("Ctrl+F5"));
    EXPECT_EQ(rowDetail(page, QStringLiteral("Current shortcut")),
              QStringLiteral("Shortcut unavailable. Choose another shortcut."));
    const auto badges = page.findChildren<SettingsStatusBadge *>();
    ASSERT_EQ(badges.size(), 1);
    EXPECT_EQ(badges.front()->badgeProps(),
              (SettingsStatusBadge::Props{QStringLiteral("Needs a different shortcut"), SettingsStatusTone::attention}));
}

// A stored key without Ctrl, Alt or Super: the page shows it, says it is not used and why.
TEST_F(SettingsWindowTest, AStoredKeyWithoutCtrlAltOrSuperShowsAsUnusableAndWhy)
{
    auto &page = pageAt<TriggerSettingsView>(SettingsSection::triggers);
    shortcut.updateShortcut(GlobalShortcut{96, 0, QString(), QStringLiteral("F5")});
    EXPECT_EQ(page.recorder().label(), QStringLiteral("F5"));
    EXPECT_FALSE(hotKeys.registered.has_value());
    EXPECT_EQ(rowDetail(page, QStringLiteral("Current shortcut")),
              QStringLiteral("F5 is not used: without Ctrl, Alt or Super it would take that key from every app. "
                             "Choose another shortcut."));
    const auto badges = page.findChildren<SettingsStatusBadge *>();
    ASSERT_EQ(badges.size(), 1);
    EXPECT_EQ(badges.front()->badgeProps(),
              (SettingsStatusBadge::Props{QStringLiteral("Needs a different shortcut"), SettingsStatusTone::attention}));
}

TEST_F(SettingsWindowTest, WhileRecordingTheWindowsOwnShortcutsAreKeysToRecord)
{
    auto &page = pageAt<TriggerSettingsView>(SettingsSection::triggers);
    QWidget &window = controller().window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(&page.recorder(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.recorder().hasFocus(); }));

    // As the desktop delivers it: first offered to the focused widget, then to the window's shortcuts.
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Close);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(page.isRecordingShortcut());
    // The offscreen desktop names no key's place, so the press is refused rather than stored.
    EXPECT_EQ(beeps, 1);
}

// After a card met an app in front it could not read, the Permissions page says so once, under
// project-aware notes; the pages built after it do not.
TEST_F(SettingsWindowTest, AnUnreadableAppInFrontIsToldOnceOnThePermissionsPage)
{
    const ScopedDesktopSession wayland(DesktopSession::Kind::wayland);
    trust.trusted = true;
    EXPECT_FALSE(pageAt<PermissionSettingsView>(SettingsSection::permissions).accessibilityCard().shownWarning().has_value());

    workspace.unreadableFront = true;
    activeApp.captureContextForTrigger(OverlayTriggerSource::globalShortcut);
    pageAt<GeneralSettingsView>(SettingsSection::general);
    auto &told = pageAt<PermissionSettingsView>(SettingsSection::permissions);
    EXPECT_EQ(told.accessibilityCard().shownWarning(),
              QStringLiteral("The app in front could not be read on this Wayland desktop. Notes taken over it are filed "
                             "under the file manager."));
    EXPECT_EQ(told.accessibilityCard().badge().badgeProps().text, QStringLiteral("Enabled"));

    pageAt<GeneralSettingsView>(SettingsSection::general);
    EXPECT_FALSE(pageAt<PermissionSettingsView>(SettingsSection::permissions).accessibilityCard().shownWarning().has_value());
}

// The desktop's own switch turned (GNOME's accessibility switch, KWin's script run): the page follows
// at once, without Check Again, and the line about a window met before windows could be read goes.
TEST_F(SettingsWindowTest, ThePermissionsPageFollowsTheDesktopsSwitchLive)
{
    const ScopedDesktopSession wayland(DesktopSession::Kind::wayland, QStringLiteral("GNOME"));
    trust.trusted = false;
    permissions.setPollingInterval(std::chrono::hours(1));
    workspace.unreadableFront = true;
    activeApp.captureContextForTrigger(OverlayTriggerSource::globalShortcut);
    pageAt<GeneralSettingsView>(SettingsSection::general);
    auto &page = pageAt<PermissionSettingsView>(SettingsSection::permissions);
    SettingsPermissionCard &accessibility = page.accessibilityCard();
    EXPECT_EQ(accessibility.badge().badgeProps().text, QStringLiteral("Not enabled"));
    ASSERT_TRUE(accessibility.shownWarning().has_value());

    trust.trusted = true;
    ASSERT_TRUE(trust.onTrustChanged);
    trust.onTrustChanged();
    EXPECT_EQ(accessibility.badge().badgeProps(),
              (SettingsStatusBadge::Props{QStringLiteral("Enabled"), SettingsStatusTone::enabled}));
    EXPECT_FALSE(accessibility.shownWarning().has_value());

    // Turned off again: the page says so at once too.
    trust.trusted = false;
    trust.onTrustChanged();
    EXPECT_NE(accessibility.badge().badgeProps().tone, SettingsStatusTone::enabled);
}

// The longest notes of the Permissions page (a Wayland session's, with the warning about the app in
// front) wrap to as many lines as each width needs, and every line is shown, at every width the
// window can take.
TEST_F(SettingsWindowTest, ThePermissionsNotesShowEveryLineAtEveryWindowWidth)
{
    for (const QString &desktop : {QString(), QStringLiteral("GNOME"), QStringLiteral("KDE")}) {
        const ScopedDesktopSession wayland(DesktopSession::Kind::wayland, desktop);
        workspace.unreadableFront = true;
        activeApp.captureContextForTrigger(OverlayTriggerSource::globalShortcut);
        pageAt<GeneralSettingsView>(SettingsSection::general);
        auto &page = pageAt<PermissionSettingsView>(SettingsSection::permissions);
        QWidget &window = controller().window();
        for (const int width : {window.minimumWidth(), 960, 980, 1000, 1040, 1100, 1200, 1400, 1800}) {
            window.resize(width, window.height());
            QApplication::processEvents();
            for (TextLabel *label : page.findChildren<TextLabel *>()) {
                if (!label->isVisibleTo(&page) || !label->hasHeightForWidth())
                    continue;
                EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                    << "desktop " << desktop.toStdString() << ", window " << width << " wide: "
                    << label->props().text.toStdString();
            }
        }
    }
}

TEST_F(SettingsWindowTest, PermissionsShowTheServicesStateAndAskForIt)
{
    trust.trusted = false;
    permissions.setPollingInterval(std::chrono::hours(1));
    const int checksBefore = trust.checks;
    auto &page = pageAt<PermissionSettingsView>(SettingsSection::permissions);
    EXPECT_GT(trust.checks, checksBefore); // checked when the page came on screen
    EXPECT_FALSE(permissions.isPolling());

    SettingsPermissionCard &accessibility = page.accessibilityCard();
    EXPECT_EQ(accessibility.badge().badgeProps(),
              (SettingsStatusBadge::Props{QStringLiteral("Not enabled"), SettingsStatusTone::neutral}));
    EXPECT_EQ(accessibility.primaryButton().text(), QStringLiteral("Check Again")) << "nothing to enable here";
    QTest::mouseClick(&accessibility.primaryButton(), Qt::LeftButton);
    EXPECT_TRUE(permissions.hasRequestedAccessibilityPermission());
    EXPECT_EQ(accessibility.badge().badgeProps(),
              (SettingsStatusBadge::Props{QStringLiteral("Unavailable on this desktop"), SettingsStatusTone::attention}));
    EXPECT_EQ(accessibility.primaryButton().text(), QStringLiteral("Check Again"));
    EXPECT_TRUE(accessibility.shownWarning().has_value());

    // Back in the application with the request still open: the poll starts again.
    permissions.startAccessibilityPolling(QStringLiteral("test"));
    const int ticks = permissions.remainingPollingAttempts();
    controller().applicationBecameActive();
    EXPECT_TRUE(permissions.isPolling());
    EXPECT_GE(permissions.remainingPollingAttempts(), ticks);

    trust.trusted = true;
    controller().applicationBecameActive();
    EXPECT_EQ(accessibility.badge().badgeProps(),
              (SettingsStatusBadge::Props{QStringLiteral("Enabled"), SettingsStatusTone::enabled}));
    EXPECT_TRUE(accessibility.primaryButton().isHidden()) << "no greyed button repeats the status";
    EXPECT_FALSE(accessibility.shownWarning().has_value());

    // Website notes turn on the session's accessibility switch, so the user is asked first.
    SettingsPermissionCard &website = page.websiteNotesCard();
    ASSERT_TRUE(website.visibleSecondaryButton()); // the fake desktop starts with the switch on
    browserAccessibility.turnSwitch(false);
    EXPECT_EQ(website.badge().badgeProps().text, QStringLiteral("Not enabled"));
    EXPECT_EQ(website.visibleSecondaryButton(), nullptr);
    confirmAnswer = false;
    QTest::mouseClick(&website.primaryButton(), Qt::LeftButton);
    EXPECT_EQ(questions, QStringList{QStringLiteral("Turn on website notes?")});
    EXPECT_TRUE(browserAccessibility.switchRequests.isEmpty());
    EXPECT_FALSE(browser.hasRequestedBrowserURLAccess());

    // Said yes, with no browser running: the switch is on and the card says what is missing, in
    // the onboarding's words (not "Unavailable" beside "Turn Off").
    confirmAnswer = true;
    QTest::mouseClick(&website.primaryButton(), Qt::LeftButton);
    EXPECT_EQ(browserAccessibility.switchRequests, QList<bool>{true});
    EXPECT_EQ(website.badge().badgeProps(),
              (SettingsStatusBadge::Props{QStringLiteral("Needs setup"), SettingsStatusTone::attention}));
    EXPECT_EQ(website.shownWarning(), browser.lastFailureMessage());

    // While the switch is on the page offers to turn it off again, in the words it turned it on.
    ASSERT_TRUE(website.visibleSecondaryButton());
    EXPECT_EQ(website.visibleSecondaryButton()->text(), QStringLiteral("Disable Website Notes"));
    QTest::mouseClick(website.visibleSecondaryButton(), Qt::LeftButton);
    EXPECT_EQ(browserAccessibility.switchRequests, (QList<bool>{true, false}));
    EXPECT_EQ(website.visibleSecondaryButton(), nullptr);

    // No button on the page promises a settings pane this desktop does not have.
    for (QAbstractButton *candidate : page.findChildren<QAbstractButton *>())
        EXPECT_NE(candidate->text(), QStringLiteral("Open System Settings"));
}

// The keyboard stays on the transfer button it pressed while the file chooser and the transfer
// run: never passed on to a "Clear" that a second Space would press.
TEST_F(SettingsWindowTest, ATransferKeepsTheKeyboardOnItsButton)
{
    auto &page = pageAt<DataSettingsView>(SettingsSection::data);
    QWidget &window = controller().window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QAbstractButton &exportJSON = button(page, QStringLiteral("Export JSON"));
    KeyboardNavigation::focusByKeyboard(&exportJSON);
    QTest::keyClick(&exportJSON, Qt::Key_Space);
    ASSERT_EQ(handDriven.calls.size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), &exportJSON);
    handDriven.calls[0].exportCompletion(std::optional<TallowMarkExportResult>(
        TallowMarkExportResult{QStringLiteral("/tmp/b.tallowmarkbackup"), 1, 2, 3}));
    EXPECT_EQ(QApplication::focusWidget(), &exportJSON);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // The result is read out as it shows, the keyboard staying where it is.
    ASSERT_TRUE(page.visibleFeedbackBanner());
    const QString result = page.visibleFeedbackBanner()->props().message;
    EXPECT_TRUE(std::ranges::any_of(window.findChildren<QWidget *>(QStringLiteral("Announcer")), [&](QWidget *each) {
        return each->isVisible() && each->accessibleName() == result;
    })) << result.toStdString();
#endif
}

TEST_F(SettingsWindowTest, DataShowsTheStorageAndTheTransfersAndRunsTheActions)
{
    SettingsService &settings = service();
    ASSERT_TRUE(QDir().mkpath(store.support(QStringLiteral("FaviconCache"))));
    QFile favicon(store.support(QStringLiteral("FaviconCache/example.com.png")));
    ASSERT_TRUE(favicon.open(QIODevice::WriteOnly));
    favicon.write(QByteArray(2000, 'x'));
    favicon.close();

    auto &page = pageAt<DataSettingsView>(SettingsSection::data);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settings.storageSummary().faviconBytes == 2000; }, 10000));
    const auto chips = page.storageChips();
    ASSERT_EQ(chips.size(), 4);
    EXPECT_EQ(chips[2], (std::pair{QStringLiteral("Cache"), QStringLiteral("2 KB")}));
    EXPECT_EQ(rowDetail(page, QStringLiteral("Data location")),
              TallowMarkReleaseConfiguration::applicationSupportURL(settings.fileManager()));

    QTest::mouseClick(&button(page, QStringLiteral("Export JSON")), Qt::LeftButton);
    ASSERT_EQ(handDriven.calls.size(), 1u);
    // One transfer at a time: a press of any transfer button meanwhile starts nothing.
    for (QAbstractButton *transfer : page.transferButtons())
        QTest::mouseClick(transfer, Qt::LeftButton);
    EXPECT_EQ(handDriven.calls.size(), 1u);
    EXPECT_TRUE(button(page, QStringLiteral("Show in Folder")).isEnabled());
    EXPECT_EQ(page.visibleProgress(), nullptr);
    handDriven.calls[0].progress(settingstest::step(1));
    ASSERT_TRUE(page.visibleProgress());
    EXPECT_EQ(page.visibleProgress()->props().progress, settingstest::step(1));
    handDriven.calls[0].exportCompletion(std::optional<TallowMarkExportResult>(
        TallowMarkExportResult{QStringLiteral("/tmp/b.tallowmarkbackup"), 1, 2, 3}));
    EXPECT_EQ(page.visibleProgress(), nullptr);
    for (QAbstractButton *transfer : page.transferButtons())
        EXPECT_TRUE(transfer->isEnabled());
    ASSERT_TRUE(page.visibleFeedbackBanner());
    EXPECT_FALSE(page.visibleFeedbackBanner()->props().failed);

    const QList<QAbstractButton *> clears = [&] {
        QList<QAbstractButton *> result;
        for (QAbstractButton *candidate : page.findChildren<QAbstractButton *>())
            if (candidate->text() == QStringLiteral("Clear"))
                result.append(candidate);
        return result;
    }();
    ASSERT_EQ(clears.size(), 3);
    QTest::mouseClick(clears[0], Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(favicon.fileName()));
    EXPECT_EQ(page.visibleFeedbackBanner()->props(),
              (SettingsFeedbackBanner::Props{QStringLiteral("Cleared favicon cache."), false}));

    QTest::mouseClick(&button(page, QStringLiteral("Show in Folder")), Qt::LeftButton);
    EXPECT_EQ(workspace.revealedPaths.size(), 1);
}

TEST_F(SettingsWindowTest, AReportStaysOnThePageItCameFromAndOnAbout)
{
    QTest::mouseClick(&pageAt<GeneralSettingsView>(SettingsSection::general).launchAtLoginSwitch(), Qt::LeftButton);
    ASSERT_TRUE(pageAt<GeneralSettingsView>(SettingsSection::general).visibleFeedbackBanner());
    EXPECT_EQ(pageAt<DataSettingsView>(SettingsSection::data).visibleFeedbackBanner(), nullptr);
    AboutSettingsView &about = pageAt<AboutSettingsView>(SettingsSection::about);
    ASSERT_TRUE(about.visibleFeedbackBanner()) << "About shows the last report, wherever it was made";
    EXPECT_EQ(about.visibleFeedbackBanner()->props().message, QStringLiteral("Launch at login enabled."));
    // Back where it came from, the report is still there until the next one replaces it.
    GeneralSettingsView &general = pageAt<GeneralSettingsView>(SettingsSection::general);
    ASSERT_TRUE(general.visibleFeedbackBanner());
    EXPECT_EQ(general.visibleFeedbackBanner()->props().message, QStringLiteral("Launch at login enabled."));

    // A report made on the Data page moves the banner there.
    DataSettingsView &data = pageAt<DataSettingsView>(SettingsSection::data);
    QTest::mouseClick(&button(data, QStringLiteral("Show in Folder")), Qt::LeftButton);
    ASSERT_TRUE(data.visibleFeedbackBanner());
    const QString dataReport = data.visibleFeedbackBanner()->props().message;
    EXPECT_EQ(pageAt<GeneralSettingsView>(SettingsSection::general).visibleFeedbackBanner(), nullptr);
    AboutSettingsView &aboutAfterData = pageAt<AboutSettingsView>(SettingsSection::about);
    ASSERT_TRUE(aboutAfterData.visibleFeedbackBanner());
    EXPECT_EQ(aboutAfterData.visibleFeedbackBanner()->props().message, dataReport);

    // An export's result, made on the Data page, is on About too.
    DataSettingsView &dataAgain = pageAt<DataSettingsView>(SettingsSection::data);
    QTest::mouseClick(&button(dataAgain, QStringLiteral("Export JSON")), Qt::LeftButton);
    ASSERT_EQ(handDriven.calls.size(), 1u);
    handDriven.calls[0].exportCompletion(std::optional<TallowMarkExportResult>(
        TallowMarkExportResult{QStringLiteral("/tmp/b.tallowmarkbackup"), 1, 2, 3}));
    ASSERT_TRUE(dataAgain.visibleFeedbackBanner());
    const QString exportReport = dataAgain.visibleFeedbackBanner()->props().message;
    AboutSettingsView &aboutAfterExport = pageAt<AboutSettingsView>(SettingsSection::about);
    ASSERT_TRUE(aboutAfterExport.visibleFeedbackBanner());
    EXPECT_EQ(aboutAfterExport.visibleFeedbackBanner()->props().message, exportReport);
}

TEST_F(SettingsWindowTest, DebugShowsWhatTheCaptureSeesAndResets)
{
    SettingsService &settings = service();
    std::unique_ptr<DebugSettingsView> page(controller().pages().buildDebugPage());
    const auto reading = [&](const QList<DebugSettingsView::Reading> &readings, const QString &label) {
        for (const auto &entry : readings)
            if (entry.label == label)
                return entry.value;
        return QStringLiteral("(none)");
    };
    EXPECT_EQ(reading(page->props().liveState, QStringLiteral("Current active app")), activeApp.activeApp().appName);
    EXPECT_EQ(reading(page->props().liveState, QStringLiteral("Current window title")), QStringLiteral("Unavailable"));
    EXPECT_EQ(reading(page->props().liveState, QStringLiteral("Database path")), settings.databasePath());
    EXPECT_EQ(reading(page->props().diagnostics, QStringLiteral("Onboarding completed")), QStringLiteral("Not completed"));
    EXPECT_EQ(reading(page->props().diagnostics, QStringLiteral("Onboarding version")), QStringLiteral("Unset"));
    EXPECT_EQ(reading(page->props().diagnostics, QStringLiteral("Last browser permission detail")), QStringLiteral("None"));
    EXPECT_FALSE(page->showsContextInspector());
    EXPECT_FALSE(page->showsDiagnostics());

    QTest::mouseClick(&switchOf(*page, QStringLiteral("Show context inspector")), Qt::LeftButton);
    QTest::mouseClick(&switchOf(*page, QStringLiteral("Show logs")), Qt::LeftButton);
    EXPECT_TRUE(settings.showContextInspector());
    EXPECT_TRUE(settings.showLogs());
    EXPECT_TRUE(page->showsContextInspector());
    EXPECT_TRUE(page->showsDiagnostics());

    hotCorner.updateSettings({false, HotCorner::topLeft, 30, 900, 0});
    QTest::mouseClick(&button(*page, QStringLiteral("Reset hot corner")), Qt::LeftButton);
    EXPECT_EQ(hotCorner.settings(), HotCornerSettings{});
    ASSERT_TRUE(page->visibleFeedbackBanner());
    EXPECT_EQ(page->visibleFeedbackBanner()->props().message, QStringLiteral("Hot corner settings reset."));

    onboarding.markCompleted();
    EXPECT_EQ(reading(page->props().diagnostics, QStringLiteral("Onboarding completed")), QStringLiteral("Completed"));
    QTest::mouseClick(&button(*page, QStringLiteral("Reset beta data")), Qt::LeftButton);
    EXPECT_FALSE(page->showsContextInspector());
    EXPECT_FALSE(page->showsDiagnostics());
    EXPECT_FALSE(onboarding.hasCompletedOnboarding());
}

TEST_F(SettingsWindowTest, AboutOpensTheWebSiteAndShowsTheLastReport)
{
    service().resetOnboarding();
    auto &page = pageAt<AboutSettingsView>(SettingsSection::about);
    ASSERT_TRUE(page.visibleFeedbackBanner());
    EXPECT_EQ(page.visibleFeedbackBanner()->props().message,
              QStringLiteral("Onboarding reset. It will appear again on next launch."));
    EXPECT_EQ(rowDetail(page, QStringLiteral("Website")), TallowMarkReleaseConfiguration::websiteURL().toString());
    QTest::mouseClick(&button(page, QStringLiteral("Open Website")), Qt::LeftButton);
    EXPECT_EQ(workspace.openedURLs, QList<QUrl>{TallowMarkReleaseConfiguration::websiteURL()});
}

} // namespace
} // namespace tallowmark
