#include "platform/linux/wayland/ActiveToplevelSource.h"
#include "platform/linux/wayland/WaylandAccessibilityTrust.h"

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

// A source whose listening the test turns, as GNOME's switch or KWin's script does.
class ScriptedSource final : public ActiveToplevelSource {
public:
    std::optional<WaylandToplevel> activated() const override { return front; }
    bool isListening() const override { return listening; }

    std::optional<WaylandToplevel> front;
    bool listening = false;
};

} // namespace

TEST(WaylandAccessibilityTrustTest, TellsWhenTheSourceStartsOrStopsListeningAndNotOnEachWindow)
{
    ScriptedSource source;
    WaylandAccessibilityTrust trust(&source);
    int told = 0;
    trust.onTrustChanged = [&] { ++told; };
    EXPECT_FALSE(trust.isProcessTrusted());

    // The switch turned on: the source listens, and says so as a change of the window in front.
    source.listening = true;
    emit source.activatedChanged();
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(trust.isProcessTrusted());

    // Windows come and go: the trust stays as it is, and nobody is told.
    source.front = WaylandToplevel{QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Draft")};
    emit source.activatedChanged();
    source.front.reset();
    emit source.activatedChanged();
    EXPECT_EQ(told, 1);

    source.listening = false;
    emit source.activatedChanged();
    EXPECT_EQ(told, 2);
    EXPECT_FALSE(trust.isProcessTrusted());
}

TEST(WaylandAccessibilityTrustTest, WithoutASourceNothingIsTrustedOrTold)
{
    WaylandAccessibilityTrust trust(nullptr);
    EXPECT_FALSE(trust.isProcessTrusted());
    EXPECT_FALSE(trust.isProcessTrustedWithPrompt());
}
