#include "platform/linux/X11ClipboardReader.h"

#include "platform/linux/X11OwnConnection.h"
#include "platform/linux/XcbReply.h"

#include <QMetaObject>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <utility>

namespace tallowmark {

namespace {

constexpr quint32 noAtom = XCB_ATOM_NONE;

// Text by the encodings we can read, best first; then images, those the store keeps as they are first.
constexpr std::array textTargets{"UTF8_STRING", "text/plain;charset=utf-8", "STRING"};
constexpr std::array imageTargets{"image/png", "image/jpeg", "image/tiff", "image/bmp"};

} // namespace

struct X11ClipboardReader::Atoms {
    quint32 selection = noAtom;
    quint32 targets = noAtom;
    quint32 incr = noAtom;
    quint32 utf8String = noAtom;
    quint32 string = noAtom;
    // A property per read in turn, so that a late answer to a read given up never lands in the next.
    std::array<quint32, 4> properties{};
};

std::unique_ptr<X11ClipboardReader> X11ClipboardReader::open(const char *selection)
{
    std::unique_ptr<X11OwnConnection> connection = X11OwnConnection::open();
    if (!connection)
        return nullptr;
    return std::unique_ptr<X11ClipboardReader>(new X11ClipboardReader(std::move(connection), selection));
}

X11ClipboardReader::X11ClipboardReader(std::unique_ptr<X11OwnConnection> connection, const char *selection)
    : m_connection(std::move(connection))
    , m_atoms(std::make_unique<Atoms>())
{
    xcb_connection_t *c = m_connection->get();
    m_window = xcb_generate_id(c);
    const quint32 eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, m_window, m_connection->root(), 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &eventMask);

    const auto cookie = [c](const char *name) { return xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name); };
    const std::array names{selection, "TARGETS", "INCR", "UTF8_STRING", "STRING", "TALLOWMARK_PASTE_0",
                           "TALLOWMARK_PASTE_1", "TALLOWMARK_PASTE_2", "TALLOWMARK_PASTE_3"};
    std::array<xcb_intern_atom_cookie_t, names.size()> cookies{};
    for (size_t i = 0; i < names.size(); ++i)
        cookies[i] = cookie(names[i]);
    std::array<quint32, names.size()> atoms{};
    for (size_t i = 0; i < names.size(); ++i) {
        const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr));
        atoms[i] = reply ? reply->atom : noAtom;
    }
    m_atoms->selection = atoms[0];
    m_atoms->targets = atoms[1];
    m_atoms->incr = atoms[2];
    m_atoms->utf8String = atoms[3];
    m_atoms->string = atoms[4];
    for (size_t i = 0; i < m_atoms->properties.size(); ++i)
        m_atoms->properties[i] = atoms[5 + i];

    // A child, so that it moves with the reader to the thread that reads.
    m_deadline.setParent(this);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        if (m_step == Step::idle)
            return;
        // What was read by then stands; a text refused as too long was an answer too.
        finish(m_contents.formats.isEmpty() && !m_contents.textTooLong ? PasteboardContents::Outcome::notAnswering
                                                                       : PasteboardContents::Outcome::read);
    });
    m_connection->makeEventNotifier(this, [this] { onEvents(); });
    xcb_flush(c);
}

X11ClipboardReader::~X11ClipboardReader() = default;

void X11ClipboardReader::read(std::function<void(const PasteboardContents &)> done, std::function<void()> imageComing)
{
    m_waiting.push_back(std::move(done));
    if (imageComing)
        m_noticing.push_back(std::move(imageComing));
    if (m_step != Step::idle)
        return;
    xcb_connection_t *c = m_connection->get();
    m_contents = {};
    m_pending.clear();
    if (xcb_connection_has_error(c) || m_atoms->selection == noAtom) {
        finish(PasteboardContents::Outcome::empty);
        return;
    }
    // The X server answers this, never the app that copied.
    const Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_atoms->selection), nullptr));
    if (!owner || owner->owner == XCB_WINDOW_NONE) {
        finish(PasteboardContents::Outcome::empty);
        return;
    }
    m_property = m_atoms->properties[m_propertyTurn++ % m_atoms->properties.size()];
    xcb_delete_property(c, m_window, m_property);
    m_step = Step::targets;
    convert(m_atoms->targets);
    // Events the replies above took off the socket are handled as those still to come.
    QMetaObject::invokeMethod(this, &X11ClipboardReader::onEvents, Qt::QueuedConnection);
}

