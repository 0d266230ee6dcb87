#pragma once

#include "core/GuardedCompletion.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <type_traits>
#include <utility>

namespace tallowmark {

// Runs `work` on the pool and hands what it returns to `completion` on the main thread, in a later
// turn of its loop, unless `context` is gone by then. Call it on the main thread. The worker posts
// the result itself: Qt 6.4's QFuture::then, with a context object or without, now and then runs its
// continuation a second time when the work ends just as the continuation is attached, and that
// second run crashes the program.
template <typename Work, typename Completion>
void runAndPost(QThreadPool *pool, QObject *context, Work work, Completion completion)
{
    using Result = std::decay_t<std::invoke_result_t<Work &>>;
    (void)QtConcurrent::run(pool, [work = std::move(work),
                                   done = GuardedCompletion<Result>(context, std::move(completion))]() mutable {
        done.post(work());
    });
}

} // namespace tallowmark
