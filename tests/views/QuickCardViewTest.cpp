// The quick card as the user sees it and what a click calls.
#include "ViewTestSupport.h"
#include "core/UtcDateTime.h"
#include "support/ScopedLanguage.h"

#include "views/CapsuleButton.h"
#include "views/ContextIconView.h"
#include "views/ContextLayerPill.h"
#include "views/HeaderButtons.h"
#include "views/ImageCache.h"
#include "views/MediaComposerView.h"
#include "views/OverlayComposerField.h"
#include "views/OverlayContextDetails.h"
#include "views/OverlayItemRow.h"
#include "views/OverlaySavingContextView.h"
#include "views/ItemRowText.h"
#include "views/MediaPreviewPanelView.h"
#include "views/QuickCardEmptyState.h"
#include "views/QuickCardSegmentedControl.h"
#include "views/CardComposer.h"
#include "views/QuickCardView.h"
#include "views/TextLabel.h"
#include "views/StatusLine.h"
#include "views/TextBlock.h"
#include "views/Theme.h"
#include "views/TextLabel.h"

#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace tallowmark {
namespace {

QImage icon(QColor color)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

ResolvedContext context(AppContextType type, const QString &title)
{
    ResolvedContext value;
    value.contextType = type;
    value.contextKey = QStringLiteral("key:") + title;
    value.displayTitle = title;
    value.activeApp.appName = QStringLiteral("Browser");
    value.activeApp.icon = icon(Qt::red);
    return value;
}

QStringList entries(QMenu &menu)
{
    QStringList result;
    for (const QAction *action : menu.actions())
        result.append(action->isSeparator() ? QStringLiteral("---") : action->text());
    return result;
}

class QuickCardViewTest : public ViewTest {
protected:
    QuickCardView::Props props(QuickCardTab tab = QuickCardTab::notes)
    {
        QuickCardView::Props value;
        value.context = context(AppContextType::project, QStringLiteral("garden-shed"));
        value.selectedTab = tab;
        value.contextPillText = QStringLiteral("Project");
        value.savingContextTitle = QStringLiteral("garden-shed");
        value.placeholder = QStringLiteral("Write…");
        value.now = utcDateTime(QDate(2025, 1, 1), QTime(10, 5));
        return value;
    }

    QuickCardView &card(QuickCardView::Props value)
    {
        QuickCardView::Callbacks callbacks;
        callbacks.onSelectItem = [this](const NoteRecord &note) { calls.append(QStringLiteral("select ") + note.id); };
        callbacks.onToggleTask = [this](const NoteRecord &note) { calls.append(QStringLiteral("toggle ") + note.id); };
        callbacks.onSelectTab = [this](QuickCardTab tab) { calls.append(QStringLiteral("tab ") + rawValue(tab)); };
        callbacks.onExpand = [this] { calls.append(QStringLiteral("expand")); };
        callbacks.onClose = [this] { calls.append(QStringLiteral("close")); };
        callbacks.onClearInput = [this] { calls.append(QStringLiteral("clear")); };
        callbacks.onDraftNoteChange = [this](const QString &text) { calls.append(QStringLiteral("draft ") + text); };
        callbacks.isVerboseLoggingEnabled = [this] { return developerMode; };
        m_card = std::make_unique<QuickCardView>(images, std::move(value), std::move(callbacks));
        return *m_card;
    }

    QStringList optionEntries()
    {
        std::unique_ptr<QMenu> menu(m_card->optionsMenu()->buildMenu(nullptr));
        return entries(*menu);
    }

