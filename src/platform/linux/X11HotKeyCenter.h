#pragma once

#include "platform/HotKeyCenter.h"

#include <QAbstractNativeEventFilter>

#include <memory>

namespace tallowmark {

// The hot key as a passive key grab on the root window, on Qt's own X connection: one grab per
// state of Caps Lock and Num Lock, each checked, so a combination another program holds fails at
// once. Presses are picked out of Qt's event stream by a native event filter and passed on to Qt,
// which takes the press's time stamp for its next focus request.
class X11HotKeyCenter final : public HotKeyCenter, private QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit X11HotKeyCenter(QObject *parent = nullptr);
    ~X11HotKeyCenter() override;

    int installEventHandler() override;
    void removeEventHandler() override;
    bool hasEventHandler() const override { return m_hasEventHandler; }

    int registerHotKey(quint32 keyCode, quint32 carbonModifiers) override;
    void unregisterHotKey() override;
    bool hasHotKey() const override;

    quint32 lastPressTimestamp() const override { return m_lastPressTimestamp; }

private:
    struct Private;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    std::unique_ptr<Private> d;
    bool m_hasEventHandler = false;
    quint32 m_lastPressTimestamp = 0;
};

} // namespace tallowmark
