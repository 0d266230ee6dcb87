#pragma once

#include "core/GuardedCompletion.h"
#include "store/TallowMarkDiagnostics.h"

#include <QFuture>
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

// Hands the finished future to the handler on the main thread, unless the context is gone by then.
// (A context object given to QFuture::then must outlive the future in Qt 6.4.)
template <typename T, typename Handler>
void whenFinished(QObject *context, QFuture<T> future, Handler handler)
{
    future.then([done = GuardedCompletion<QFuture<T>>(context, std::move(handler))](QFuture<T> finished) {
        done.post(finished);
    });
}

} // namespace tallowmark