    ImageCache images;
    QStringList calls;
    bool developerMode = false;
    std::unique_ptr<QuickCardView> m_card;
};

TEST_F(QuickCardViewTest, EmptyTabShowsItsEmptyStateAndShowAll)
{
    const struct {
        QuickCardTab tab;
        const char *title;
    } cases[] = {{QuickCardTab::notes, "No notes here yet."},
                 {QuickCardTab::links, "No links saved here yet."},
                 {QuickCardTab::tasks, "No tasks here yet."},
                 {QuickCardTab::media, "No media here yet."}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        QuickCardView &view = card(props(c.tab));
        EXPECT_FALSE(view.emptyState()->isHidden());
        EXPECT_TRUE(view.list()->isHidden());
        EXPECT_EQ(QuickCardEmptyState::title(view.emptyState()->props().tab), QString::fromUtf8(c.title));
        EXPECT_FALSE(view.showAllButton()->isHidden());
    }
    EXPECT_EQ(QuickCardEmptyState::help(QuickCardTab::notes),
              QStringLiteral("Write something you’ll want to remember next time."));
}

// Under a German locale the card reads German, its ages and sizes written the German way.
TEST_F(QuickCardViewTest, ReadsGermanWithGermanAgesAndSizes)
{
    const ScopedLanguage german(QLocale(QLocale::German, QLocale::Germany));
    QuickCardView::Props value = props();
    value.placeholder = QStringLiteral("Write a note for this project...");
    NoteRecord note = item(QStringLiteral("n1"), NoteType::note, QStringLiteral("Gießkanne reparieren"));
    note.updatedAt = value.now.addSecs(-27);
    value.recentItems = {note};
    value.saveStatusMessage = QStringLiteral("Note saved");
    QuickCardView &view = card(value);
    EXPECT_EQ(QuickCardSegmentedControl::label(QuickCardTab::notes), QStringLiteral("Notizen"));
    EXPECT_EQ(view.showAllButton()->props().text, QStringLiteral("Alle anzeigen"));
    EXPECT_EQ(view.contextDetails()->pill()->accessibleName(), QStringLiteral("Projekt"));
    EXPECT_EQ(view.composer()->textView()->accessibleName(), QStringLiteral("Notiz zu diesem Projekt schreiben …"));
    EXPECT_EQ(view.statusLine()->shownText(), QStringLiteral("Notiz gespeichert"));
    EXPECT_EQ(ItemRowText::metadataText(note, value.now), QStringLiteral("Notiz \u2022 vor 27 Sek."));

    MediaItem image;
    image.note = item(QStringLiteral("m1"), NoteType::media, QString());
    image.note.updatedAt = value.now.addDays(-3);
    image.attachment.width = 1920;
    image.attachment.height = 1080;
    image.attachment.fileSize = 1'536'000;
    EXPECT_EQ(MediaPreviewPanelView::metadataLine(image, value.now),
              QStringLiteral("1920 \u00D7 1080 \u2022 1,5 MB \u2022 vor 3 Tagen"));
    EXPECT_EQ(MediaPreviewPanelView::title(image.note), QStringLiteral("Bild"));
}

// The tabs keep their labels' widths between paints: a switcher that measured English labels
// measures again once the labels read German, as one made under German does.
TEST_F(QuickCardViewTest, TheTabsMeasureTheirLabelsAgainWhenTheLanguageChanges)
{
    QuickCardSegmentedControl english({}, {});
    const QSize inEnglish = english.sizeHint();
    const QRectF mediaInEnglish = english.tabRect(QuickCardTab::media);
    const ScopedLanguage german(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_EQ(QuickCardSegmentedControl::label(QuickCardTab::notes), QStringLiteral("Notizen"));
    QuickCardSegmentedControl fresh({}, {});
    EXPECT_NE(fresh.sizeHint(), inEnglish);
    EXPECT_EQ(english.sizeHint(), fresh.sizeHint());
    english.resize(fresh.sizeHint());
    fresh.resize(fresh.sizeHint());
    EXPECT_EQ(english.tabRect(QuickCardTab::media), fresh.tabRect(QuickCardTab::media));
    EXPECT_NE(english.tabRect(QuickCardTab::media), mediaInEnglish);
}

TEST_F(QuickCardViewTest, StatusLineShowsTheStoreFailureFirst)
{
    QuickCardView::Props value = props();
    QuickCardView &view = card(value);
    EXPECT_TRUE(view.statusLine()->isHidden());

    value.saveStatusMessage = QStringLiteral("Saved");
    value.saveStatusColor = Theme::systemBlue;
    view.apply(value);
    EXPECT_FALSE(view.statusLine()->isHidden());
    EXPECT_EQ(view.statusLine()->shownText(), QStringLiteral("Saved"));
    EXPECT_EQ(view.statusLine()->props().color, Theme::systemBlue);

    value.storageErrorMessage = QStringLiteral("Local storage unavailable. Try restarting TallowMark.");
    view.apply(value);
    EXPECT_EQ(view.statusLine()->shownText(), *value.storageErrorMessage);
    EXPECT_EQ(view.statusLine()->props().color, Theme::QuickCard::storageErrorColor);

    value.storageErrorMessage.reset();
    value.saveStatusMessage.reset();
    view.apply(value);
    EXPECT_TRUE(view.statusLine()->isHidden());
}

// A reason is never cut: a sentence wider than the card takes a second line, and the card keeps its size.
TEST_F(QuickCardViewTest, StatusLineShowsTheWholeSentenceOnTwoLines)
{
    QuickCardView::Props value = props();
    value.cardSize = QSize(416, 376);
    QuickCardView &view = card(value);
    view.show();
    const QFont font = Theme::font(Theme::QuickCard::statusFontSize, QFont::DemiBold);
    const int lineHeight = int(TextBlock::lineHeight(font));
    for (const QString &sentence :
         {QStringLiteral("Couldn’t save this item. The disk is full. Free some space, then try again."),
          QStringLiteral("Couldn’t save this item. A newer TallowMark made this database; opened read-only."),
          QStringLiteral("Too long to save: an item holds at most 100,000 characters. Your text is kept.")}) {
        SCOPED_TRACE(sentence.toStdString());
        value.storageErrorMessage = sentence;
        view.apply(value);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.statusLine()->height() >= 2 * lineHeight; }))
            << "one line of " << view.statusLine()->height();
        const int width = view.statusLine()->contentsRect().width();
        EXPECT_GT(TextBlock::naturalWidth(sentence, font), width) << "the sentence is wider than one line";
        const TextBlock shown = TextBlock::layout(sentence, font, width, StatusLine::maximumLines);
        EXPECT_FALSE(shown.elided);
        EXPECT_EQ(view.size(), value.cardSize);
    }
}

