#include "platform/linux/X11PanelWindowSystem.h"
#include "platform/linux/XcbReply.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstring>

#include <gtest/gtest.h>

using namespace tallowmark;

namespace {

// The properties of one window whose changes Qt is told of, in order. Installed before the window
// system's own filter, it sees what that filter lets through.
class PropertyNotices final : public QAbstractNativeEventFilter {
public:
    explicit PropertyNotices(xcb_window_t window)
        : m_window(window)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~PropertyNotices() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if (eventType == "xcb_generic_event_t" && (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto *notify = static_cast<const xcb_property_notify_event_t *>(message);
            if (notify->window == m_window)
                seen.append(notify->atom);
        }
        return false;
    }

    QList<xcb_atom_t> seen;

private:
    xcb_window_t m_window;
};

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

// Qt reads a window's states back at each notice of their change, a wait for the server: the notice of
// the states written before a map is not passed on, as Qt writes them again as it maps the window.
TEST(X11PanelWindowSystemTest, TheStatesWrittenBeforeAMapAreNotReadBackByQtUntilQtWritesThemItself)
{
    xcb_connection_t *connection = qtConnection();
    ASSERT_NE(connection, nullptr);
    QWidget panel;
    panel.resize(200, 100);
    const auto window = static_cast<xcb_window_t>(panel.winId());
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    const xcb_atom_t desktop = atom(connection, "_NET_WM_DESKTOP");
    const xcb_atom_t mark = atom(connection, "TALLOWMARK_TEST_MARK");
    PropertyNotices notices(window);
    X11PanelWindowSystem windowSystem;

    windowSystem.prepareToShow(panel);
    // Told after both writes: once its notice came, theirs had come before it.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, mark, XCB_ATOM_STRING, 8, 1, "x");
    xcb_flush(connection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return notices.seen.contains(mark); }, 10000));
    EXPECT_FALSE(notices.seen.contains(state));
    EXPECT_TRUE(notices.seen.contains(desktop));

    // Qt's own write as it maps the window, and whatever the window manager writes, are passed on.
    panel.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return notices.seen.contains(state); }, 10000));
    const Reply<xcb_get_property_reply_t> states(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 64), nullptr));
    ASSERT_TRUE(states);
    const auto *values = static_cast<const xcb_atom_t *>(xcb_get_property_value(states.get()));
    const QList<xcb_atom_t> written(values, values + xcb_get_property_value_length(states.get()) / 4);
    EXPECT_TRUE(written.contains(atom(connection, "_NET_WM_STATE_SKIP_TASKBAR")));
    EXPECT_TRUE(written.contains(atom(connection, "_NET_WM_STATE_ABOVE")));
}
