#pragma once

#include "platform/FileDialogs.h"

namespace tallowmark {

// QFileDialog. A backup package is a folder, so opening one uses a folder chooser.
class QtFileDialogs final : public FileDialogs {
public:
    std::optional<QString> chooseSaveLocation(const SaveRequest &request) override;
    std::optional<QString> chooseItemToOpen(const OpenRequest &request) override;

    // The name the save chooser returns for a typed name: the required extension appended when
    // the name lacks it.
    static QString withRequiredExtension(const QString &path, const QString &extension);
};

} // namespace tallowmark
