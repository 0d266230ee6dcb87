#include "core/OverlayContextCapture.h"
#include "core/OverlayMode.h"
#include "core/OverlayPresentationState.h"
#include "core/OverlayTriggerSource.h"
#include "core/QuickCardTab.h"

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

// Every case's raw string is its name, builds the case back, and nothing else builds it.
template <typename E, std::size_t N>
void expectRawValues(const std::array<E, N> &all, const std::array<const char *, N> &names,
                     std::optional<E> (*fromRaw)(QStringView))
{
    for (std::size_t i = 0; i < N; ++i) {
        SCOPED_TRACE(names[i]);
        const QString name = QString::fromLatin1(names[i]);
        EXPECT_EQ(rawValue(all[i]), name);
        EXPECT_EQ(fromRaw(name), all[i]);
        EXPECT_EQ(fromRaw(name.toUpper()), std::nullopt);
        EXPECT_EQ(fromRaw(name.left(1).toUpper() + name.mid(1)), std::nullopt);
        EXPECT_EQ(qHash(all[i], 7), qHash(name, 7));
    }
    EXPECT_EQ(fromRaw(QString()), std::nullopt);
}

} // namespace

TEST(OverlayVocabularyTest, RawStringsAreTheCaseNamesInOrder)
{
    expectRawValues(allOverlayTriggerSources,
                    {"hotCorner", "globalShortcut", "menuBar", "dashboard", "debug", "onboarding"},
                    overlayTriggerSourceFromRawValue);
    expectRawValues(allOverlayModes, {"quickCard", "expandedContext"}, overlayModeFromRawValue);
    expectRawValues(allOverlayPresentationStates, {"closed", "opening", "openQuickCard", "openExpanded", "closing"},
                    overlayPresentationStateFromRawValue);
    expectRawValues(allQuickCardTabs, {"notes", "links", "tasks", "media"}, quickCardTabFromRawValue);
    expectRawValues(allResolutionSources, {"frontmostReal", "lastReal", "finderFallback", "unavailable"},
                    resolutionSourceFromRawValue);
}

TEST(OverlayVocabularyTest, CaptureIsAPlainValueOfNineFields)
{
    OverlayContextCapture capture{OverlayTriggerSource::hotCorner,
                                  QStringLiteral("Editor"),
                                  QStringLiteral("org.example.editor"),
                                  false,
                                  false,
                                  QStringLiteral("main.cpp"),
                                  ResolvedContext::placeholder(),
                                  std::nullopt,
                                  OverlayContextCapture::ResolutionSource::frontmostReal};
    OverlayContextCapture copy = capture;
    EXPECT_EQ(copy, capture);
    copy.liveContext = ResolvedContext::placeholder();
    EXPECT_NE(copy, capture);
}
