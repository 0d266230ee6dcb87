// The small shared views: symbols, icons and thumbnails, the layer switcher, the saving line and
// shortcut buttons, item row menus, the brand mark.
#include "ViewTestSupport.h"
#include "capture/ContextLayerResolver.h"
#include "support/ClippedTextFinder.h"
#include "support/ScopedLanguage.h"

#include "views/BrandViews.h"
#include "views/ContextIconView.h"
#include "views/ContextLayerPill.h"
#include "views/ContextLayerPopover.h"
#include "views/ContextLayerRow.h"
#include "views/ImageCache.h"
#include "views/LinkFaviconView.h"
#include "views/MenuStyle.h"
#include "views/MediaThumbnailView.h"
#include "views/OverlayContextDetails.h"
#include "views/OverlayItemRow.h"
#include "views/OverlaySavingContextView.h"
#include "views/Symbols.h"
#include "views/TextBlock.h"
#include "views/TextLabel.h"
#include "views/Theme.h"
#include "views/WindowBackdrop.h"

#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QPointer>
#include <QTest>

namespace tallowmark {
namespace {

TEST(SymbolsTest, EveryNameTheViewsDrawHasItsOwnImage)
{
    for (const QStringView name : SymbolName::all) {
        SCOPED_TRACE(name.toString().toStdString());
        EXPECT_TRUE(QFile::exists(Symbols::resourcePath(name)));
        const QImage image = Symbols::pixmap(name, 24, Qt::green, 1.0).toImage();
        ASSERT_FALSE(image.isNull());
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y) {
            for (int x = 0; x < image.width() && !drawn; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Tinted: whatever the drawing's own colour, what shows is the tint.
                drawn = pixel.alpha() > 200 && pixel.green() > 200 && pixel.red() < 40;
            }
        }
        EXPECT_TRUE(drawn);
    }
    EXPECT_TRUE(Symbols::pixmap(u"no.such.symbol", 24, Qt::green, 1.0).isNull());

    const QImage kept = Symbols::pixmap(SymbolName::xmark, 24, Qt::green, 1.0).toImage();
    Symbols::forgetKept();
    EXPECT_EQ(Symbols::pixmap(SymbolName::xmark, 24, Qt::green, 1.0).toImage(), kept) << "drawn again once forgotten";
}

TEST(SymbolsTest, KeepingOnlyTheRecentLetsGoOfTheLeastRecentlyDrawnBeyondTheBytesGiven)
{
    Symbols::forgetKept();
    const auto draw = [](QStringView name, double side) { return Symbols::pixmap(name, side, Qt::green, 1.0).cacheKey(); };
    const qint64 older = draw(SymbolName::circle, 16);
    const qint64 large = draw(SymbolName::xmark, 100);
    const qint64 recent = draw(SymbolName::ellipsis, 16);
    EXPECT_EQ(draw(SymbolName::circle, 16), older) << "kept while drawing";
    // The circle, drawn again, is now the most recent; the large one the least.
    Symbols::keepOnlyRecent(3 * 16 * 16 * 4);
    EXPECT_EQ(draw(SymbolName::circle, 16), older);
    EXPECT_EQ(draw(SymbolName::ellipsis, 16), recent);
    EXPECT_NE(draw(SymbolName::xmark, 100), large) << "let go, drawn again";
    Symbols::keepOnlyRecent(0);
    EXPECT_NE(draw(SymbolName::circle, 16), older);
}

class ImageFiles : public ViewTest {
protected:
    QString write(const QString &name, QColor color)
    {
        QImage image(32, 20, QImage::Format_RGB32);
        image.fill(color);
        const QString path = folder.filePath(name);
        image.save(path);
        return path;
    }

    QTemporaryDir folder;
    ImageCache images;
};

TEST_F(ImageFiles, ThumbnailIsReadOffTheMainThreadAndFallsBackToTheImageFile)
{
    AttachmentRecord attachment;
    attachment.filePath = write(QStringLiteral("full.png"), Qt::blue);
    attachment.thumbnailPath = folder.filePath(QStringLiteral("missing.png"));
    const MediaThumbnailView::Props props{attachment, std::nullopt, 42, 9};

    EXPECT_EQ(MediaThumbnailView::thumbnailImage(props, images), std::nullopt); // not read yet
    images.waitForLoads();
    EXPECT_TRUE(images.hasFailed(*attachment.thumbnailPath));
    EXPECT_EQ(MediaThumbnailView::thumbnailImage(props, images), std::nullopt); // now the image file
    images.waitForLoads();
    const auto image = MediaThumbnailView::thumbnailImage(props, images);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelColor(5, 5), QColor(Qt::blue));

