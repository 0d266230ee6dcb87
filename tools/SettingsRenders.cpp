// The settings window's renders: the whole window (sidebar and page) over a light desktop, as a
// user with a compositor sees it, and opaque as without one.
#include "SettingsRenders.h"

#include "settings/SettingsView.h"
#include "settings/TriggerSettingsView.h"
#include "views/Theme.h"
#include "views/SettingsTheme.h"
#include "views/ViewEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>

namespace tallowmark {

namespace {

// The desktop behind the window: light, with text, to judge the window's own backdrop.
class LightDesktop final : public QWidget {
public:
    explicit LightDesktop(QWidget *window)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(window);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient desktop(0, 0, width(), height());
        desktop.setColorAt(0, QColor(236, 240, 246));
        desktop.setColorAt(1, QColor(214, 226, 240));
        painter.fillRect(rect(), desktop);
        painter.setPen(QColor(40, 40, 40));
        painter.setFont(Theme::font(15, QFont::Bold));
        for (int y = 20; y < height(); y += 36)
            painter.drawText(QPointF(12, y), QStringLiteral("Document text under the window — readable?"));
    }
};

struct SettingsCase {
    QString name;
    SettingsView::Props frame;
    std::function<QWidget *()> page;
    int height = Theme::SettingsFrame::height;
};

TriggerSettingsView::Props triggers()
{
    TriggerSettingsView::Props props;
    props.shortcutRegistered = true;
    props.registrationStatusText = QStringLiteral("Registered ") + props.shortcut.displayString();
    return props;
}

bool save(QWidget &widget, const QDir &out, const QString &name)
{
    widget.show();
    for (int round = 0; round < 3; ++round) {
        QApplication::processEvents();
        widget.grab();
    }
    const QString path = out.filePath(name + QStringLiteral(".png"));
    const bool saved = widget.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    widget.hide();
    return saved;
}

QList<SettingsCase> cases()
{
    QList<SettingsCase> result;
    const auto frame = [](SettingsSection section) {
        SettingsView::Props props;
        props.selectedSection = section;
        return props;
    };
    result.append({QStringLiteral("settings-triggers"), frame(SettingsSection::triggers),
                   [] { return new TriggerSettingsView(triggers(), {}); }, 1000});
    result.append({QStringLiteral("settings-triggers-off-refused"), frame(SettingsSection::triggers), [] {
                       TriggerSettingsView::Props props = triggers();
                       props.hotCorner.enabled = false;
                       props.hotCorner.hoverDelayMs = 260;
                       props.hotCorner.activationZoneSize = 18.6;
                       props.shortcut = {40, 0x100 | 0x800, QStringLiteral("k"), QStringLiteral("K")};
                       props.shortcutRegistered = false;
                       props.registrationStatusText = QStringLiteral("Shortcut unavailable. Choose another shortcut.");
                       return new TriggerSettingsView(props, {});
                   }, 1000});
    return result;
}

} // namespace

bool renderSettingsViews(const QDir &out)
{
    bool ok = true;
    for (const bool translucent : {true, false}) {
        ViewEnvironment::setTranslucentWindows(translucent);
        for (const SettingsCase &c : cases()) {
            auto *view = new SettingsView(c.frame, {});
            view->setPage(c.page());
            LightDesktop desktop(view);
            desktop.resize(Theme::SettingsFrame::width, c.height);
            ok = save(desktop, out, c.name + (translucent ? QString() : QStringLiteral("-opaque"))) && ok;
        }
    }
    return ok;
}

} // namespace tallowmark
