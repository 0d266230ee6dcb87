#include "core/EnumText.h"
#include "store/SettingsKey.h"
#include "support/InMemoryUserDefaults.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace tallowmark {
namespace {

enum class Shade { light, dark };
inline constexpr EnumText<Shade, 2> shadeText{{{{Shade::light, "light"}, {Shade::dark, "dark"}}}};

QString formerFlagKey() { return QStringLiteral("former.flag"); }

TEST(SettingsKeyTest, AbsentOrUnreadableValuesReadAsTheDefault)
{
    InMemoryUserDefaults defaults;
    const SettingsKey<bool> lenient{"flag", true};
    const SettingsKey<bool, StrictBool> strict{"flag", false};
    const SettingsKey<QString> text{"text", QStringLiteral("none")};
    const SettingsKey<qint64> count{"count", 7};
    const SettingsKey<Shade, EnumSettingsValue<shadeText>> shade{"shade", Shade::light};

    EXPECT_TRUE(lenient.read(defaults)) << "absent is the default, not false";
    EXPECT_FALSE(lenient.isSet(defaults));
    EXPECT_EQ(text.read(defaults), QStringLiteral("none"));
    EXPECT_EQ(count.read(defaults), 7);
    EXPECT_EQ(shade.read(defaults), Shade::light);

    struct Case {
        const char *name;
        QVariant stored;
        bool lenientReads;
        bool strictReads;
    };
    const Case cases[] = {
        {"stored true", true, true, true},
        {"stored false", false, false, false},
        {"text yes", QStringLiteral("yes"), true, false},
        {"number 0", qint64(0), false, false},
        {"a list", QVariantList{true}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        defaults.setObject(QStringLiteral("flag"), c.stored);
        EXPECT_EQ(lenient.read(defaults), c.lenientReads);
        EXPECT_EQ(strict.read(defaults), c.strictReads);
    }

    defaults.setObject(QStringLiteral("text"), qint64(3));
    EXPECT_EQ(text.read(defaults), QStringLiteral("none")) << "a number is no text";
    shade.write(defaults, Shade::dark);
    EXPECT_EQ(defaults.object(QStringLiteral("shade")), QVariant(QStringLiteral("dark"))) << "kept as its word";
    EXPECT_EQ(shade.read(defaults), Shade::dark);
    defaults.setString(QStringLiteral("shade"), QStringLiteral("Dark"));
    EXPECT_EQ(shade.read(defaults), Shade::light) << "an unknown word";
    shade.remove(defaults);
    EXPECT_FALSE(shade.isSet(defaults));
}

TEST(SettingsKeyTest, TheFormerValueIsTakenOverOnlyWhileTheKeyHoldsNothing)
{
    InMemoryUserDefaults defaults;
    const SettingsKey<bool> flag{"current.flag", false, &formerFlagKey};
    EXPECT_EQ(flag.legacyName(), QStringLiteral("former.flag"));
    EXPECT_FALSE(flag.readLegacy(defaults));

    defaults.setBool(formerFlagKey(), true);
    EXPECT_TRUE(flag.readLegacy(defaults));
    flag.takeOverLegacyValue(defaults);
    EXPECT_TRUE(flag.read(defaults));
    EXPECT_TRUE(defaults.hasValue(formerFlagKey())) << "the former key stays";

    flag.write(defaults, false);
    flag.takeOverLegacyValue(defaults);
    EXPECT_FALSE(flag.read(defaults)) << "a value of its own is never replaced";

    const SettingsKey<bool> withoutFormer{"new.flag", false};
    withoutFormer.takeOverLegacyValue(defaults);
    EXPECT_FALSE(withoutFormer.isSet(defaults));
    EXPECT_EQ(withoutFormer.legacyName(), std::nullopt);
}

} // namespace
} // namespace tallowmark
