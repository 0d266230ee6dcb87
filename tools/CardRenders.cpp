// The quick card in its states (on the panel's real card body, translucent over a light desktop and
// opaque as on a desktop without a compositor), its focus rings and the shared pieces; see
// render_views.cpp.
#include "CardRenders.h"
#include "QuickCardSamples.h"
#include "RenderSupport.h"

#include "capture/ContextLayerResolver.h"
#include "onboarding/OnboardingText.h"
#include "store/StoreProblem.h"
#include "store/TallowMarkDatabaseError.h"
#include "views/BrandViews.h"
#include "views/CapsuleButton.h"
#include "views/ContextIconView.h"
#include "views/ContextLayerPill.h"
#include "views/ContextLayerPopover.h"
#include "views/HeaderButtons.h"
#include "views/OverlayComposerField.h"
#include "views/OverlayContextDetails.h"
#include "views/OverlayItemRow.h"
#include "views/QuickCardSegmentedControl.h"
#include "views/ImageCache.h"
#include "views/LinkFaviconView.h"
#include "views/MediaThumbnailView.h"
#include "views/OverlayHostingContainerController.h"
#include "views/OverlaySavingContextView.h"
#include "views/TextLabel.h"
#include "views/PlatformTexts.h"
#include "views/WindowBackdrop.h"
#include "views/Painting.h"
#include "views/Theme.h"
#include "views/ViewEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QDeadlineTimer>
#include <QContextMenuEvent>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

using namespace tallowmark;

namespace {

constexpr int shadowRoom = 44;

// A failed save as the card says it: the card's own sentence with the store's reason.
QString saveFailed(StoreProblem problem)
{
    return failureSentence(QCoreApplication::translate("QuickCard", "Couldn’t save this item. Try again."),
                           TallowMarkDatabaseError::unavailable(storeProblemSentence(problem), problem));
}

// The desktop behind the card, and the card on the body the panel gives it.
class CardHost final : public QWidget {
public:
    CardHost(QWidget *card, bool lightDesktop)
        : m_lightDesktop(lightDesktop)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(shadowRoom, shadowRoom, shadowRoom, shadowRoom);
        layout->addWidget(new OverlayHostingContainerController(card));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient desktop(0, 0, width(), height());
        if (m_lightDesktop) {
            desktop.setColorAt(0, QColor(236, 240, 246));
            desktop.setColorAt(0.5, QColor(255, 255, 255));
            desktop.setColorAt(1, QColor(214, 226, 240));
        } else {
            desktop.setColorAt(0, QColor(40, 52, 74));
            desktop.setColorAt(1, QColor(18, 22, 30));
        }
        painter.fillRect(rect(), desktop);
        if (m_lightDesktop) {
            // Some desktop content under the card, to judge the translucency.
            painter.setPen(QColor(40, 40, 40));
            QFont font = Theme::font(15, QFont::Bold);
            painter.setFont(font);
            for (int y = 20; y < height(); y += 36)
                painter.drawText(QPointF(12, y), QStringLiteral("Document text under the card — readable?"));
        }
    }

private:
    bool m_lightDesktop;
};

using renders::save;

