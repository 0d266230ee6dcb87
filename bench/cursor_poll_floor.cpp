// The yardstick for bench/pointer_cost: a bare Qt program that reads the pointer with QCursor::pos()
// every 75 ms, as a hot corner that only polls would.

#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTimer timer;
    timer.setInterval(75);
    qint64 sum = 0;
    QObject::connect(&timer, &QTimer::timeout, [&sum] { sum += QCursor::pos().x(); });
    timer.start();
    std::printf("cursor_poll_floor ready\n");
    std::fflush(stdout);
    const int status = app.exec();
    std::printf("cursor_poll_floor read %lld\n", static_cast<long long>(sum));
    return status;
}
