#pragma once

#include <QtGlobal>

namespace tallowmark {

// The main thread's end of the running transfer: its steps and its one end pass here in the
// order they arrive, and a step counts only while its transfer runs. A step that comes after its
// transfer ended, or that belongs to an earlier transfer, is dropped, so a finished transfer can
// never bring its progress back.
class DataTransferChannel {
public:
    using Ticket = quint64;

    // A new transfer; an earlier one still open is forgotten.
    Ticket open()
    {
        m_open = true;
        return ++m_current;
    }

    // Whether a step of this transfer counts now.
    bool accepts(Ticket ticket) const { return m_open && ticket == m_current; }

    // True once, when the running transfer ends; false for anything else.
    bool close(Ticket ticket)
    {
        if (!accepts(ticket))
            return false;
        m_open = false;
        return true;
    }

private:
    Ticket m_current = 0;
    bool m_open = false;
};

} // namespace tallowmark