TEST_F(QuickCardViewTest, TheLineUnderTheHeaderSaysWhenTheAppInFrontCouldNotBeRead)
{
    QuickCardView::Props value = props();
    QuickCardView &view = card(value);
    const int composerTop = view.cardComposer()->mapTo(&view, QPoint()).y();
    EXPECT_TRUE(view.frontmostNotice()->parentWidget()->isHidden());

    value.frontmostNotice = QStringLiteral("The app in front cannot be read on this Wayland desktop.");
    view.apply(value);
    EXPECT_FALSE(view.frontmostNotice()->parentWidget()->isHidden());
    EXPECT_EQ(view.frontmostNotice()->props().text, *value.frontmostNotice);
    EXPECT_EQ(view.frontmostNotice()->props().maxLines, 2) << "the whole sentence, on a second line where it needs one";

    // Gone again, the card is laid out exactly as before.
    value.frontmostNotice.reset();
    view.apply(value);
    EXPECT_TRUE(view.frontmostNotice()->parentWidget()->isHidden());
    QCoreApplication::processEvents();
    EXPECT_EQ(view.cardComposer()->mapTo(&view, QPoint()).y(), composerTop);
}

TEST_F(QuickCardViewTest, OptionsMenuEntries)
{
    QuickCardView::Props value = props();
    QuickCardView &view = card(value);
    EXPECT_EQ(optionEntries(), (QStringList{QStringLiteral("Expand / Show all"), QStringLiteral("Search"),
                                            QStringLiteral("Dashboard"), QStringLiteral("Settings")}));

    value.canSaveCurrentPage = true;
    value.draftNote = QStringLiteral("  "); // spaces count as input
    view.apply(value);
    developerMode = true; // read when the menu opens
    EXPECT_EQ(optionEntries(),
              (QStringList{QStringLiteral("Expand / Show all"), QStringLiteral("Search"), QStringLiteral("Dashboard"),
                           QStringLiteral("Save current page"), QStringLiteral("Settings"),
                           QStringLiteral("Copy context key"), QStringLiteral("---"), QStringLiteral("Clear input")}));

    value.draftNote.clear();
    value.pendingMedia = ClipboardImagePayload{};
    view.apply(value);
    EXPECT_TRUE(optionEntries().contains(QStringLiteral("Clear input"))); // a pending image is input too
    std::unique_ptr<QMenu> menu(view.optionsMenu()->buildMenu(nullptr));
    menu->actions().last()->trigger();
    EXPECT_EQ(calls.last(), QStringLiteral("clear"));
}

