#pragma once

#include "store/TallowMarkDiagnostics.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QString>

#include <exception>
#include <utility>

namespace tallowmark {

// What every part of the card shares: its log lines, and the two ways a part hands a change or a
// result on.

// A line of the card ("[TallowMarkOverlay] ...", category "Overlay").
void cardLog(const QString &message, TallowMarkDiagnosticsLevel level = TallowMarkDiagnosticsLevel::verbose);
// An error's description as log lines carry it.
QString errorText(const std::exception &error);

// Assigns and signals when the value changed.
template <typename Owner, typename T>
void publish(Owner *owner, T &field, T value, void (Owner::*changed)())
{
    if (field == value)
        return;
    field = std::move(value);
    emit(owner->*changed)();
}

// Hands the finished future to the handler on the main thread, in a later turn of its loop, unless the
// context is gone by then. A watcher, not QFuture::then: Qt 6.4 now and then runs a continuation twice
// when the work ends just as it is attached, and the second run crashes the program.
template <typename T, typename Handler>
void whenFinished(QObject *context, QFuture<T> future, Handler handler)
{
    auto *watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, handler = std::move(handler)]() mutable {
                         watcher->deleteLater();
                         handler(watcher->future());
                     });
    watcher->setFuture(std::move(future));
}

} // namespace tallowmark