    QImage pending(4, 4, QImage::Format_RGB32);
    pending.fill(Qt::red);
    EXPECT_EQ(MediaThumbnailView::thumbnailImage({attachment, pending, 42, 9}, images), pending);
    EXPECT_EQ(MediaThumbnailView::thumbnailImage({std::nullopt, std::nullopt, 42, 9}, images), std::nullopt);
}

TEST_F(ImageFiles, AClosedWindowKeepsOnlyTheImagesShownLast)
{
    const QStringList paths{write(QStringLiteral("a.png"), Qt::red), write(QStringLiteral("b.png"), Qt::green),
                            write(QStringLiteral("c.png"), Qt::blue)};
    for (const QString &path : paths)
        images.image(path);
    images.waitForLoads();
    const qint64 one = images.cachedBytes() / 3;
    ASSERT_TRUE(images.image(paths[0])) << "the one shown last";

    images.keepAtMost(one);
    EXPECT_EQ(images.cachedBytes(), one);
    EXPECT_TRUE(images.image(paths[0]));
    EXPECT_EQ(images.image(paths[2]), std::nullopt) << "let go, and read again when asked for";
    images.waitForLoads();
    EXPECT_TRUE(images.image(paths[2]));
    EXPECT_EQ(images.maximumBytes(), ImageCache::defaultMaximumBytes) << "the bound is the same for the next opening";

    images.keepAtMost(0);
    EXPECT_EQ(images.cachedBytes(), 0);
}

TEST_F(ImageFiles, LinkFaviconShowsTheFileOrTheDomainsLetter)
{
    const QString favicon = write(QStringLiteral("favicon.png"), Qt::green);
    LinkFaviconView view(images, {QStringLiteral("example.com"), favicon, 16, 4});
    EXPECT_EQ(LinkFaviconView::iconProps(view.props(), images).image, std::nullopt);
    images.waitForLoads();
    const ContextIconView::Props loaded = LinkFaviconView::iconProps(view.props(), images);
    ASSERT_TRUE(loaded.image);
    EXPECT_EQ(loaded.contextType, ContextIconKind::website);

    const auto letter = [&](std::optional<QString> domain, std::optional<QString> path) {
        return ContextIconView::fallbackLetter(LinkFaviconView::iconProps({domain, path, 16, 99}, images));
    };
    EXPECT_EQ(letter(QStringLiteral("example.com"), QString()), QStringLiteral("E"));
    EXPECT_EQ(letter(std::nullopt, std::nullopt), QStringLiteral("L"));
    EXPECT_EQ(letter(QString(), std::nullopt), QStringLiteral("A"));
}

TEST(ContextIconViewTest, TileShapeAndFallbacks)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    EXPECT_FALSE(ContextIconView::isDecorated({image, QStringLiteral("x"), ContextIconKind::app, 40}));
    EXPECT_TRUE(ContextIconView::isDecorated({image, QStringLiteral("x"), ContextIconKind::website, 40}));
    EXPECT_TRUE(ContextIconView::isDecorated({std::nullopt, QStringLiteral("x"), ContextIconKind::project, 40}));
    EXPECT_EQ(ContextIconView::cornerRadius(20), 6);
    EXPECT_EQ(ContextIconView::cornerRadius(50), 12);
    EXPECT_EQ(ContextIconView::fallbackLetter({std::nullopt, QStringLiteral("anything"), ContextIconKind::global, 40}),
              QString());
    EXPECT_EQ(ContextIconView::fallbackLetter({std::nullopt, QStringLiteral(" my notes "), ContextIconKind::app, 40}),
              QStringLiteral("M"));
}

ContextLayerOption layer(const QString &title, bool selected)
{
    ContextLayerOption option;
    option.id = option.contextKey = QStringLiteral("key:") + title;
    option.displayTitle = title;
    option.displaySubtitle = QStringLiteral("App");
    option.isSelected = selected;
    return option;
}

