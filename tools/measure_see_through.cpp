// Measures how much a busy desktop shows through each translucent surface: every surface is shown
// as a real window over a full-screen desktop of white text on black, grabbed, then grabbed again
// over the same desktop without the text. The figure is the largest difference of any colour
// channel inside the surface's body (0 to 255): how far text behind raises the surface's own colour.
// Run it over a compositor (without one every surface is opaque and the figures are 0):
//
//   scripts/with-virtual-display sh -c 'xcompmgr & sleep 1; build/test/tools/measure_see_through OUTPUT_FOLDER'
//
// The busy grabs are written to OUTPUT_FOLDER as see-through-<surface>.png to look at.
#include "QuickCardSamples.h"

#include "platform/DesktopCompositor.h"
#include "views/ContextLayerPopover.h"
#include "views/ExpandedContextView.h"
#include "views/ImageCache.h"
#include "views/OverlayHostingContainerController.h"
#include "views/QuickCardView.h"
#include "views/TextLabel.h"
#include "views/Theme.h"
#include "views/ViewEnvironment.h"
#include "views/WindowBackdrop.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace tallowmark;

namespace {

// The desktop: black, with lines of white text when busy.
class Desktop final : public QWidget {
public:
    Desktop()
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint)
    {
        setGeometry(QGuiApplication::primaryScreen()->geometry());
    }

    void setBusy(bool busy)
    {
        m_busy = busy;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (!m_busy)
            return;
        painter.setPen(Qt::white);
        painter.setFont(Theme::font(16, QFont::Black));
        const QString line = QStringLiteral("████ Busy desktop text behind the window ████ WWWW MMMM ");
        for (int y = 14; y < height(); y += 16)
            painter.drawText(QPointF((y / 16 % 3) * -37, y), line.repeated(6));
    }

private:
    bool m_busy = true;
};

void waitFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The largest difference of any colour channel, and where it is.
std::pair<int, QPoint> largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    QPoint where;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int difference = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                             std::abs(qBlue(p) - qBlue(q))});
            if (difference > largest) {
                largest = difference;
                where = QPoint(x, y);
            }
        }
    }
    return {largest, where};
}

struct Surface {
    QString name;
    std::function<std::unique_ptr<QWidget>()> make;
    // Left out of the body at every edge: the rounded corners show the desktop by design.
    int inset = 0;
};

// A panel as the overlay shows it: a frameless window around the card's body.
std::unique_ptr<QWidget> panel(QWidget *card, QSize size)
{
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window->setAttribute(Qt::WA_TranslucentBackground, ViewEnvironment::translucentWindows());
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new OverlayHostingContainerController(card));
    window->setGeometry(QRect(QPoint(240, 160), size));
    return window;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // A blinking caret would count as a difference between the two pictures.
    QApplication::setCursorFlashTime(0);
    ViewEnvironment::setMotionEnabled(false);
    ViewEnvironment::setTranslucentWindows(DesktopCompositor::shared().isRunning());
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("see-through"));
    QDir().mkpath(out.path());
    QTemporaryDir files;
    const QDir folder(files.path());
    ImageCache images;
    ImageCache previews(1600);
    QCursor::setPos(0, QGuiApplication::primaryScreen()->geometry().bottom());

    const ResolvedContext project = samples::projectContext(QStringLiteral("tallowmark-linux"));
    QList<Surface> surfaces;
    surfaces.append({QStringLiteral("card"), [&] {
                         QuickCardView::Props props = samples::card(project, QuickCardTab::notes);
                         props.recentItems = samples::notes(3);
                         props.cardSize = QSize(416, samples::cardHeight(QuickCardTab::notes, 3, false));
                         return panel(new QuickCardView(images, props, {}), props.cardSize);
                     },
                     int(Theme::CardBody::cornerRadius)});
    surfaces.append({QStringLiteral("expanded-list"), [&] {
                         ExpandedContextView::Props props;
                         props.context = project;
                         props.contextPillText = QStringLiteral("Project");
                         props.savingContextTitle = project.displayTitle;
                         props.now = samples::now();
                         QList<NoteRecord> notes = samples::notes(8);
                         props.pinnedItems = {notes.takeFirst()};
                         props.recentNoteItems = notes;
                         props.openTasks = samples::tasks(3);
                         props.linkItems = samples::links(3);
                         return panel(new ExpandedContextView(images, previews, props, {}), QSize(720, 560));
                     },
                     int(Theme::CardBody::cornerRadius)});
    surfaces.append({QStringLiteral("save-to-popover"), [&] {
                         const ResolvedContext site = samples::websiteContext(QStringLiteral("github.com"));
                         const ResolvedContext browser = samples::appContext(QStringLiteral("Firefox"));
                         auto popover = std::make_unique<ContextLayerPopover>(
                             QList<ContextLayerOption>{samples::layer(site, true), samples::layer(browser, false)},
                             ContextLayerPopoverContent::Callbacks{});
                         popover->setAttribute(Qt::WA_DeleteOnClose, false);
                         popover->showBelow(QRect(400, 200, 120, 24));
                         return popover;
                     },
                     int(Theme::LayerPopover::cornerRadius)});
    surfaces.append({QStringLiteral("dashboard"), [&] {
                         auto window = std::make_unique<QWidget>(nullptr, Qt::Window);
                         window->setAttribute(Qt::WA_TranslucentBackground, ViewEnvironment::translucentWindows());
                         auto *layout = new QVBoxLayout(window.get());
                         layout->setContentsMargins(0, 0, 0, 0);
                         auto *backdrop = new DashboardBackdropView;
                         auto *inner = new QVBoxLayout(backdrop);
                         inner->setContentsMargins(28, 28, 28, 28);
                         inner->addWidget(new TextLabel({QStringLiteral("All Memory"), Theme::font(20, QFont::DemiBold),
                                                         Theme::primaryText, 1}));
                         inner->addStretch(1);
                         layout->addWidget(backdrop);
                         window->setGeometry(QRect(240, 160, 720, 520));
                         return window;
                     },
                     0});

    Desktop desktop;
    desktop.show();
    waitFor(300);
    bool ok = true;
    for (const Surface &surface : surfaces) {
        std::unique_ptr<QWidget> window = surface.make();
        window->show();
        for (int round = 0; round < 4; ++round) {
            waitFor(100);
            images.waitForLoads();
            previews.waitForLoads();
        }
        const QRect body = QRect(window->mapToGlobal(QPoint(0, 0)), window->size())
                               .adjusted(surface.inset, surface.inset, -surface.inset, -surface.inset);
        QImage busy;
        QImage plain;
        for (const bool isBusy : {true, false}) {
            desktop.setBusy(isBusy);
            waitFor(400);
            const QImage grab = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            (isBusy ? busy : plain) = grab.copy(body);
            if (isBusy) {
                const QRect around = QRect(window->mapToGlobal(QPoint(0, 0)), window->size()).adjusted(-40, -40, 40, 40);
                ok = grab.copy(around).save(out.filePath(QStringLiteral("see-through-%1.png").arg(surface.name))) && ok;
            }
        }
        const auto [largest, where] = largestDifference(busy, plain);
        std::printf("%-16s %3d of 255 (at %d,%d of the body)\n", qPrintable(surface.name), largest, where.x(), where.y());
        std::fflush(stdout);
        window->hide();
        desktop.setBusy(true);
    }
    return ok ? 0 : 1;
}
