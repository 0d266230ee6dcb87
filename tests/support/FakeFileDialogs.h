#pragma once

#include "platform/FileDialogs.h"

#include <QList>

#include <optional>

namespace tallowmark {

// Records every chooser request and answers with the scripted path (nothing = cancelled).
class FakeFileDialogs final : public FileDialogs {
public:
    std::optional<QString> chooseSaveLocation(const SaveRequest &request) override;
    std::optional<QString> chooseItemToOpen(const OpenRequest &request) override;

    std::optional<QString> saveAnswer;
    std::optional<QString> openAnswer;
    QList<SaveRequest> saveRequests;
    QList<OpenRequest> openRequests;
};

} // namespace tallowmark