TEST(ContextLayerTest, PillOpensThePopoverOnlyWhenClickable)
{
    ViewEnvironment::setMotionEnabled(false);
    QStringList chosen;
    const QList<ContextLayerOption> layers{layer(QStringLiteral("Site"), true), layer(QStringLiteral("Browser"), false)};
    ContextLayerPill pill({QStringLiteral("Website"), false, layers, true},
                          {[&](const ContextLayerOption &option) { chosen.append(option.displayTitle); }});
    pill.show();
    QTest::mouseClick(&pill, Qt::LeftButton);
    EXPECT_FALSE(pill.isShowingPopover());

    pill.apply({QStringLiteral("Website"), true, layers, true});
    QTest::mouseClick(&pill, Qt::LeftButton);
    ASSERT_TRUE(pill.isShowingPopover());
    const QList<ContextLayerRow *> rows = pill.popover()->content()->rows();
    ASSERT_EQ(rows.size(), 2);
    // The selected layer again: the popover closes and the layer is still reported.
    QTest::mouseClick(rows[0], Qt::LeftButton);
    EXPECT_FALSE(pill.isShowingPopover());
    EXPECT_EQ(chosen, QStringList{QStringLiteral("Site")});

    pill.apply({QStringLiteral("Website"), true, {}, true});
    QTest::mouseClick(&pill, Qt::LeftButton);
    ASSERT_TRUE(pill.isShowingPopover());
    EXPECT_TRUE(pill.popover()->content()->rows().isEmpty()); // the header and the divider only
    pill.apply({QStringLiteral("Website"), false, {}, true});
    EXPECT_FALSE(pill.isShowingPopover()); // rebuilt as not clickable
}

// The kinds the resolver names each layer by reach the popover in the user's language (here the
// pseudo-language, in which every text that went through the catalogue is accented): only the
// layers' titles, which are data, stay as they are.
TEST(ContextLayerTest, ThePopoverSaysTheLayersKindsInTheUsersLanguage)
{
    ResolvedContext project;
    project.contextType = AppContextType::project;
    project.contextKey = QStringLiteral("project:garden");
    project.displayTitle = QStringLiteral("garden");
    project.activeApp.appName = QStringLiteral("Code");
    project.activeApp.bundleIdentifier = QStringLiteral("code");
    ResolvedContext website = project;
    website.contextType = AppContextType::browserDomain;
    website.contextKey = QStringLiteral("domain:github.com");
    website.displayTitle = QStringLiteral("github.com");
    website.activeApp.appName = QStringLiteral("Firefox");
    website.activeApp.bundleIdentifier = QStringLiteral("firefox");
    ContextLayerResolver resolver;
    const QList<ContextLayerOption> layers = resolver.resolveLayers(project) + resolver.resolveLayers(website);

    QStringList drawn;
    {
        const ScopedPseudoLanguage pseudo;
        ContextLayerPopoverContent content(layers, {});
        content.resize(content.sizeHint());
        drawn = drawnTexts(content);
    }

    QStringList untranslated;
    for (const QString &line : drawn) {
        // A title, or an icon's initial of one.
        const bool title = line.size() == 1 || std::any_of(layers.begin(), layers.end(), [&](const ContextLayerOption &layer) {
                               return layer.displayTitle == line;
                           });
        if (!title && !PseudoTranslator::looksPseudo(line))
            untranslated.append(line);
    }
    EXPECT_GE(drawn.size(), 2 * layers.size() + 1) << "the header, and a title and a kind a layer";
    EXPECT_TRUE(untranslated.isEmpty()) << qPrintable(untranslated.join(QStringLiteral(", ")));
}

TEST(ContextLayerTest, EscapeClosesThePopoverAndChoosesNothing)
{
    ViewEnvironment::setMotionEnabled(false);
    QStringList chosen;
    ContextLayerPill pill({QStringLiteral("Website"), true,
                           {layer(QStringLiteral("Site"), true), layer(QStringLiteral("Browser"), false)}, true},
                          {[&](const ContextLayerOption &option) { chosen.append(option.displayTitle); }});
    pill.show();
    QTest::mouseClick(&pill, Qt::LeftButton);
    ASSERT_TRUE(pill.isShowingPopover());
    QPointer<ContextLayerPopover> popover = pill.popover();
    QTest::keyClick(popover, Qt::Key_Escape);
    EXPECT_TRUE(!popover || !popover->isVisible()) << "the popover closed";
    EXPECT_TRUE(chosen.isEmpty());
}

