// A native Wayland window for the desktop tests: its app id and title are the test's, and each line
// the test writes to it becomes its new title. It writes "active" when it takes the keyboard and
// "inactive" when it loses it. Ends when the test closes its input.
//   tallowmark_native_test_window APP_ID TITLE

#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

class PlainWindow final : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(QRect(QPoint(), size()), QColor(40, 40, 40)); }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tallowmark_native_test_window APP_ID TITLE\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "wayland");
    QGuiApplication application(argc, argv);
    // Qt names its Wayland windows' app id after the desktop file name.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(argv[1]));
    PlainWindow window;
    window.setTitle(QString::fromUtf8(argv[2]));
    window.resize(640, 400);
    QObject::connect(&window, &QWindow::activeChanged, &application, [&window] {
        std::fputs(window.isActive() ? "active\n" : "inactive\n", stdout);
        std::fflush(stdout);
    });
    window.show();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&] {
        char buffer[512];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, count);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            window.setTitle(QString::fromUtf8(pending.left(end)));
            pending.remove(0, end + 1);
        }
    });
    return application.exec();
}
