// The yardstick for the quick card's opening time (bench/app_cost with bench/shortcut_card_time): the
// least a Qt program can do for the same shortcut. It grabs Ctrl+Shift+Space on the root window and,
// on each press, shows a frameless tool window of 20 rows above the others and asks the window
// manager to activate it with the press's time, as the program does with its card; Escape hides it.

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

class Card final : public QWidget {
public:
    Card()
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    {
        auto *rows = new QVBoxLayout(this);
        for (int row = 0; row < 20; ++row)
            rows->addWidget(new QLabel(QStringLiteral("Row %1 of the card, with a few words to read").arg(row + 1)));
        setGeometry(1476, 400, 416, 620);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape)
            hide();
        else
            QWidget::keyPressEvent(event);
    }
};

class ShortcutFilter final : public QAbstractNativeEventFilter {
public:
    ShortcutFilter(xcb_connection_t *connection, xcb_window_t root, xcb_keycode_t key, Card &card)
        : m_connection(connection)
        , m_root(root)
        , m_key(key)
        , m_card(card)
        , m_activeWindow(atom(connection, "_NET_ACTIVE_WINDOW"))
    {
    }

    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const auto *event = static_cast<xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
            return false;
        const auto *press = reinterpret_cast<const xcb_key_press_event_t *>(event);
        if (press->detail != m_key || press->event != m_root)
            return false;
        m_card.show();
        m_card.raise();
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = static_cast<xcb_window_t>(m_card.winId());
        request.type = m_activeWindow;
        request.data.data32[0] = 2; // as a pager asks
        request.data.data32[1] = press->time;
        xcb_send_event(m_connection, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&request));
        xcb_flush(m_connection);
        return true;
    }

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    xcb_keycode_t m_key;
    Card &m_card;
    xcb_atom_t m_activeWindow;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    auto *x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) {
        std::fprintf(stderr, "shortcut_floor: not on X11\n");
        return 2;
    }
    xcb_connection_t *connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(connection);
    xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, 0x20);
    const xcb_keycode_t space = codes ? codes[0] : 0;
    std::free(codes);
    xcb_key_symbols_free(symbols);

    // Ctrl+Shift, with and without Caps Lock and Num Lock.
    const uint16_t modifiers = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT;
    const uint16_t variants[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
    for (const uint16_t variant : variants) {
        xcb_generic_error_t *error = xcb_request_check(
            connection, xcb_grab_key_checked(connection, 0, root, uint16_t(modifiers | variant), space,
                                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        if (error) {
            std::fprintf(stderr, "shortcut_floor: Ctrl+Shift+Space is grabbed by another program\n");
            return 1;
        }
    }
    Card card;
    ShortcutFilter filter(connection, root, space, card);
    app.installNativeEventFilter(&filter);
    std::printf("shortcut_floor ready\n");
    std::fflush(stdout);
    return app.exec();
}
