#pragma once

#include "capture/FileManagerLocator.h"

namespace tallowmark {

// Scripted answers about the desktop's file manager.
class FakeFileManagerLocator final : public FileManagerLocator {
public:
    std::optional<RunningCopy> runningFileManager() const override { return running; }
    std::optional<QUrl> fileManagerLocation() const override { return location; }
    std::optional<QString> fileManagerName() const override { return name; }
    std::optional<QString> fileManagerIdentifier() const override { return identifier; }

    std::optional<RunningCopy> running;
    std::optional<QUrl> location;
    std::optional<QString> name;
    std::optional<QString> identifier;
};

} // namespace tallowmark