TEST(ContextLayerTest, DetailsShowTheSwitchOnlyCompactAndTheSubtitleOnlyWhenAsked)
{
    ContextLayerOption other = layer(QStringLiteral("Code"), false);
    QStringList chosen;
    OverlayContextDetails details({QStringLiteral("garden"), QStringLiteral("Notes of the shed"), QStringLiteral("Project"),
                                   false, true, true, other, {other}},
                                  {[&](const ContextLayerOption &option) { chosen.append(option.displayTitle); }});
    EXPECT_EQ(details.titleLabel()->props().text, QStringLiteral("Garden"));
    EXPECT_FALSE(details.alternateButton()->isHidden());
    EXPECT_EQ(details.alternateButton()->toolTip(), QStringLiteral("Save to Code"));
    EXPECT_TRUE(details.subtitleLabel()->isHidden());
    QTest::mouseClick(details.alternateButton(), Qt::LeftButton);
    EXPECT_EQ(chosen, QStringList{QStringLiteral("Code")});

    details.apply({QStringLiteral("garden"), QStringLiteral("Notes of the shed"), QStringLiteral("Project"), true,
                   false, true, other, {other}});
    EXPECT_TRUE(details.alternateButton()->isHidden());
    EXPECT_FALSE(details.subtitleLabel()->isHidden());
    EXPECT_EQ(details.subtitleLabel()->props().text, QStringLiteral("Notes of the shed"));
}

TEST(SavingContextTest, SwitchButtonNeedsBothTheContextAndThePermission)
{
    ResolvedContext live;
    live.contextType = AppContextType::browserDomain;
    live.displayTitle = QStringLiteral("news-site");
    live.activeApp.icon = QImage(4, 4, QImage::Format_RGB32);
    int switches = 0;
    OverlaySavingContextView line({QStringLiteral("garden"), std::nullopt, true, true}, {[&] { ++switches; }});
    EXPECT_TRUE(line.switchButton()->isHidden());
    line.apply({QStringLiteral("garden"), live, false, true});
    EXPECT_TRUE(line.switchButton()->isHidden());

    line.apply({QStringLiteral("garden"), live, true, true});
    EXPECT_FALSE(line.switchButton()->isHidden());
    EXPECT_EQ(line.switchButton()->props().text, QStringLiteral("Switch to"));
    EXPECT_EQ(line.switchButton()->toolTip(), QStringLiteral("Switch to News Site"));
    EXPECT_EQ(line.switchButton()->props().trailingIcon->image, std::nullopt); // never the browser's icon
    QTest::mouseClick(line.switchButton(), Qt::LeftButton);
    EXPECT_EQ(switches, 1);

    line.apply({QStringLiteral("garden"), live, true, false});
    EXPECT_EQ(line.switchButton()->props().text, QStringLiteral("Switch to News Site"));

    live.contextType = AppContextType::app;
    EXPECT_EQ(OverlaySavingContextView::switchContextIcon(live), live.activeApp.icon);
}

TEST(ShortcutButtonTest, DisabledButtonIsDimAndInert)
{
    int presses = 0;
    OverlayShortcutButton button({QStringLiteral("Enter Save"), false}, {[&] { ++presses; }});
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(button.props().style.fill, Theme::Shortcut::disabledButtonFill);
    button.apply({QStringLiteral("Enter Save"), true});
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(presses, 1);
}

QStringList menuEntries(const OverlayItemRow &row)
{
    std::unique_ptr<QMenu> menu(row.buildMenu(nullptr));
    QStringList result;
    for (const QAction *action : menu->actions())
        result.append(action->isSeparator() ? QStringLiteral("---") : action->text());
    return result;
}

TEST(MenuStyleTest, AMenuOpensUnderItsAnchorFromTheLeadingEdge)
{
    QWidget anchor;
    anchor.setGeometry(200, 100, 120, 30);
    QMenu menu;
    menu.addAction(QStringLiteral("A long enough entry"));
    const int menuWidth = menu.sizeHint().width();
    const QPoint origin = anchor.mapToGlobal(QPoint(0, 0));

    EXPECT_EQ(MenuStyle::placeUnder(menu, anchor, 10, 90, 34), origin + QPoint(10, 34));
    anchor.setLayoutDirection(Qt::RightToLeft);
    EXPECT_EQ(MenuStyle::placeUnder(menu, anchor, 10, 90, 34), origin + QPoint(90 - menuWidth, 34))
        << "right to left, the menu's right edge stands under the piece's";
}