TEST_F(QuickCardViewTest, HeaderIconFallsBackToTheAppIconExceptForWebsites)
{
    QuickCardView::Props value = props();
    QuickCardView &view = card(value);
    EXPECT_EQ(view.contextIcon()->props().image, icon(Qt::red)); // project without its own icon
    EXPECT_EQ(view.contextIcon()->props().contextType, ContextIconKind::project);

    value.context = context(AppContextType::browserDomain, QStringLiteral("example.com"));
    view.apply(value);
    EXPECT_EQ(view.contextIcon()->props().image, std::nullopt); // never the browser's icon
    EXPECT_TRUE(ContextIconView::isDecorated(view.contextIcon()->props()));

    value.context.displayIcon = icon(Qt::blue);
    view.apply(value);
    EXPECT_EQ(view.contextIcon()->props().image, icon(Qt::blue));
    EXPECT_FALSE(view.contextDetails()->subtitleLabel()->isVisibleTo(&view)); // the quick card shows no subtitle
}

// Right to left (-reverse) the card mirrors whole: the tabs run from the right, and a row's icon is
// drawn, and hit, at its right end.
// A row applied again reads its age anew when the age it shows changes, and only then.
TEST_F(QuickCardViewTest, ARowShowsItsAgeAnewWhenTheShownAgeChanges)
{
    QuickCardView::Props value = props();
    NoteRecord note = item(QStringLiteral("n1"), NoteType::note, QStringLiteral("Oil the hinges"));
    note.updatedAt = value.now.addSecs(-90);
    value.recentItems = {note};
    value.cardSize = QSize(416, 338);
    QuickCardView &view = card(value);
    view.show();
    QApplication::processEvents();
    ASSERT_EQ(view.rows().size(), 1);
    const auto shownAge = [&] {
        const TextBlock &metadata = view.rows()[0]->rowLayout().metadata;
        return metadata.lines.isEmpty() ? QString() : metadata.lines.front().text;
    };
    EXPECT_EQ(shownAge(), QStringLiteral("Note \u2022 1 min. ago"));
    const struct {
        qint64 later; // seconds after the first opening
        const char *shown;
    } openings[] = {{20, "Note \u2022 1 min. ago"}, {30, "Note \u2022 2 min. ago"}, {3600, "Note \u2022 1 hr. ago"},
                    {7200, "Note \u2022 2 hr. ago"}, {-200, "Note \u2022 now"}};
    for (const auto &opening : openings) {
        SCOPED_TRACE(opening.shown);
        QuickCardView::Props again = value;
        again.now = value.now.addSecs(opening.later);
        view.apply(again);
        EXPECT_EQ(shownAge(), QString::fromUtf8(opening.shown));
    }
}

TEST_F(QuickCardViewTest, RightToLeftTheTabsAndRowsAreMirrored)
{
    QuickCardView::Props value = props(QuickCardTab::tasks);
    value.recentItems = {item(QStringLiteral("a"), NoteType::task, QStringLiteral("first"))};
    value.cardSize = QSize(416, 338);
    QuickCardView &view = card(value);
    view.setLayoutDirection(Qt::RightToLeft);
    view.show();
    QApplication::processEvents();
    ASSERT_EQ(view.rows().size(), 1);
    OverlayItemRow *task = view.rows()[0];
    const QRect icon = task->rowLayout().icon.toRect();
    const QPoint drawnIcon(task->width() - icon.center().x(), icon.center().y());
    QTest::mouseClick(task, Qt::LeftButton, {}, drawnIcon);
    // Where the icon lies left to right, the mirrored row has the end of its text.
    QTest::mouseClick(task, Qt::LeftButton, {}, icon.center());
    EXPECT_EQ(calls, (QStringList{QStringLiteral("toggle a"), QStringLiteral("select a")}));

    auto *tabs = view.findChild<QuickCardSegmentedControl *>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_GT(tabs->tabRect(QuickCardTab::notes).left(), tabs->tabRect(QuickCardTab::media).right());
    EXPECT_GE(tabs->tabRect(QuickCardTab::notes).right(), tabs->width() - 8);
}

