#include "overlay/GlobalShortcut.h"
#include "support/InMemoryUserDefaults.h"
#include "support/QtPrinters.h"
#include "support/ScopedLanguage.h"

#include <gtest/gtest.h>

using namespace tallowmark;

TEST(GlobalShortcutTest, RecordsKeyPressesWithCtrlAltOrSuper)
{
    struct Case {
        const char *name;
        RecordedKeyEvent event;
        std::optional<GlobalShortcut> expected;
        bool beeps;
    };
    const Case cases[] = {
        {"Ctrl+Shift+K", {40, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("k")},
         GlobalShortcut{40, 768, QStringLiteral("k"), QStringLiteral("K")}, false},
        {"Alt+Super+F5", {96, Qt::AltModifier | Qt::MetaModifier, QString()},
         GlobalShortcut{96, 0x1800, QString(), QStringLiteral("F5")}, false},
        {"Ctrl+Space", {49, Qt::ControlModifier, QStringLiteral(" ")},
         GlobalShortcut{49, 0x100, QStringLiteral(" "), QStringLiteral("Space")}, false},
        {"Ctrl+Return", {36, Qt::ControlModifier, QStringLiteral("\r")},
         GlobalShortcut{36, 0x100, QStringLiteral("\r"), QStringLiteral("Return")}, false},
        {"Ctrl+Backspace", {51, Qt::ControlModifier, QString()},
         GlobalShortcut{51, 0x100, QString(QChar(0x7f)), QStringLiteral("Delete")}, false},
        {"a key without name or characters", {105, Qt::ControlModifier, QString()},
         GlobalShortcut{105, 0x100, QString(), QStringLiteral("Key 105")}, false},
        {"keypad and group flags are dropped", {40, Qt::ControlModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier,
                                                QStringLiteral("k")},
         GlobalShortcut{40, 0x100, QStringLiteral("k"), QStringLiteral("K")}, false},
        {"Shift alone is not enough", {0, Qt::ShiftModifier, QStringLiteral("a")}, std::nullopt, true},
        {"no modifier", {0, Qt::NoModifier, QStringLiteral("a")}, std::nullopt, true},
        {"Escape records nothing, silently", {53, Qt::ControlModifier, QString(QChar(0x1b))}, std::nullopt, false},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        bool beeped = false;
        EXPECT_EQ(GlobalShortcut::from(testCase.event, [&] { beeped = true; }), testCase.expected);
        EXPECT_EQ(beeped, testCase.beeps);
    }
}

TEST(GlobalShortcutTest, ShowsInLinuxWords)
{
    struct Case {
        GlobalShortcut shortcut;
        const char *display;
        QKeySequence sequence;
    };
    const Case cases[] = {
        {GlobalShortcut{}, "Ctrl+Shift+Space", QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Space)},
        {GlobalShortcut{40, 0x900, QStringLiteral("k"), QStringLiteral("K")}, "Ctrl+Alt+K",
         QKeySequence(Qt::ControlModifier | Qt::AltModifier | Qt::Key_K)},
        {GlobalShortcut{40, 0x1000, QStringLiteral("k"), QStringLiteral("K")}, "Super+K",
         QKeySequence(Qt::MetaModifier | Qt::Key_K)},
        {GlobalShortcut{96, 0x1a00, QString(), QStringLiteral("F5")}, "Shift+Alt+Super+F5",
         QKeySequence(Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier | Qt::Key_F5)},
        {GlobalShortcut{51, 0x100, QString(QChar(0x7f)), QStringLiteral("Delete")}, "Ctrl+Backspace",
         QKeySequence(Qt::ControlModifier | Qt::Key_Backspace)},
        {GlobalShortcut{117, 0x100, QString(), QStringLiteral("Forward Delete")}, "Ctrl+Delete",
         QKeySequence(Qt::ControlModifier | Qt::Key_Delete)},
        {GlobalShortcut{105, 0x100, QString(), QStringLiteral("Key 105")}, "Ctrl+Key 105",
         QKeySequence(Qt::ControlModifier | Qt::Key_F13)},
        {GlobalShortcut{93, 0x100, QString(), QStringLiteral("Key 93")}, "Ctrl+Key 93", QKeySequence()},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.display);
        EXPECT_EQ(testCase.shortcut.displayString(), QString::fromUtf8(testCase.display));
        EXPECT_EQ(testCase.shortcut.keySequence(), testCase.sequence);
    }
}

