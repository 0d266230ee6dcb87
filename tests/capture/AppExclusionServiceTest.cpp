#include "capture/AppExclusionService.h"
#include "platform/InfoDictionary.h"
#include "store/LegacyProductMigration.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace tallowmark {
namespace {

class AppExclusionServiceTest : public ::testing::Test {
protected:
    AppExclusionServiceTest()
        : m_info(QVariantMap{{QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.TallowMark.App")},
                             {QStringLiteral("CFBundleDisplayName"), QStringLiteral("Margin Notes")}},
                 QString())
    {
        InfoDictionary::setMainForTesting(&m_info);
    }
    ~AppExclusionServiceTest() override { InfoDictionary::setMainForTesting(nullptr); }

    InfoDictionary m_info;
};

TEST_F(AppExclusionServiceTest, FieldsComeFromTheInfoValues)
{
    const AppExclusionService service;
    EXPECT_EQ(service.ownBundleIdentifier(), QStringLiteral("com.tallowmark.app"));
    EXPECT_EQ(service.ownDisplayName(), QStringLiteral("margin notes"));
    EXPECT_TRUE(service.knownIgnoredNameFragments().contains(QStringLiteral("tallowmark")));
    EXPECT_TRUE(service.knownIgnoredNameFragments().contains(LegacyProductMigration::lowercaseName()));
}

TEST_F(AppExclusionServiceTest, RecognisesTheProgramAndTheFormerProduct)
{
    struct Case {
        const char *intent;
        std::optional<QString> bundleIdentifier;
        std::optional<QString> appName;
        bool expected;
    };
    const Case cases[] = {
        {"own identifier in other letter case, no name", QStringLiteral("COM.TALLOWMARK.APP"), std::nullopt, true},
        {"own identifier whatever the name", QStringLiteral("com.tallowmark.app"), QStringLiteral("Safari"), true},
        {"display name with blanks, no identifier", std::nullopt, QStringLiteral("  Margin Notes \n"), true},
        {"product word inside a name", QStringLiteral("org.example.helper"), QStringLiteral("TallowMark Helper"), true},
        {"former product under another identifier", QStringLiteral("com.other.app"), QStringLiteral(" ") + LegacyProductMigration::displayName() + QStringLiteral(" "), true},
        {"both absent", std::nullopt, std::nullopt, false},
        {"other identifier, no name", QStringLiteral("com.other.tallowmark"), std::nullopt, false},
        {"ordinary application", QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox"), false},
        {"identifier is compared whole", QStringLiteral("com.tallowmark.app.helper"), QStringLiteral("Helper"), false},
    };
    const AppExclusionService service;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.intent);
        EXPECT_EQ(service.isTallowMarkApp(c.bundleIdentifier, c.appName), c.expected);
    }
}

TEST(AppExclusionServiceDefaultsTest, BuiltInInfoExcludesTheProgramItself)
{
    const AppExclusionService service;
    EXPECT_TRUE(service.isTallowMarkApp(QStringLiteral("com.tallowmark.app"), std::nullopt));
    EXPECT_TRUE(service.isTallowMarkApp(std::nullopt, QStringLiteral("TallowMark")));
}

} // namespace
} // namespace tallowmark
