#include "ExpandedRenders.h"

#include "QuickCardSamples.h"
#include "RenderSupport.h"

#include "store/StoreProblem.h"
#include "store/TallowMarkDatabaseError.h"
#include "views/ExpandedContextView.h"
#include "views/ExpandedItemCard.h"
#include "views/ExpandedItemList.h"
#include "views/ImageCache.h"
#include "views/MediaPreviewPanelView.h"
#include "views/OverlayComposerField.h"
#include "views/OverlayHostingContainerController.h"
#include "views/SearchBar.h"
#include "views/HeaderButtons.h"
#include "views/Theme.h"
#include "views/ViewEnvironment.h"

#include <QCoreApplication>
#include <QApplication>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace tallowmark::renders {

namespace {

constexpr int desktopMargin = 40;

// A light desktop with some text under the panel, and the panel's content on it.
class Desktop final : public QWidget {
public:
    explicit Desktop(QWidget *content)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(desktopMargin, desktopMargin, desktopMargin, desktopMargin);
        layout->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient desktop(0, 0, width(), height());
        desktop.setColorAt(0, QColor(236, 240, 246));
        desktop.setColorAt(0.5, QColor(255, 255, 255));
        desktop.setColorAt(1, QColor(214, 226, 240));
        painter.fillRect(rect(), desktop);
        painter.setPen(QColor(40, 40, 40));
        painter.setFont(Theme::font(15, QFont::Bold));
        for (int y = 20; y < height(); y += 36)
            painter.drawText(QPointF(12, y), QStringLiteral("Document text under the panel — readable?"));
    }
};

bool save(QWidget &widget, ImageCache &images, ImageCache &previews, const QDir &out, const QString &name)
{
    widget.show();
    for (int round = 0; round < 5; ++round) {
        QApplication::processEvents();
        renders::paintAsGrabbed(widget);
        images.waitForLoads();
        previews.waitForLoads();
        QApplication::processEvents();
    }
    if (renders::inspector()) {
        renders::inspector()(widget, name);
        widget.hide();
        return true;
    }
    const QString path = out.filePath(name + QStringLiteral(".png"));
    const bool saved = widget.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    widget.hide();
    return saved;
}

ExpandedContextView::Props base(const ResolvedContext &context)
{
    ExpandedContextView::Props props;
    props.context = context;
    props.contextPillText = samples::pillWord(context);
    props.savingContextTitle = context.displayTitle;
    props.placeholder = samples::placeholder(context);
    props.now = samples::now();
    return props;
}

// Every list filled, as the controller hands them over.
ExpandedContextView::Props full(const ResolvedContext &context, const QDir &folder)
{
    ExpandedContextView::Props props = base(context);
    QList<NoteRecord> notes = samples::notes(5);
    props.pinnedItems = {notes.takeFirst()};
    props.recentNoteItems = notes;
    QList<NoteRecord> tasks = samples::tasks(4);
    tasks[3].completed = true;
    props.openTasks = tasks.mid(0, 2);
    props.recentNoteItems.append(tasks[3]);
    props.linkItems = samples::links(4);
    const QList<NoteRecord> media = samples::media(2, folder, props.mediaAttachmentsByNoteID);
    for (const NoteRecord &note : media) {
        AttachmentRecord &attachment = props.mediaAttachmentsByNoteID[note.id];
        attachment.width = 640;
        attachment.height = 400;
        props.mediaItems.append({note, attachment});
    }
    return props;
}

struct Case {
    QString name;
    std::function<ExpandedContextView::Props()> props;
    // Scrolls the list down by so many pixels before the picture is taken (-1: to its end).
    int scroll = 0;
};

} // namespace

