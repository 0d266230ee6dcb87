#pragma once

#include "platform/PointerMotionWatch.h"

#include <memory>

namespace tallowmark {

// Pointer motion from the X server's raw input (XInput 2 raw motion on the root window), read on a
// connection of its own. Selected only while watching, so a still or busy pointer costs nothing.
// Edges are watched through pointer barriers on the stretches (XFixes 5, XInput 2.3): the server
// reports each push held there, and a pointer elsewhere costs nothing either.
class X11PointerMotionWatch final : public PointerMotionWatch {
    Q_OBJECT

public:
    explicit X11PointerMotionWatch(QObject *parent = nullptr);
    ~X11PointerMotionWatch() override;

    bool isAvailable() const override;
    void watchForNextMotion() override;
    void stopWatching() override;
    bool isWatching() const override { return m_watching; }
    bool watchEdges(const QList<ScreenEdgeStretch> &stretches) override;

private:
    struct Private;
    void select();
    void dropBarriers();
    void readEvents();

    std::unique_ptr<Private> d;
    bool m_watching = false;
};

} // namespace tallowmark
