#pragma once

#include "platform/AccessibilityTrust.h"

#include <QMetaObject>

namespace tallowmark {

// X11 asks no permission to read other windows: trusted wherever an EWMH window manager reports the
// active window, since that is what window titles are read from. There is no prompt to show.
class X11AccessibilityTrust final : public AccessibilityTrust {
public:
    X11AccessibilityTrust();
    ~X11AccessibilityTrust() override;

    bool isProcessTrusted() override;
    bool isProcessTrustedWithPrompt() override;
    // The window manager's list changes only by the root property changes the session hears.
    bool tellsEveryChange() const override { return true; }

private:
    QMetaObject::Connection m_connection;
};

} // namespace tallowmark