TEST(GlobalShortcutTest, ShowsTheKeyNamesOfTheUsersLanguage)
{
    const ScopedLanguage german(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        GlobalShortcut shortcut;
        const char *display;
    } cases[] = {
        {GlobalShortcut{}, "Strg+Umschalt+Leertaste"},
        {GlobalShortcut{40, 0x900, QStringLiteral("k"), QStringLiteral("K")}, "Strg+Alt+K"},
        {GlobalShortcut{117, 0x100, QString(), QStringLiteral("Forward Delete")}, "Strg+Entf"},
        {GlobalShortcut{123, 0x1000, QString(), QStringLiteral("\u2190")}, "Super+\u2190"},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.display);
        EXPECT_EQ(testCase.shortcut.displayString(), QString::fromUtf8(testCase.display));
    }
}

TEST(GlobalShortcutTest, StoredFormNeedsFourTypedFieldsAndIsReadAsStored)
{
    InMemoryUserDefaults defaults;
    EXPECT_EQ(GlobalShortcut::load(defaults), GlobalShortcut{});

    const GlobalShortcut recorded{40, 0x900, QStringLiteral("k"), QStringLiteral("K")};
    recorded.store(defaults);
    EXPECT_EQ(GlobalShortcut::fromJson(defaults.data(GlobalShortcut::storageKey())), recorded);
    EXPECT_EQ(GlobalShortcut::load(defaults), recorded);

    struct Case {
        const char *name;
        const char *json;
    };
    const Case unreadable[] = {
        {"missing key", R"({"keyCode":40,"carbonModifiers":256,"keyEquivalent":"k"})"},
        {"text for a number", R"({"keyCode":"40","carbonModifiers":256,"keyEquivalent":"k","keyDisplay":"K"})"},
        {"negative key code", R"({"keyCode":-1,"carbonModifiers":256,"keyEquivalent":"k","keyDisplay":"K"})"},
        {"fractional modifiers", R"({"keyCode":40,"carbonModifiers":256.5,"keyEquivalent":"k","keyDisplay":"K"})"},
    };
    for (const Case &testCase : unreadable) {
        SCOPED_TRACE(testCase.name);
        EXPECT_FALSE(GlobalShortcut::fromJson(QByteArray(testCase.json)).has_value());
        defaults.setData(GlobalShortcut::storageKey(), QByteArray(testCase.json));
        EXPECT_EQ(GlobalShortcut::load(defaults), GlobalShortcut{});
    }

    // A combination that would take a key from every app is still the user's: read as stored.
    const struct {
        GlobalShortcut stored;
        bool takesAKeyFromEveryApp;
    } readable[] = {
        {GlobalShortcut{96, 0, QString(), QStringLiteral("F5")}, true},
        {GlobalShortcut{40, 0x200, QStringLiteral("k"), QStringLiteral("K")}, true},
        {GlobalShortcut{40, 0x300, QStringLiteral("k"), QStringLiteral("K")}, false},
        {GlobalShortcut{40, 0xa00, QStringLiteral("k"), QStringLiteral("K")}, false},
        {GlobalShortcut{40, 0x1000, QStringLiteral("k"), QStringLiteral("K")}, false},
    };
    for (const auto &testCase : readable) {
        SCOPED_TRACE(qPrintable(testCase.stored.displayString()));
        testCase.stored.store(defaults);
        EXPECT_EQ(GlobalShortcut::load(defaults), testCase.stored);
        EXPECT_EQ(testCase.stored.takesAKeyFromEveryApp(), testCase.takesAKeyFromEveryApp);
    }
}

TEST(GlobalShortcutTest, TakesOverTheFormerProductsShortcutOnce)
{
    InMemoryUserDefaults defaults;
    const QByteArray former = R"({"keyCode":40,"carbonModifiers":768,"keyEquivalent":"k","keyDisplay":"K"})";
    defaults.setData(GlobalShortcut::formerStorageKey(), former);
    EXPECT_EQ(GlobalShortcut::load(defaults).keyCode, 40u);
    EXPECT_EQ(defaults.data(GlobalShortcut::storageKey()), former);
    EXPECT_TRUE(defaults.hasValue(GlobalShortcut::formerStorageKey()));
}