TEST_F(QuickCardViewTest, RowsCarryTheirItemsAndAreKeptAcrossApply)
{
    QuickCardView::Props value = props(QuickCardTab::tasks);
    value.recentItems = {item(QStringLiteral("a"), NoteType::task, QStringLiteral("first")),
                         item(QStringLiteral("b"), NoteType::note, QStringLiteral("second"))};
    value.cardSize = QSize(416, 338);
    QuickCardView &view = card(value);
    view.show();
    QApplication::processEvents();
    ASSERT_EQ(view.rows().size(), 2);
    EXPECT_FALSE(view.list()->isHidden());
    EXPECT_TRUE(view.emptyState()->isHidden());
    EXPECT_LE(view.list()->height(), QuickCardView::listHeightCap(338));

    OverlayItemRow *task = view.rows()[0];
    QTest::mouseClick(task, Qt::LeftButton, {}, task->rowLayout().icon.center().toPoint());
    QTest::mouseClick(task, Qt::LeftButton, {}, task->rowLayout().textColumn.center().toPoint());
    OverlayItemRow *note = view.rows()[1];
    QTest::mouseClick(note, Qt::LeftButton, {}, note->rowLayout().icon.center().toPoint());
    EXPECT_EQ(calls, (QStringList{QStringLiteral("toggle a"), QStringLiteral("select a"), QStringLiteral("select b")}));

    // A new list: rows of items still there are the same widgets, in the new order.
    value.recentItems = {item(QStringLiteral("c"), NoteType::note, QStringLiteral("new")), value.recentItems[1],
                         value.recentItems[0]};
    view.apply(value);
    ASSERT_EQ(view.rows().size(), 3);
    EXPECT_EQ(view.rows()[1], note);
    EXPECT_EQ(view.rows()[2], task);
}

TEST_F(QuickCardViewTest, OnlyTheRowsInViewAreShownAndKeysAndScrollingReachEveryRow)
{
    QuickCardView::Props value = props();
    for (int index = 0; index < 20; ++index)
        value.recentItems.append(item(QString::number(index), NoteType::note, QStringLiteral("note %1").arg(index)));
    value.cardSize = QSize(416, 338);
    QuickCardView &view = card(value);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    QApplication::processEvents();
    QScrollArea *list = view.list();
    const QList<OverlayItemRow *> rows = view.rows();
    ASSERT_EQ(rows.size(), 20);
    // Each row is shown exactly when it lies in view, or is the list's Tab stop (the first).
    const auto shownAsInView = [&] {
        const QRect shown(-list->widget()->pos(), list->viewport()->size());
        QStringList wrong;
        for (OverlayItemRow *row : view.rows()) {
            const bool wanted = row->geometry().intersects(shown) || row->focusPolicy() != Qt::NoFocus;
            if (row->isVisible() != wanted)
                wrong.append(row->props().item.id);
        }
        return wrong;
    };
    EXPECT_EQ(shownAsInView(), QStringList());
    EXPECT_TRUE(rows.last()->isHidden()) << "the last row is out of view";
    EXPECT_GT(list->widget()->height(), rows.last()->geometry().bottom()) << "hidden rows keep their room";

    // End moves to the last row: scrolled to, shown and focused.
    rows.first()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(rows.first(), Qt::Key_End);
    EXPECT_EQ(QApplication::focusWidget(), rows.last());
    EXPECT_TRUE(rows.last()->isVisible());
    QApplication::processEvents();
    EXPECT_EQ(shownAsInView(), QStringList());
    EXPECT_TRUE(rows.first()->isHidden()) << "scrolled out of view";
    QTest::keyClick(rows.last(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), rows[18]);

    // Scrolling back shows the rows coming into view; the focused row stays shown.
    list->verticalScrollBar()->setValue(0);
    EXPECT_TRUE(rows.first()->isVisible());
    EXPECT_TRUE(rows[18]->isVisible());
    EXPECT_EQ(shownAsInView(), QStringList());

    // Rows coming in above, while the card is open, push the others down: those in view are shown.
    QuickCardView::Props more = value;
    more.recentItems.prepend(item(QStringLiteral("new"), NoteType::note, QStringLiteral("newest")));
    view.apply(more);
    QApplication::processEvents();
    ASSERT_EQ(view.rows().size(), 21);
    EXPECT_TRUE(view.rows().first()->isVisible());
    EXPECT_EQ(shownAsInView(), QStringList());

    // Hidden and shown again, as the card is at each opening, the rows in view are shown.
    view.hide();
    view.apply(value);
    view.show();
    QApplication::processEvents();
    EXPECT_EQ(shownAsInView(), QStringList());
}

