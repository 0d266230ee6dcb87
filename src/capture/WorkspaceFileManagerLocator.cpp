#include "capture/WorkspaceFileManagerLocator.h"

namespace tallowmark {

WorkspaceFileManagerLocator::WorkspaceFileManagerLocator(Workspace &workspace)
    : m_workspace(workspace)
{
}

std::optional<FileManagerLocator::RunningCopy> WorkspaceFileManagerLocator::runningFileManager() const
{
    const auto application = m_workspace.fileManagerApplication();
    if (!application || application->processIdentifier <= 0)
        return std::nullopt;
    RunningCopy copy;
    copy.processIdentifier = application->processIdentifier;
    if (application->bundlePath)
        copy.bundleURL = QUrl::fromLocalFile(*application->bundlePath);
    return copy;
}

std::optional<QUrl> WorkspaceFileManagerLocator::fileManagerLocation() const
{
    const auto application = m_workspace.fileManagerApplication();
    if (!application || !application->bundleIdentifier)
        return std::nullopt;
    if (const auto path = m_workspace.urlForApplication(*application->bundleIdentifier))
        return QUrl::fromLocalFile(*path);
    return std::nullopt;
}

std::optional<QString> WorkspaceFileManagerLocator::fileManagerName() const
{
    const auto application = m_workspace.fileManagerApplication();
    if (!application || application->localizedName.trimmed().isEmpty())
        return std::nullopt;
    return application->localizedName.trimmed();
}

std::optional<QString> WorkspaceFileManagerLocator::fileManagerIdentifier() const
{
    const auto application = m_workspace.fileManagerApplication();
    if (!application || !application->bundleIdentifier || application->bundleIdentifier->isEmpty())
        return std::nullopt;
    return application->bundleIdentifier;
}

} // namespace tallowmark
