#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace tallowmark {

// The one way an asynchronous result reaches its receiver: a completion held together with the
// receiver's context object, which drops every call once that object is gone. Without a context
// (nullptr) nothing is dropped. Make it on the main thread, where the context object lives;
// copies are cheap and may travel to worker threads.
//
//   GuardedCompletion<HttpResult> done(this, [this](HttpResult result) { show(result); });
//   done(result);         // on the main thread: runs now, unless `this` is gone
//   done.post(result);    // from any thread: runs in a later turn of the main thread's loop,
//                         // unless `this` is gone by then
template <typename... Args>
class GuardedCompletion {
public:
    using Function = std::function<void(Args...)>;

    GuardedCompletion() = default;
    GuardedCompletion(QObject *context, Function completion)
        : m_state(std::make_shared<const State>(State{context, context != nullptr, std::move(completion)}))
    {
    }

    // Whether a call would reach the receiver now. Main thread only.
    bool isWanted() const { return m_state && m_state->completion && (!m_state->guarded || m_state->context); }

    // Main thread only. Kept out of line: inlined into its callers, GCC 12 takes a disengaged
    // optional handed on by value for an uninitialised read.
    [[gnu::noinline]] void operator()(Args... args) const
    {
        if (isWanted())
            m_state->completion(std::forward<Args>(args)...);
    }

    // Any thread. Calls are handed over in the order they were posted.
    void post(Args... args) const
    {
        QCoreApplication *application = QCoreApplication::instance();
        if (!m_state || !application)
            return;
        QMetaObject::invokeMethod(
            application,
            [self = *this, values = std::tuple<std::decay_t<Args>...>(std::forward<Args>(args)...)]() mutable {
                std::apply([&self](auto &...value) { self(std::move(value)...); }, values);
            },
            Qt::QueuedConnection);
    }

private:
    struct State {
        QPointer<QObject> context;
        bool guarded = false;
        Function completion;
    };

    std::shared_ptr<const State> m_state;
};

} // namespace tallowmark