TEST_F(QuickCardViewTest, ApplyKeepsTheComposerItsCaretAndItsFocus)
{
    QuickCardView::Props value = props();
    value.draftNote = QStringLiteral("half-written");
    QuickCardView &view = card(value);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    OverlayComposerField *composer = view.composer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return composer->textView()->hasFocus(); }));
    QTextCursor cursor = composer->textView()->textCursor();
    cursor.setPosition(4);
    composer->textView()->setTextCursor(cursor);

    value.recentItems = {item(QStringLiteral("a"), NoteType::note, QStringLiteral("saved elsewhere"))};
    value.saveStatusMessage = QStringLiteral("Saved");
    view.apply(value);
    EXPECT_EQ(view.composer(), composer);
    EXPECT_TRUE(composer->textView()->hasFocus());
    EXPECT_EQ(composer->textView()->textCursor().position(), 4);

    QTest::keyClicks(composer->textView(), QStringLiteral("X"));
    EXPECT_EQ(calls.last(), QStringLiteral("draft halfX-written"));
}

TEST_F(QuickCardViewTest, PendingImageReplacesTheTextComposer)
{
    QuickCardView::Props value = props(QuickCardTab::media);
    value.recentItems.clear();
    QuickCardView &view = card(value);
    EXPECT_EQ(view.mediaComposer(), nullptr);
    EXPECT_FALSE(view.emptyState()->isHidden());

    value.pendingMedia = ClipboardImagePayload{};
    value.pendingMedia->imageData = QByteArray(4096, 'x');
    value.pendingMedia->previewImage = QImage(8, 8, QImage::Format_RGB32);
    value.draftNote = QStringLiteral("caption");
    view.apply(value);
    ASSERT_NE(view.mediaComposer(), nullptr);
    EXPECT_FALSE(view.mediaComposer()->isHidden());
    EXPECT_TRUE(view.composer()->isHidden());
    EXPECT_EQ(view.mediaComposer()->captionView()->toPlainText(), QStringLiteral("caption"));
    EXPECT_FALSE(view.emptyState()->isHidden()) << "the empty tab says so under the image, no hollow";

    value.pendingMedia.reset();
    value.draftNote.clear();
    view.apply(value);
    EXPECT_TRUE(view.mediaComposer()->isHidden());
    EXPECT_FALSE(view.composer()->isHidden());
    EXPECT_FALSE(view.emptyState()->isHidden());
    const ClipboardImagePayload &kept = view.mediaComposer()->props().pendingMedia;
    EXPECT_TRUE(kept.imageData.isNull() && kept.previewImage.isNull()) << "the image saved goes with its composer";
}

TEST_F(QuickCardViewTest, TabsShowAllAndCloseReportTheirActions)
{
    QuickCardView &view = card(props(QuickCardTab::links));
    view.show();
    QApplication::processEvents();
    QuickCardSegmentedControl *tabs = view.tabControl();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(QuickCardTab::links).center().toPoint());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(QuickCardTab::media).center().toPoint());
    QTest::mouseClick(view.showAllButton(), Qt::LeftButton);
    QTest::mouseClick(view.closeButton(), Qt::LeftButton);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("tab links"), QStringLiteral("tab media"), QStringLiteral("expand"),
                                  QStringLiteral("close")}));
}

TEST_F(QuickCardViewTest, MediaRowWithoutStoredImageGetsNone)
{
    QuickCardView::Props value = props(QuickCardTab::media);
    value.recentItems = {item(QStringLiteral("m1"), NoteType::media, QString()),
                         item(QStringLiteral("m2"), NoteType::media, QString())};
    AttachmentRecord attachment;
    attachment.noteId = QStringLiteral("m2");
    attachment.filePath = QStringLiteral("/nowhere/m2.png");
    value.mediaAttachmentsByNoteID.insert(QStringLiteral("m2"), attachment);
    QuickCardView &view = card(value);
    EXPECT_EQ(view.rows()[0]->props().attachment, std::nullopt);
    EXPECT_EQ(view.rows()[1]->props().attachment, attachment);
}

TEST_F(QuickCardViewTest, SavingLineNamesThePolishedTitle)
{
    QuickCardView &view = card(props());
    EXPECT_EQ(view.savingLine()->titleLabel()->props().text, QStringLiteral("Saving to Garden Shed"));
    EXPECT_TRUE(view.savingLine()->switchButton()->isHidden());
}

} // namespace
} // namespace tallowmark
