#pragma once

#include "platform/SystemSettingsOpener.h"

namespace tallowmark {

// The privacy panes asked for exist only on macOS; no Linux desktop has an address for them.
class UnavailableSystemSettingsOpener final : public SystemSettingsOpener {
public:
    bool open(const QUrl &url) override;
};

} // namespace tallowmark