TEST(ItemRowTest, MenuFitsTheKind)
{
    ImageCache images;
    NoteRecord item;
    item.id = QStringLiteral("i");
    const auto entries = [&](NoteType type, bool pinned, bool completed) {
        item.type = type;
        item.pinned = pinned;
        item.completed = completed;
        return menuEntries(OverlayItemRow(images, {item, std::nullopt, {}}, {}));
    };
    EXPECT_EQ(entries(NoteType::note, false, false),
              (QStringList{QStringLiteral("Edit"), QStringLiteral("Pin"), QStringLiteral("Copy text"),
                           QStringLiteral("---"), QStringLiteral("Archive")}));
    EXPECT_EQ(entries(NoteType::task, true, true),
              (QStringList{QStringLiteral("Reopen"), QStringLiteral("Unpin"), QStringLiteral("Copy text"),
                           QStringLiteral("---"), QStringLiteral("Archive")}));
    EXPECT_EQ(entries(NoteType::link, false, false),
              (QStringList{QStringLiteral("Open"), QStringLiteral("Copy link"), QStringLiteral("Pin"),
                           QStringLiteral("---"), QStringLiteral("Archive")}));
    EXPECT_EQ(entries(NoteType::media, false, false),
              (QStringList{QStringLiteral("Preview"), QStringLiteral("Open in Expanded View"),
                           QStringLiteral("Copy Image"), QStringLiteral("Show in Folder"), QStringLiteral("---"),
                           QStringLiteral("Pin"), QStringLiteral("Archive")}));
}

TEST(ItemRowTest, MenuShowsTheKeysTheFocusedRowTakes)
{
    ImageCache images;
    const auto keys = [&](NoteType type, bool completed) {
        NoteRecord item;
        item.id = QStringLiteral("i");
        item.type = type;
        item.completed = completed;
        OverlayItemRow row(images, {item, std::nullopt, {}}, {});
        std::unique_ptr<QMenu> menu(row.buildMenu(nullptr));
        QStringList shown;
        for (const QAction *action : menu->actions()) {
            if (action->shortcut().isEmpty())
                continue;
            shown.append(action->text() + QLatin1Char(' ') + action->shortcut().toString());
            EXPECT_EQ(action->shortcutContext(), Qt::WidgetShortcut) << "shown, not bound: " << action->text().toStdString();
        }
        return shown;
    };
    const struct {
        NoteType type;
        bool completed;
        QStringList shown;
    } cases[] = {
        {NoteType::note, false, {QStringLiteral("Edit Return"), QStringLiteral("Archive Del")}},
        {NoteType::task, false, {QStringLiteral("Complete Space"), QStringLiteral("Archive Del")}},
        {NoteType::task, true, {QStringLiteral("Reopen Space"), QStringLiteral("Archive Del")}},
        {NoteType::link, false, {QStringLiteral("Open Return"), QStringLiteral("Archive Del")}},
        {NoteType::media, false, {QStringLiteral("Preview Return"), QStringLiteral("Archive Del")}},
    };
    for (const auto &each : cases)
        EXPECT_EQ(keys(each.type, each.completed), each.shown) << int(each.type);
}

TEST(ItemRowTest, LinesAreCutToTheKindsLimit)
{
    NoteRecord note;
    note.type = NoteType::note;
    note.content = QString(2000, QLatin1Char('w'));
    note.pinned = true;
    const ItemRowLayout noteLayout = ItemRowLayout::make(note, 380, QDateTime::currentDateTimeUtc());
    EXPECT_EQ(noteLayout.primary.lines.size(), 4);
    EXPECT_TRUE(noteLayout.primary.elided);
    EXPECT_TRUE(noteLayout.pin.has_value());

    note.type = NoteType::task;
    EXPECT_EQ(ItemRowLayout::make(note, 380, QDateTime::currentDateTimeUtc()).primary.lines.size(), 2);
    note.content = QStringLiteral("short");
    const ItemRowLayout shortTask = ItemRowLayout::make(note, 380, QDateTime::currentDateTimeUtc());
    EXPECT_EQ(shortTask.height, 50);
    note.type = NoteType::media;
    EXPECT_EQ(ItemRowLayout::make(note, 380, QDateTime::currentDateTimeUtc()).height, 58);
}

