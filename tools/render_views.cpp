// Renders the view kit's views in their states to PNG files, so that a change can be looked at the
// way a designer would look at it.
//
//   scripts/with-virtual-display build/test/tools/render_views OUTPUT_FOLDER
//
// Each quick card is drawn on its card body (translucent over a light desktop, and opaque as on a
// desktop without a compositor) with its drop shadow.
#include "QuickCardSamples.h"

#include "views/ContextIconView.h"
#include "views/ImageCache.h"
#include "views/Painting.h"
#include "views/Theme.h"
#include "views/ViewEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

using namespace tallowmark;

namespace {

constexpr int shadowRoom = 44;

// The desktop behind the card and the card's body, as the panel will draw them.
class CardHost final : public QWidget {
public:
    CardHost(QWidget *card, bool lightDesktop)
        : m_lightDesktop(lightDesktop)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(shadowRoom, shadowRoom, shadowRoom, shadowRoom);
        layout->addWidget(card);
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
        const QRectF body = QRectF(rect()).adjusted(shadowRoom, shadowRoom, -shadowRoom, -shadowRoom);
        using namespace Theme::CardBody;
        Painting::paintShadow(painter, body, cornerRadius, shadow, shadowRadius, shadowOffsetY);
        const bool translucent = ViewEnvironment::translucentWindows();
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setClipRect(body);
        if (translucent)
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        Painting::fillRounded(painter, body, cornerRadius, QColor(Theme::materialFill(Material::hudWindow, translucent)));
        Painting::strokeRounded(painter, body, cornerRadius, QColor(border), borderWidth);
    }

private:
    bool m_lightDesktop;
};

void settle(QWidget &widget, ImageCache &images)
{
    widget.show();
    for (int round = 0; round < 4; ++round) {
        QApplication::processEvents();
        widget.grab();
        images.waitForLoads();
        QApplication::processEvents();
    }
}

bool save(QWidget &widget, ImageCache &images, const QDir &out, const QString &name)
{
    settle(widget, images);
    const QString path = out.filePath(name + QStringLiteral(".png"));
    const bool saved = widget.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    widget.hide();
    return saved;
}

struct CardCase {
    QString name;
    std::function<QuickCardView::Props()> props;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ViewEnvironment::setMotionEnabled(false);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("view-renders"));
    QDir().mkpath(out.path());
    QTemporaryDir files;
    const QDir folder(files.path());
    ImageCache images;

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
                      props.saveStatusMessage = QStringLiteral("Saved");
                      return props;
                  }});
    cases.append({QStringLiteral("card-storage-error-multiline-draft"), [&] {
                      QuickCardView::Props props = samples::card(website, QuickCardTab::notes);
                      props.draftNote = QStringLiteral("First line\nSecond line\nThird line");
                      props.saveStatusMessage = QStringLiteral("Saved");
                      props.storageErrorMessage = QStringLiteral("Local storage unavailable. Try restarting TallowMark.");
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
    return ok ? 0 : 1;
}