bool renderExpandedViews(ImageCache &images, const QDir &out)
{
    QTemporaryDir files;
    const QDir folder(files.path());
    ImageCache previews(1600);
    const ResolvedContext project = samples::projectContext(QStringLiteral("tallowmark-linux"));
    const ResolvedContext website = samples::websiteContext(QStringLiteral("github.com"));
    const ResolvedContext longTitle =
        samples::projectContext(QStringLiteral("quarterly-planning-and-roadmap-for-the-infrastructure-team"));

    QList<Case> cases;
    cases.append({QStringLiteral("expanded-empty"), [&] { return base(website); }});
    cases.append({QStringLiteral("expanded-full"), [&] { return full(project, folder); }});
    cases.append({QStringLiteral("expanded-full-scrolled"), [&] { return full(project, folder); }, -1});
    cases.append({QStringLiteral("expanded-media-tab"), [&] {
                      ExpandedContextView::Props props = full(project, folder);
                      props.preferredTab = QuickCardTab::media;
                      return props;
                  },
                  300});
    cases.append({QStringLiteral("expanded-editing"), [&] {
                      ExpandedContextView::Props props = full(project, folder);
                      props.activeEditingItemID = props.pinnedItems.first().id;
                      props.pinnedItems.first().content = samples::notes(2)[1].content;
                      return props;
                  }});
    cases.append({QStringLiteral("expanded-search-results"), [&] {
                      ExpandedContextView::Props props = full(project, folder);
                      props.searchQuery = QStringLiteral("sync");
                      props.isSearching = true;
                      props.searchResults = {samples::notes(2)[1], samples::tasks(1)[0]};
                      return props;
                  }});
    cases.append({QStringLiteral("expanded-search-no-matches"), [&] {
                      ExpandedContextView::Props props = full(project, folder);
                      props.searchQuery = QStringLiteral("zebra");
                      props.isSearching = true;
                      return props;
                  }});
    cases.append({QStringLiteral("expanded-pending-image-error"), [&] {
                      ExpandedContextView::Props props = full(website, folder);
                      ClipboardImagePayload payload;
                      payload.previewImage = QImage(samples::pictureFile(folder, QStringLiteral("pasted.png"),
                                                                         QSize(900, 500), QColor(60, 150, 170)));
                      props.pendingMedia = payload;
                      props.draftNote = QStringLiteral("Error dialog from the staging server");
                      props.canSave = true;
                      props.storageErrorMessage = QStringLiteral("Local storage unavailable. Try restarting TallowMark.");
                      return props;
                  }});
    cases.append({QStringLiteral("expanded-error-two-lines"), [&] {
                      ExpandedContextView::Props props = full(website, folder);
                      props.draftNote = QStringLiteral("Kept from the failed save");
                      props.canSave = true;
                      props.storageErrorMessage = failureSentence(
                          QCoreApplication::translate("QuickCard", "Couldn’t save this item. Try again."),
                          TallowMarkDatabaseError::unavailable(storeProblemSentence(StoreProblem::newerVersion),
                                                               StoreProblem::newerVersion));
                      return props;
                  }});
    cases.append({QStringLiteral("expanded-store-damaged"), [&] {
                      ExpandedContextView::Props props = full(website, folder);
                      props.canSave = true;
                      props.storageErrorMessage = storeProblemSentence(StoreProblem::damaged);
                      props.offersStoreRecovery = true;
                      return props;
                  }});
    cases.append({QStringLiteral("expanded-long-title-layers-switch"), [&] {
                      ExpandedContextView::Props props = full(longTitle, folder);
                      const ResolvedContext code = samples::appContext(QStringLiteral("Code"));
                      props.hasMultipleContextLayers = true;
                      props.alternateContextLayer = samples::layer(code, false);
                      props.contextLayerOptions = {samples::layer(longTitle, true), samples::layer(code, false)};
                      props.switchContext = samples::websiteContext(QStringLiteral("news.ycombinator.com"));
                      props.canSwitchToCurrentContext = true;
                      props.draftNote = QStringLiteral("A draft with\ntwo lines");
                      props.canSave = true;
                      return props;
                  }});
    cases.append({QStringLiteral("expanded-preview"), [&] {
                      ExpandedContextView::Props props = full(project, folder);
                      props.previewedMediaItem = props.mediaItems.first();
                      return props;
                  }});
    cases.append({QStringLiteral("expanded-preview-portrait-missing-caption"), [&] {
                      ExpandedContextView::Props props = full(project, folder);
                      MediaItem item = props.mediaItems.last();
                      item.attachment.filePath = samples::pictureFile(folder, QStringLiteral("portrait.png"),
                                                                      QSize(600, 1800), QColor(90, 160, 120));
                      item.attachment.width = 600;
                      item.attachment.height = 1800;
                      props.previewedMediaItem = item;
                      return props;
                  }});

    bool ok = true;
    for (const bool translucent : {true, false}) {
        ViewEnvironment::setTranslucentWindows(translucent);
        for (const Case &c : cases) {
            auto *view = new ExpandedContextView(images, previews, c.props(), {});
            Desktop desktop(new OverlayHostingContainerController(view));
            if (c.scroll != 0) {
                desktop.show();
                QApplication::processEvents();
                QScrollBar *bar = view->itemList()->verticalScrollBar();
                bar->setValue(c.scroll < 0 ? bar->maximum() : c.scroll);
            }
            ok = save(desktop, images, previews, out, c.name + (translucent ? QString() : QStringLiteral("-opaque")))
                && ok;
        }
    }

    // The preview panel's content, at the sizes the controller gives it.
    ViewEnvironment::setTranslucentWindows(true);
    QList<NoteRecord> media;
    QHash<QString, AttachmentRecord> attachments;
    media = samples::media(1, folder, attachments);
    AttachmentRecord attachment = attachments.value(media.first().id);
    attachment.width = 640;
    attachment.height = 400;
    attachment.fileSize = 184320;
    const MediaItem item{media.first(), attachment};
    const struct {
        QString name;
        std::optional<QImage> image;
        QSize display;
        QSize panel;
    } panels[] = {
        {QStringLiteral("preview-panel-image"), QImage(attachment.filePath), QSize(724, 452), QSize(760, 554)},
        {QStringLiteral("preview-panel-small-image"), QImage(attachment.filePath), QSize(145, 90), QSize(480, 320)},
        {QStringLiteral("preview-panel-unavailable"), std::nullopt, QSize(640, 480), QSize(676, 582)},
    };
    for (const auto &panel : panels) {
        auto *content = new MediaPreviewPanelView({item, panel.image, QSizeF(panel.display), samples::now()}, {});
        auto *container = new OverlayHostingContainerController(content);
        container->setFixedSize(panel.panel);
        Desktop desktop(container);
        ok = save(desktop, images, previews, out, panel.name) && ok;
    }

    // The focus ring on each kind of control, as Tab puts it there.
    const struct {
        QString name;
        std::function<QWidget *(ExpandedContextView &)> control;
    } rings[] = {
        {QStringLiteral("expanded-focus-note"), [](ExpandedContextView &view) -> QWidget * {
             return view.composer()->textView();
         }},
        {QStringLiteral("expanded-focus-search"), [](ExpandedContextView &view) -> QWidget * {
             return view.searchBar()->field();
         }},
        {QStringLiteral("expanded-focus-dashboard-pill"), [](ExpandedContextView &view) -> QWidget * {
             return view.openDashboardButton();
         }},
        {QStringLiteral("expanded-focus-close"), [](ExpandedContextView &view) -> QWidget * { return view.closeButton(); }},
        {QStringLiteral("expanded-focus-card"), [](ExpandedContextView &view) -> QWidget * {
             return view.itemList()->cards().value(1);
         }},
    };
    for (const auto &ring : rings) {
        auto *view = new ExpandedContextView(images, previews, full(project, folder), {});
        Desktop desktop(new OverlayHostingContainerController(view));
        desktop.show();
        QApplication::processEvents();
        if (QWidget *control = ring.control(*view))
            focusByKeyboard(*control);
        ok = save(desktop, images, previews, out, ring.name) && ok;
    }
    for (const int button : {0, 3}) {
        auto *content = new MediaPreviewPanelView({item, QImage(attachment.filePath), QSizeF(724, 452), samples::now()}, {});
        auto *container = new OverlayHostingContainerController(content);
        container->setFixedSize(760, 554);
        Desktop desktop(container);
        desktop.show();
        QApplication::processEvents();
        focusByKeyboard(*content->actionButtons().at(button));
        ok = save(desktop, images, previews, out,
                  QStringLiteral("preview-panel-focus-")
                      + content->actionButtons().at(button)->props().text.toLower().replace(QLatin1Char(' '), QLatin1Char('-')))
            && ok;
    }
    return ok;
}

} // namespace tallowmark::renders
