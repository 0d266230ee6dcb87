// Secondary texts and key hints read at WCAG AA (4.5:1) over the surfaces they are drawn on, over a
// dark desktop and over a light one showing through a translucent card.
#include "views/SettingsTheme.h"
#include "views/Theme.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tallowmark;

namespace {

struct Rgb {
    double red, green, blue;
};

Rgb over(const Tint &top, const Rgb &below)
{
    const auto mix = [&](double a, double b) { return b + (a - b) * top.alpha; };
    return {mix(top.red, below.red), mix(top.green, below.green), mix(top.blue, below.blue)};
}

double luminance(const Rgb &colour)
{
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

double contrast(const Rgb &a, const Rgb &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

TEST(TextContrastTest, SecondaryTextsAndHintsReachFourAndAHalfToOne)
{
    const Rgb darkDesktop{0, 0, 0};
    const Rgb lightDesktop{1, 1, 1};
    struct Surface {
        const char *name;
        Rgb colour;
    };
    // The card's surface, opaque and translucent (blurred or not) over either desktop, bare and
    // under a row's fill.
    QList<Surface> surfaces;
    for (const auto &[desktopName, desktop] : {std::pair{"dark desktop", darkDesktop}, std::pair{"light desktop", lightDesktop}}) {
        for (const auto &[form, translucent, blurred] : {std::tuple{"opaque", false, false},
                                                         std::tuple{"translucent", true, false},
                                                         std::tuple{"blurred", true, true}}) {
            const Rgb card = over(Theme::materialFill(Material::hudWindow, translucent, blurred), desktop);
            surfaces.append({desktopName, card});
            surfaces.append({form, over(QuickCardSurfaceStyle::rowFillCompact, card)});
        }
    }
    const struct {
        const char *name;
        Tint text;
        Tint chipFill;
    } texts[] = {
        {"secondary text", Theme::secondaryText, clearTint},
        {"row details", Theme::ItemRow::metadata, clearTint},
        {"saving line", Theme::SavingLine::text, clearTint},
        {"unselected tab", Theme::Segmented::unselectedText, clearTint},
        {"key hint", Theme::HintChip::text, Theme::HintChip::fill},
        {"preview facts", Theme::PreviewPanel::metadata, clearTint},
        {"layer pill", Theme::LayerPill::text, clearTint},
    };
    for (const auto &text : texts) {
        for (const Surface &surface : surfaces) {
            const Rgb below = over(text.chipFill, surface.colour);
            EXPECT_GE(contrast(over(text.text, below), below), 4.5) << text.name << " on " << surface.name;
        }
    }
}

// The settings window's secondary texts over its cards and its window, opaque (reduced
// transparency) at the gradient's lightest and darkest, and as the frosted card is seen over the
// dark backdrop in the renders.
TEST(TextContrastTest, SettingsTextsReachFourAndAHalfToOne)
{
    const auto rgb = [](const Tint &tint) { return Rgb{tint.red, tint.green, tint.blue}; };
    using namespace Theme;
    const Rgb windowTop = rgb(SettingsFrame::solidGradientStart);
    const Rgb windowBottom = rgb(SettingsFrame::solidGradientEnd);
    const struct {
        const char *name;
        Rgb colour;
    } surfaces[] = {
        {"window, top", windowTop},
        {"window, bottom", windowBottom},
        {"card, top", over(SettingsCard::solidFill, windowTop)},
        {"card, bottom", over(SettingsCard::solidFill, windowBottom)},
        {"frosted card as rendered", Rgb{42 / 255.0, 42 / 255.0, 45 / 255.0}},
    };
    const struct {
        const char *name;
        Tint text;
    } texts[] = {
        {"page subtitle", SettingsPage::subtitle}, {"page note", SettingsPage::note},
        {"group detail", SettingsGroup::detail},   {"row detail", SettingsRowText::detail},
        {"sidebar footer", Sidebar::footerText},   {"sidebar row", Sidebar::title},
    };
    for (const auto &text : texts) {
        for (const auto &surface : surfaces)
            EXPECT_GE(contrast(over(text.text, surface.colour), surface.colour), 4.5) << text.name << " on " << surface.name;
    }
}