// The shared pieces on the dashboard's backdrop, one row per kind of piece.
QWidget *piecesSheet(ImageCache &images, const QDir &folder)
{
    auto *sheet = new DashboardBackdropView;
    auto *grid = new QGridLayout(sheet);
    grid->setContentsMargins(28, 28, 28, 28);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(22);
    int row = 0;
    const auto caption = [&](const QString &text) {
        grid->addWidget(new TextLabel({text, Theme::font(11, QFont::Medium), Theme::secondaryText, 1}, sheet), row, 0);
    };
    const QImage appIcon = samples::appIcon(QColor(90, 200, 120), QColor(30, 140, 80), QStringLiteral("S"));

    caption(QStringLiteral("context icons"));
    int column = 1;
    for (const double size : {20.0, 26.0, 40.0}) {
        for (const ContextIconKind kind :
             {ContextIconKind::app, ContextIconKind::project, ContextIconKind::website, ContextIconKind::global})
            grid->addWidget(new ContextIconView({std::nullopt, QStringLiteral("garden"), kind, size}, sheet), row,
                            column++, Qt::AlignCenter);
    }
    grid->addWidget(new ContextIconView({appIcon, QStringLiteral("x"), ContextIconKind::app, 40}, sheet), row,
                    column++, Qt::AlignCenter);
    grid->addWidget(new ContextIconView({appIcon, QStringLiteral("x"), ContextIconKind::website, 40}, sheet), row,
                    column++, Qt::AlignCenter);
    ++row;

    caption(QStringLiteral("favicons, thumbnails"));
    column = 1;
    grid->addWidget(new LinkFaviconView(images, {QStringLiteral("sqlite.org"), std::nullopt, 16, 4}, sheet), row,
                    column++, Qt::AlignCenter);
    grid->addWidget(new LinkFaviconView(images, {std::nullopt, std::nullopt, 26, 4}, sheet), row, column++,
                    Qt::AlignCenter);
    AttachmentRecord attachment;
    attachment.filePath = samples::pictureFile(folder, QStringLiteral("thumb.png"), QSize(300, 500), QColor(80, 120, 210));
    grid->addWidget(new MediaThumbnailView(images, {attachment, std::nullopt, 42, 9}, sheet), row, column++,
                    Qt::AlignCenter);
    grid->addWidget(new MediaThumbnailView(images, {std::nullopt, std::nullopt, 42, 9}, sheet), row, column++,
                    Qt::AlignCenter);
    grid->addWidget(new MediaThumbnailView(images, {std::nullopt, std::nullopt, 58, 12}, sheet), row, column++,
                    Qt::AlignCenter);
    ++row;

    caption(QStringLiteral("layer pills"));
    const ResolvedContext site = samples::websiteContext(QStringLiteral("github.com"));
    const ResolvedContext browser = samples::appContext(QStringLiteral("Firefox"));
    const QList<ContextLayerOption> layers{samples::layer(site, true), samples::layer(browser, false)};
    // The pill's words as the card's header says them.
    const auto pill = [](const char *word) { return QCoreApplication::translate("QuickCard", word); };
    auto *pills = new QHBoxLayout;
    pills->setSpacing(10);
    pills->addWidget(new ContextLayerPill({pill("Website"), true, layers, true}, {}, sheet));
    pills->addWidget(new ContextLayerPill({pill("Website"), false, layers, true}, {}, sheet));
    pills->addWidget(new ContextLayerPill({pill("Project"), true, layers, false}, {}, sheet));
    pills->addWidget(new ContextLayerPill({pill("App"), false, layers, false}, {}, sheet));
    pills->addWidget(new ContextLayerAlternateIconButton(samples::layer(browser, false), {}, sheet));
    pills->addStretch(1);
    grid->addLayout(pills, row, 1, 1, 10);
    ++row;

    caption(QStringLiteral("layer popover"));
    auto *popover = new DashboardGlassBackground({clearTint, Theme::LayerPopover::cornerRadius, Material::popover}, sheet);
    auto *popoverLayout = new QHBoxLayout(popover);
    popoverLayout->setContentsMargins(0, 0, 0, 0);
    // A project's layers with a long title, as the resolver gives them, and a website's.
    QList<ContextLayerOption> popoverLayers = ContextLayerResolver().resolveLayers(
        samples::projectContext(QStringLiteral("a-project-with-a-very-long-name-that-cannot-fit")));
    popoverLayers.append(samples::layer(site, false));
    popoverLayout->addWidget(new ContextLayerPopoverContent(popoverLayers, {}, popover));
    grid->addWidget(popover, row, 1, 1, 10, Qt::AlignLeft);
    ++row;

    caption(QStringLiteral("hints and buttons"));
    auto *hints = new QHBoxLayout;
    hints->setSpacing(8);
    hints->addWidget(new OverlayShortcutLabel({PlatformTexts::text(u"⌘F Search")}, sheet));
    hints->addWidget(new OverlayShortcutButton({QCoreApplication::translate("ExpandedCard", "Enter Save"), true}, {}, sheet));
    hints->addWidget(new OverlayShortcutButton({PlatformTexts::text(u"⌘↵ Task"), false}, {}, sheet));
    hints->addWidget(new QuickHintChip({OnboardingText::tr("Current app")}, sheet));
    hints->addWidget(new OnboardingPrimaryButton(OnboardingText::tr("Continue"), sheet));
    hints->addWidget(new OnboardingSecondaryButton(OnboardingText::tr("Back"), sheet));
    hints->addStretch(1);
    grid->addLayout(hints, row, 1, 1, 10);
    ++row;

    caption(QStringLiteral("brand"));
    auto *brand = new QHBoxLayout;
    brand->setSpacing(18);
    brand->addWidget(new TallowMarkBrandMark({64, true}, sheet));
    brand->addWidget(new TallowMarkBrandMark({64, false}, sheet));
    brand->addWidget(new TallowMarkBrandMark({40, true}, std::nullopt, sheet));
    brand->addWidget(new TallowMarkBrandLockup({28, 15}, sheet));
    brand->addStretch(1);
    grid->addLayout(brand, row, 1, 1, 10);
    ++row;

    caption(QStringLiteral("surface card"));
    auto *card = new OverlaySurfaceCard(sheet);
    // The expanded card's empty list says it on such a card.
    card->addContent(new TextLabel({QCoreApplication::translate("ExpandedCard", "No memory here yet."),
                                    Theme::font(13, QFont::DemiBold), Theme::primaryText, 1},
                                   card));
    card->addContent(new TextLabel({QCoreApplication::translate("ExpandedCard", "Add something you'll want to remember next time."),
                                    Theme::font(11.5, QFont::Medium), Theme::secondaryText, 2},
                                   card));
    grid->addWidget(card, row, 1, 1, 10);
    grid->setColumnStretch(11, 1);
    grid->setColumnMinimumWidth(0, 130);
    sheet->resize(760, 620);
    return sheet;
}

