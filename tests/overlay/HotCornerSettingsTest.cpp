#include "overlay/HotCornerSettings.h"
#include "support/InMemoryUserDefaults.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tallowmark;

namespace {

struct DecodeCase {
    const char *name;
    const char *json;
    std::optional<HotCornerSettings> expected;
};

const DecodeCase decodeCases[] = {
    {"all five fields", R"({"enabled":true,"corner":"topLeft","activationZoneSize":24.5,"hoverDelayMs":400,"cooldownMs":0})",
     HotCornerSettings{true, HotCorner::topLeft, 24.5, 400, 0}},
    {"a missing field", R"({"enabled":true,"corner":"topLeft","activationZoneSize":24.5,"hoverDelayMs":400})", std::nullopt},
    {"a null field", R"({"enabled":null,"corner":"topLeft","activationZoneSize":24.5,"hoverDelayMs":400,"cooldownMs":0})",
     std::nullopt},
    {"a hyphenated corner", R"({"enabled":true,"corner":"top-left","activationZoneSize":18,"hoverDelayMs":250,"cooldownMs":600})",
     std::nullopt},
    {"a capitalised corner", R"({"enabled":true,"corner":"TopLeft","activationZoneSize":18,"hoverDelayMs":250,"cooldownMs":600})",
     std::nullopt},
    {"a fractional delay", R"({"enabled":true,"corner":"topLeft","activationZoneSize":18,"hoverDelayMs":250.5,"cooldownMs":600})",
     std::nullopt},
    {"an integer size", R"({"enabled":false,"corner":"bottomLeft","activationZoneSize":18,"hoverDelayMs":250,"cooldownMs":600})",
     HotCornerSettings{false, HotCorner::bottomLeft, 18, 250, 600}},
    {"negative and zero values", R"({"enabled":true,"corner":"topRight","activationZoneSize":0,"hoverDelayMs":-5,"cooldownMs":-600})",
     HotCornerSettings{true, HotCorner::topRight, 0, -5, -600}},
    {"a text for a Boolean", R"({"enabled":"true","corner":"topLeft","activationZoneSize":18,"hoverDelayMs":250,"cooldownMs":600})",
     std::nullopt},
    {"a delay beyond 64 bits", R"({"enabled":true,"corner":"topLeft","activationZoneSize":18,"hoverDelayMs":1e30,"cooldownMs":600})",
     std::nullopt},
    {"the largest delay", R"({"enabled":true,"corner":"topLeft","activationZoneSize":18,"hoverDelayMs":250,"cooldownMs":9223372036854775807})",
     HotCornerSettings{true, HotCorner::topLeft, 18, 250, std::numeric_limits<qint64>::max()}},
    {"unknown keys beside the five", R"({"enabled":true,"corner":"bottomRight","activationZoneSize":18,"hoverDelayMs":250,"cooldownMs":600,"x":1})",
     HotCornerSettings{}},
    {"not an object", R"([true])", std::nullopt},
    {"not JSON", "enabled", std::nullopt},
};

} // namespace

TEST(HotCornerSettingsTest, DecodesOnlyWholeDocumentsOfExactTypes)
{
    for (const DecodeCase &testCase : decodeCases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(HotCornerSettings::fromJson(QByteArray(testCase.json)), testCase.expected);
    }
}

TEST(HotCornerSettingsTest, EncodesAllFiveFieldsAndReadsThemBack)
{
    const HotCornerSettings settings{false, HotCorner::topRight, 24.5, 0, -1};
    const std::optional<QByteArray> json = settings.toJson();
    ASSERT_TRUE(json.has_value());
    for (const char *key : {"\"enabled\"", "\"corner\"", "\"activationZoneSize\"", "\"hoverDelayMs\"", "\"cooldownMs\""})
        EXPECT_TRUE(json->contains(key)) << key;
    EXPECT_EQ(HotCornerSettings::fromJson(*json), settings);
    EXPECT_EQ(HotCornerSettings().toJson().value_or(QByteArray()),
              QByteArray(R"({"activationZoneSize":18,"cooldownMs":600,"corner":"bottomRight","enabled":true,"hoverDelayMs":250})"));

    // A size JSON cannot hold is not stored at all.
    InMemoryUserDefaults defaults;
    HotCornerSettings unencodable;
    unencodable.activationZoneSize = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(unencodable.store(defaults));
    EXPECT_FALSE(defaults.hasValue(HotCornerSettings::storageKey()));
}

TEST(HotCornerSettingsTest, LoadsTheStoredDataElseTheFormerProductsElseTheDefaults)
{
    const QByteArray topLeft = R"({"enabled":true,"corner":"topLeft","activationZoneSize":30,"hoverDelayMs":100,"cooldownMs":0})";
    {
        InMemoryUserDefaults defaults;
        EXPECT_EQ(HotCornerSettings::load(defaults), HotCornerSettings{});
        EXPECT_FALSE(defaults.hasValue(HotCornerSettings::storageKey()));
    }
    {
        // The former product's value is copied over and left in place.
        InMemoryUserDefaults defaults;
        defaults.setData(HotCornerSettings::formerStorageKey(), topLeft);
        EXPECT_EQ(HotCornerSettings::load(defaults).corner, HotCorner::topLeft);
        EXPECT_EQ(defaults.data(HotCornerSettings::storageKey()), topLeft);
        EXPECT_TRUE(defaults.hasValue(HotCornerSettings::formerStorageKey()));
    }
    {
        // A value of ours, even an unreadable one, keeps the former product's out.
        InMemoryUserDefaults defaults;
        defaults.setData(HotCornerSettings::formerStorageKey(), topLeft);
        defaults.setData(HotCornerSettings::storageKey(), QByteArray(R"({"enabled":true})"));
        EXPECT_EQ(HotCornerSettings::load(defaults), HotCornerSettings{});
    }
    {
        // The document must be stored as data, not as text.
        InMemoryUserDefaults defaults;
        defaults.setString(HotCornerSettings::storageKey(), QString::fromUtf8(topLeft));
        EXPECT_EQ(HotCornerSettings::load(defaults), HotCornerSettings{});
    }
}