// A text of megabytes is cut to what its lines can show before it is shaped: the lines are those of
// its beginning, and the last one says that more follows.
TEST(TextBlockTest, LongTextsShowTheirBeginningAndEndInAnEllipsis)
{
    const QFont font = Theme::font(13.5, QFont::Medium);
    const QString words = QStringLiteral("release notes wait for review ").repeated(400'000);
    const QString ellipsis(QChar(0x2026));
    const struct {
        const char *intent;
        QString text;
        QStringList firstLines; // the lines before the last, as shown
    } cases[] = {
        {"one long paragraph", words, {}},
        {"short lines, then a long one", QStringLiteral("one\ntwo\nthree\n") + words,
         {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}},
        {"one unbroken word", QString(5'000'000, QLatin1Char('w')), {}},
        {"characters outside the basic plane", QStringLiteral("\U0001F600").repeated(2'000'000), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.intent);
        const TextBlock block = TextBlock::layout(c.text, font, 300, 4);
        ASSERT_EQ(block.lines.size(), 4);
        EXPECT_TRUE(block.elided);
        EXPECT_TRUE(block.lines.last().text.endsWith(ellipsis)) << block.lines.last().text.toStdString();
        for (qsizetype i = 0; i < c.firstLines.size(); ++i)
            EXPECT_EQ(block.lines[i].text, c.firstLines[i]);
        for (const TextBlock::Line &line : block.lines) {
            EXPECT_LE(line.width, 300);
            EXPECT_FALSE(line.text.back().isHighSurrogate());
        }
        // The same lines as the text's beginning alone gives.
        const TextBlock beginning = TextBlock::layout(c.text.left(4000), font, 300, 4);
        for (qsizetype i = 0; i + 1 < block.lines.size(); ++i)
            EXPECT_EQ(block.lines[i].text, beginning.lines[i].text);

        const TextBlock line = TextBlock::singleLine(c.text, font, 300);
        EXPECT_TRUE(line.elided);
        EXPECT_TRUE(line.lines[0].text.endsWith(ellipsis));
        EXPECT_LE(line.width, 300);
    }
    // A text that fits is left whole.
    EXPECT_FALSE(TextBlock::layout(QStringLiteral("short"), font, 300, 4).elided);
    EXPECT_EQ(TextBlock::singleLine(QStringLiteral("short"), font, 300).lines[0].text, QStringLiteral("short"));
}

TEST(BrandMarkTest, TileRadiusAndLetterWithoutALogo)
{
    EXPECT_EQ(TallowMarkBrandMark::tileCornerRadius(20), 6);
    EXPECT_NEAR(TallowMarkBrandMark::tileCornerRadius(64), 17.92, 1e-9);
    TallowMarkBrandMark withoutLogo({40, true}, std::nullopt);
    EXPECT_FALSE(withoutLogo.showsLogo());
    TallowMarkBrandMark withLogo({40, true});
    EXPECT_TRUE(withLogo.showsLogo()); // the resource bundle holds the logo
}

TEST(BackdropTest, MaterialFollowsTheCompositor)
{
    ViewEnvironment::setTranslucentWindows(false);
    DashboardBackdropView backdrop;
    EXPECT_EQ(backdrop.fill().alpha, 1.0);
    ViewEnvironment::setTranslucentWindows(true);
    EXPECT_LT(backdrop.fill().alpha, 1.0);
    ViewEnvironment::setTranslucentWindows(false);
}

// Filled in bands (see WindowBackdrop.cpp), the backdrop is every pixel of one fill and one veil,
// at whole and fractional pixel ratios and translucent or not.
TEST(BackdropTest, TheBackdropIsOneFillAndOneVeilOverEveryPixel)
{
    for (const bool translucent : {false, true}) {
        ViewEnvironment::setTranslucentWindows(translucent);
        DashboardBackdropView backdrop;
        backdrop.resize(300, 517);
        for (const double ratio : {1.0, 1.25, 1.5, 2.0}) {
            SCOPED_TRACE(QStringLiteral("@%1 %2").arg(ratio).arg(translucent).toStdString());
            const auto blank = [&] {
                QImage image(QSize(300, 517) * ratio, QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(ratio);
                image.fill(Qt::transparent);
                return image;
            };
            QImage drawn = blank();
            backdrop.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
            QImage expected = blank();
            QPainter painter(&expected);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(QRect(0, 0, 300, 517), QColor(backdrop.fill()));
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.fillRect(QRect(0, 0, 300, 517), QColor(Theme::Backdrop::veil));
            painter.end();
            EXPECT_EQ(drawn, expected);
        }
    }
    ViewEnvironment::setTranslucentWindows(false);
}

} // namespace
} // namespace tallowmark
