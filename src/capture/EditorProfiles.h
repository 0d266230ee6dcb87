#pragma once

#include <QString>

namespace tallowmark {

// The profiles a user has made in a code editor, which VS Code and its builds write into their
// window titles after the folder.
class EditorProfiles {
public:
    virtual ~EditorProfiles() = default;

    // Whether the name is one of the user's profiles in the editor of the slug ("vscode", "cursor",
    // "windsurf"). Answers at once, from what was read before: called on the main thread per title.
    virtual bool hasProfile(const QString &editorSlug, const QString &name) const = 0;
};

} // namespace tallowmark