struct CardCase {
    QString name;
    std::function<QuickCardView::Props()> props;
};

} // namespace

namespace tallowmark::renders {

bool renderCardViews(ImageCache &images, const QDir &out)
{
    QTemporaryDir files;
    const QDir folder(files.path());

    const ResolvedContext project = samples::projectContext(QStringLiteral("tallowmark-linux"));
    const ResolvedContext website = samples::websiteContext(QStringLiteral("github.com"));
    const ResolvedContext longTitle =
        samples::projectContext(QStringLiteral("quarterly-planning-and-roadmap-for-the-infrastructure-team"));

    const auto withRows = [](QuickCardView::Props props, QList<NoteRecord> rows) {
        props.cardSize = QSize(416, samples::cardHeight(props.selectedTab, rows.size(), false));
        props.recentItems = std::move(rows);
        return props;
    };

    QList<CardCase> cases;
    for (const QuickCardTab tab : allQuickCardTabs) {
        cases.append({QStringLiteral("card-%1-empty").arg(rawValue(tab)), [&project, tab] {
                          return samples::card(project, tab);
                      }});
    }
    cases.append({QStringLiteral("card-notes-rows"), [&] {
                      return withRows(samples::card(project, QuickCardTab::notes), samples::notes(20));
                  }});
    cases.append({QStringLiteral("card-tasks-rows"), [&] {
                      return withRows(samples::card(project, QuickCardTab::tasks), samples::tasks(6));
                  }});
    cases.append({QStringLiteral("card-links-rows"), [&] {
                      return withRows(samples::card(website, QuickCardTab::links), samples::links(8));
                  }});
    cases.append({QStringLiteral("card-media-rows"), [&] {
                      QuickCardView::Props props = samples::card(project, QuickCardTab::media);
                      props = withRows(props, samples::media(5, folder, props.mediaAttachmentsByNoteID));
                      return props;
                  }});
    cases.append({QStringLiteral("card-notes-one-row"), [&] {
                      return withRows(samples::card(project, QuickCardTab::notes), samples::notes(1));
                  }});
    cases.append({QStringLiteral("card-long-title-layers-switch-status"), [&] {
                      QuickCardView::Props props =
                          withRows(samples::card(longTitle, QuickCardTab::notes), samples::notes(3));
                      props.draftNote = QStringLiteral("A draft that is long enough to wrap inside the composer "
                                                       "field without growing it");
                      props.hasMultipleContextLayers = true;
                      props.alternateContextLayer = samples::layer(samples::appContext(QStringLiteral("Code")), false);
                      props.contextLayerOptions = {samples::layer(longTitle, true),
                                                   samples::layer(samples::appContext(QStringLiteral("Code")), false)};
                      props.switchContext = samples::websiteContext(QStringLiteral("news.ycombinator.com"));
                      props.canSwitchToCurrentContext = true;
                      props.saveStatusMessage = QStringLiteral("Note saved");
                      return props;
                  }});
    // A long paragraph in a shaping script: the editor holds it as pieces, a line ending at each.
    cases.append({QStringLiteral("card-long-arabic-draft"), [&] {
                      QuickCardView::Props props = samples::card(project, QuickCardTab::notes);
                      const QString words = QStringLiteral("مرحبا بالعالم هذا نص عربي طويل للتجربة ");
                      while (props.draftNote.size() < 9000)
                          props.draftNote += words;
                      return props;
                  }});
    // Rows of texts longer than a list reads: the start of each, marked shortened.
    cases.append({QStringLiteral("card-notes-shortened-rows"), [&] {
                      QList<NoteRecord> rows = samples::notes(3);
                      for (NoteRecord &row : rows) {
                          QString start;
                          while (start.size() < NoteRecord::listedContentLength)
                              start += row.content + QLatin1Char(' ');
                          row.content = start.left(NoteRecord::listedContentLength);
                          row.wholeContentBytes = 10 * 1024 * 1024;
                      }
                      return withRows(samples::card(project, QuickCardTab::notes), rows);
                  }});
    cases.append({QStringLiteral("card-storage-error-multiline-draft"), [&] {
                      QuickCardView::Props props = samples::card(website, QuickCardTab::notes);
                      props.draftNote = QStringLiteral("First line\nSecond line\nThird line");
                      props.saveStatusMessage = QStringLiteral("Note saved");
                      props.storageErrorMessage = QStringLiteral("Local storage unavailable. Try restarting TallowMark.");
                      return props;
                  }});
    cases.append({QStringLiteral("card-store-damaged"), [&] {
                      QuickCardView::Props props =
                          withRows(samples::card(project, QuickCardTab::notes), samples::notes(3));
                      props.storageErrorMessage = storeProblemSentence(StoreProblem::damaged);
                      props.offersStoreRecovery = true;
                      return props;
                  }});
    // Lists that could not be read: the store's reason, and no "No notes here yet.".
    cases.append({QStringLiteral("card-lists-unreadable"), [&] {
                      QuickCardView::Props props = withRows(samples::card(website, QuickCardTab::notes), {});
                      props.storageErrorMessage = storeProblemSentence(StoreProblem::busy);
                      props.listsUnreadable = true;
                      return props;
                  }});
    cases.append({QStringLiteral("card-read-only-store"), [&] {
                      QuickCardView::Props props = samples::card(project, QuickCardTab::notes);
                      props.draftNote = QStringLiteral("Kept from the failed save");
                      props.storageErrorMessage = saveFailed(StoreProblem::newerVersion);
                      return props;
                  }});
    // The longest sentences the status line says, whole, on two lines.
    cases.append({QStringLiteral("card-status-too-long-kept"), [&] {
                      QuickCardView::Props props =
                          withRows(samples::card(project, QuickCardTab::notes), samples::notes(3));
                      props.draftNote = QStringLiteral("A very long draft pasted from a log file");
                      props.saveStatusMessage = QStringLiteral(
                          "Too long to save: an item holds at most 100,000 characters. Your text is kept.");
                      // A refusal, in the hint colour the card says it in.
                      props.saveStatusColor = Theme::QuickCard::hintStatus;
                      return props;
                  }});
    cases.append({QStringLiteral("card-error-disk-full-two-lines"), [&] {
                      QuickCardView::Props props =
                          withRows(samples::card(website, QuickCardTab::notes), samples::notes(2));
                      props.draftNote = QStringLiteral("Kept from the failed save");
                      props.storageErrorMessage = saveFailed(StoreProblem::diskFull);
                      return props;
                  }});
    cases.append({QStringLiteral("card-unreadable-front"), [&] {
                      QuickCardView::Props props = samples::card(project, QuickCardTab::notes);
                      props.frontmostNotice = PlatformTexts::text(u"The app in front cannot be read.", true);
                      return props;
                  }});
    cases.append({QStringLiteral("card-pending-image"), [&] {
                      QuickCardView::Props props =
                          withRows(samples::card(project, QuickCardTab::media), {});
                      ClipboardImagePayload payload;
                      payload.previewImage = QImage(samples::pictureFile(folder, QStringLiteral("pasted.png"),
                                                                         QSize(900, 500), QColor(60, 150, 170)));
                      payload.fileExtension = QStringLiteral("png");
                      payload.mimeType = QStringLiteral("image/png");
                      props.pendingMedia = payload;
                      props.cardSize = QSize(416, samples::cardHeight(QuickCardTab::media, 0, true));
                      return props;
                  }});

    // A pasted image whose preview is still being decoded: its place, with the photo symbol.
    cases.append({QStringLiteral("card-pending-image-decoding"), [&] {
                      QuickCardView::Props props =
                          withRows(samples::card(project, QuickCardTab::media), {});
                      ClipboardImagePayload payload;
                      payload.fileExtension = QStringLiteral("png");
                      payload.mimeType = QStringLiteral("image/png");
                      props.pendingMedia = payload;
                      props.cardSize = QSize(416, samples::cardHeight(QuickCardTab::media, 0, true));
                      return props;
                  }});
    bool ok = true;
    for (const bool translucent : {true, false}) {
        ViewEnvironment::setTranslucentWindows(translucent);
        for (const CardCase &c : cases) {
            QuickCardView card(images, c.props(), {});
            CardHost host(&card, translucent);
            ok = save(host, images, out, c.name + (translucent ? QStringLiteral("") : QStringLiteral("-opaque"))) && ok;
            card.setParent(nullptr);
        }
    }
    // The focus ring on each kind of control of the card, as Tab puts it there.
    ViewEnvironment::setTranslucentWindows(true);
    const auto layered = [&] {
        QuickCardView::Props props = withRows(samples::card(project, QuickCardTab::notes), samples::notes(3));
        props.hasMultipleContextLayers = true;
        props.alternateContextLayer = samples::layer(samples::appContext(QStringLiteral("Code")), false);
        props.contextLayerOptions = {samples::layer(project, true),
                                     samples::layer(samples::appContext(QStringLiteral("Code")), false)};
        props.switchContext = samples::websiteContext(QStringLiteral("news.ycombinator.com"));
        props.canSwitchToCurrentContext = true;
        return props;
    };
    const struct {
        QString name;
        std::function<QWidget *(QuickCardView &)> control;
    } rings[] = {
        {QStringLiteral("card-focus-note"), [](QuickCardView &card) -> QWidget * { return card.composer()->textView(); }},
        {QStringLiteral("card-focus-tabs"), [](QuickCardView &card) -> QWidget * { return card.tabControl(); }},
        {QStringLiteral("card-focus-show-all"), [](QuickCardView &card) -> QWidget * { return card.showAllButton(); }},
        {QStringLiteral("card-focus-options"), [](QuickCardView &card) -> QWidget * { return card.optionsMenu(); }},
        {QStringLiteral("card-focus-close"), [](QuickCardView &card) -> QWidget * { return card.closeButton(); }},
        {QStringLiteral("card-focus-layer-pill"), [](QuickCardView &card) -> QWidget * {
             return card.contextDetails()->pill();
         }},
        {QStringLiteral("card-focus-row"), [](QuickCardView &card) -> QWidget * { return card.rows().value(1); }},
        {QStringLiteral("card-focus-switch"), [](QuickCardView &card) -> QWidget * {
             return card.savingLine()->findChild<QAbstractButton *>();
         }},
    };
    for (const auto &ring : rings) {
        QuickCardView card(images, layered(), {});
        CardHost host(&card, true);
        host.show();
        QApplication::processEvents();
        if (QWidget *control = ring.control(card))
            renders::focusByKeyboard(*control);
        ok = save(host, images, out, ring.name) && ok;
        card.setParent(nullptr);
    }
    // Where the keyboard's place is after the row it was on goes, and after a row's menu closes.
    {
        QuickCardView card(images, layered(), {});
        CardHost host(&card, true);
        host.show();
        QApplication::processEvents();
        if (QWidget *row = card.rows().value(1)) {
            renders::focusByKeyboard(*row);
            QuickCardView::Props archived = layered();
            archived.recentItems.removeAt(1);
            card.apply(archived);
            QApplication::processEvents();
        }
        ok = save(host, images, out, QStringLiteral("card-focus-after-archive")) && ok;
        card.setParent(nullptr);
    }
    {
        QuickCardView card(images, layered(), {});
        CardHost host(&card, true);
        host.show();
        QApplication::processEvents();
        if (QWidget *row = card.rows().value(1)) {
            renders::focusByKeyboard(*row);
            QContextMenuEvent fromKeyboard(QContextMenuEvent::Keyboard, row->rect().center(),
                                           row->mapToGlobal(row->rect().center()));
            QApplication::sendEvent(row, &fromKeyboard);
            QApplication::processEvents();
            if (QWidget *menu = QApplication::activePopupWidget()) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(menu, &escape);
            }
            const QDeadlineTimer deadline(3000);
            while (!row->hasFocus() && !deadline.hasExpired())
                QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        ok = save(host, images, out, QStringLiteral("card-focus-after-menu")) && ok;
        card.setParent(nullptr);
    }

    for (const bool translucent : {true, false}) {
        ViewEnvironment::setTranslucentWindows(translucent);
        std::unique_ptr<QWidget> sheet(piecesSheet(images, folder));
        ok = save(*sheet, images, out, translucent ? QStringLiteral("pieces") : QStringLiteral("pieces-opaque")) && ok;
    }
    return ok;
}

} // namespace tallowmark::renders
