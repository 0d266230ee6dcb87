#include "AppRenders.h"

#include "RenderSupport.h"

#include "app/MenuBarController.h"
#include "app/QuitQuestion.h"
#include "overlay/GlobalShortcutService.h"
#include "platform/HotKeyCenter.h"
#include "platform/linux/JsonFileUserDefaults.h"

#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>

namespace tallowmark::renders {

namespace {

// The menu shows the shortcut; nothing here takes it from the desktop.
class UnboundHotKeyCenter final : public HotKeyCenter {
public:
    int installEventHandler() override { return noError; }
    void removeEventHandler() override {}
    bool hasEventHandler() const override { return false; }
    int registerHotKey(quint32, quint32) override { return noError; }
    void unregisterHotKey() override {}
    bool hasHotKey() const override { return false; }
    quint32 lastPressTimestamp() const override { return 0; }
};

} // namespace

bool renderAppViews(ImageCache &images, const QDir &out)
{
    QTemporaryDir settings;
    JsonFileUserDefaults defaults(settings.path(), QStringLiteral("com.tallowmark.app"));
    UnboundHotKeyCenter hotKeys;
    GlobalShortcutService shortcut(defaults, hotKeys);
    const auto nothing = [] {};
    MenuBarController tray(shortcut, {nothing, nothing, nothing, nothing, nothing, nothing});
    tray.styleMenu();
    QMenu &menu = tray.statusMenu();
    menu.adjustSize();
    bool ok = save(menu, images, out, QStringLiteral("tray-menu"));

    const std::unique_ptr<QMessageBox> question = QuitQuestion::makeBox();
    question->adjustSize();
    ok = save(*question, images, out, QStringLiteral("quit-question")) && ok;
    return ok;
}

} // namespace tallowmark::renders
