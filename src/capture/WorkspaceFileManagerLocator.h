#pragma once

#include "capture/FileManagerLocator.h"
#include "platform/Workspace.h"

namespace tallowmark {

// The desktop's file manager (the default handler of folders) as the workspace reports it.
class WorkspaceFileManagerLocator final : public FileManagerLocator {
public:
    explicit WorkspaceFileManagerLocator(Workspace &workspace);

    std::optional<RunningCopy> runningFileManager() const override;
    std::optional<QUrl> fileManagerLocation() const override;
    std::optional<QString> fileManagerName() const override;
    std::optional<QString> fileManagerIdentifier() const override;

private:
    Workspace &m_workspace;
};

} // namespace tallowmark