void X11ClipboardReader::convert(quint32 target)
{
    xcb_connection_t *c = m_connection->get();
    m_target = target;
    m_incremental = false;
    m_incrementalValue.clear();
    xcb_convert_selection(c, m_window, m_atoms->selection, target, m_property, XCB_CURRENT_TIME);
    xcb_flush(c);
    m_deadline.start(m_step == Step::targets ? answerDeadlineMs : answeringOwnerDeadlineMs);
}

void X11ClipboardReader::onEvents()
{
    xcb_connection_t *c = m_connection->get();
    while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
        const Reply<xcb_generic_event_t> owned(event);
        const uint8_t type = event->response_type & 0x7f;
        if (m_step == Step::idle)
            continue;
        if (type == XCB_SELECTION_NOTIFY) {
            const auto *notify = reinterpret_cast<const xcb_selection_notify_event_t *>(event);
            if (notify->requestor == m_window && notify->selection == m_atoms->selection && notify->target == m_target
                && (notify->property == m_property || notify->property == XCB_ATOM_NONE) && !m_incremental)
                onSelectionNotify(notify->property);
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            if (m_incremental && notify->window == m_window && notify->atom == m_property
                && notify->state == XCB_PROPERTY_NEW_VALUE) {
                onPropertyNewValue();
                // The next part is often in by now: one part a turn, so a transfer of many parts
                // never keeps the window from its own events.
                QMetaObject::invokeMethod(this, &X11ClipboardReader::onEvents, Qt::QueuedConnection);
                return;
            }
        }
    }
    if (m_step != Step::idle && xcb_connection_has_error(c))
        finish(m_contents.formats.isEmpty() ? PasteboardContents::Outcome::empty : PasteboardContents::Outcome::read);
}

void X11ClipboardReader::onSelectionNotify(quint32 property)
{
    if (property == XCB_ATOM_NONE) {
        // Refused. An owner that lists no targets may still give text when asked for it.
        if (m_step == Step::targets) {
            m_pending = {{m_atoms->utf8String, QStringLiteral("text/plain")},
                         {m_atoms->string, QStringLiteral("text/plain")}};
        }
        nextFormat();
        return;
    }
    xcb_connection_t *c = m_connection->get();
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 1, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, 0, readLength()), nullptr));
    if (!reply) {
        nextFormat();
        return;
    }
    if (reply->type == m_atoms->incr) {
        // The header states the size (at least); deleting the property (done by the read above)
        // asks for the first part.
        const auto *stated = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
        if (readingText() && xcb_get_property_value_length(reply.get()) >= int(sizeof(quint32))
            && qint64(*stated) > Pasteboard::maximumTextBytes) {
            refuseText();
            return;
        }
        m_incremental = true;
        m_deadline.start(answerDeadlineMs);
        return;
    }
    if (readingText() && reply->bytes_after > 0) {
        // Left unread, and not deleted by the read: removed here.
        xcb_delete_property(c, m_window, m_property);
        refuseText();
        return;
    }
    const QByteArray value(static_cast<const char *>(xcb_get_property_value(reply.get())),
                           xcb_get_property_value_length(reply.get()));
    takeValue(value, reply->type);
}

void X11ClipboardReader::onPropertyNewValue()
{
    xcb_connection_t *c = m_connection->get();
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 1, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, 0, readLength()), nullptr));
    if (!reply) {
        nextFormat();
        return;
    }
    const int length = xcb_get_property_value_length(reply.get());
    if (length == 0) {
        // An empty part ends the value.
        m_incremental = false;
        takeValue(std::exchange(m_incrementalValue, {}), reply->type);
        return;
    }
    if (readingText() && (reply->bytes_after > 0 || m_incrementalValue.size() + length > Pasteboard::maximumTextBytes)) {
        // Past the limit: no further part is asked for.
        refuseText();
        return;
    }
    m_incrementalValue.append(static_cast<const char *>(xcb_get_property_value(reply.get())), length);
    m_deadline.start(answerDeadlineMs);
}

bool X11ClipboardReader::readingText() const
{
    return m_step == Step::format && m_pendingFormat == QLatin1String("text/plain");
}

quint32 X11ClipboardReader::readLength() const
{
    if (!readingText())
        return UINT32_MAX / 4;
    const qint64 left = std::max<qint64>(Pasteboard::maximumTextBytes - m_incrementalValue.size(), 0);
    return quint32(left / 4 + 2);
}

void X11ClipboardReader::refuseText()
{
    m_incremental = false;
    m_incrementalValue.clear();
    m_contents.textTooLong = true;
    std::erase_if(m_pending, [](const auto &next) { return next.second == QLatin1String("text/plain"); });
    // A part the owner still sends lands in a property this read no longer uses.
    m_property = m_atoms->properties[m_propertyTurn++ % m_atoms->properties.size()];
    nextFormat();
}

void X11ClipboardReader::takeValue(QByteArray value, quint32 type)
{
    xcb_connection_t *c = m_connection->get();
    if (m_step == Step::targets) {
        std::vector<quint32> offered;
        if (type == XCB_ATOM_ATOM || type == m_atoms->targets) {
            const auto *atoms = reinterpret_cast<const quint32 *>(value.constData());
            offered.assign(atoms, atoms + value.size() / qsizetype(sizeof(quint32)));
        }
        std::vector<xcb_get_atom_name_cookie_t> cookies;
        cookies.reserve(offered.size());
        for (quint32 atom : offered)
            cookies.push_back(xcb_get_atom_name(c, atom));
        std::vector<std::pair<quint32, QByteArray>> named;
        for (size_t i = 0; i < offered.size(); ++i) {
            const Reply<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(c, cookies[i], nullptr));
            if (reply)
                named.emplace_back(offered[i], QByteArray(xcb_get_atom_name_name(reply.get()),
                                                          xcb_get_atom_name_name_length(reply.get())));
        }
        const auto find = [&named](const char *name) -> quint32 {
            for (const auto &[atom, atomName] : named) {
                if (atomName == name)
                    return atom;
            }
            return noAtom;
        };
        for (const char *name : textTargets) {
            if (const quint32 atom = find(name)) {
                m_pending.emplace_back(atom, QStringLiteral("text/plain"));
                break;
            }
        }
        std::optional<std::pair<quint32, QString>> image;
        for (const char *name : imageTargets) {
            if (const quint32 atom = find(name)) {
                image.emplace(atom, QString::fromLatin1(name));
                break;
            }
        }
        for (const auto &[atom, atomName] : named) {
            if (!image && atomName.startsWith("image/"))
                image.emplace(atom, QString::fromLatin1(atomName));
        }
        if (image)
            m_pending.push_back(*image);
        nextFormat();
        return;
    }
    if (!value.isEmpty()) {
        const bool latin1 = m_target == m_atoms->string;
        const QString &format = m_pendingFormat;
        m_contents.formats.append({format, latin1 ? QString::fromLatin1(value).toUtf8() : value});
        // The first of the text formats read is the text: the others are not asked for.
        if (format == QLatin1String("text/plain"))
            std::erase_if(m_pending, [](const auto &next) { return next.second == QLatin1String("text/plain"); });
    }
    nextFormat();
}

void X11ClipboardReader::nextFormat()
{
    if (m_pending.empty()) {
        finish(PasteboardContents::Outcome::read);
        return;
    }
    const auto [atom, format] = m_pending.front();
    m_pending.erase(m_pending.begin());
    m_pendingFormat = format;
    m_step = Step::format;
    const bool textRead = std::any_of(m_contents.formats.cbegin(), m_contents.formats.cend(), [](const auto &read) {
        return read.first == QLatin1String("text/plain") && !read.second.trimmed().isEmpty();
    });
    if (format.startsWith(QLatin1String("image/")) && !textRead) {
        for (const auto &notice : std::exchange(m_noticing, {}))
            notice();
    }
    xcb_delete_property(m_connection->get(), m_window, m_property);
    convert(atom);
}

void X11ClipboardReader::finish(PasteboardContents::Outcome outcome)
{
    m_deadline.stop();
    m_step = Step::idle;
    m_pending.clear();
    m_incremental = false;
    m_incrementalValue.clear();
    m_contents.outcome = outcome;
    m_noticing.clear();
    if (outcome != PasteboardContents::Outcome::read)
        m_contents.formats.clear();
    // Always later than the call that asked, as a read that waits would be.
    QMetaObject::invokeMethod(
        this,
        [waiting = std::exchange(m_waiting, {}), contents = std::exchange(m_contents, {})] {
            for (const auto &done : waiting)
                done(contents);
        },
        Qt::QueuedConnection);
}

} // namespace tallowmark
