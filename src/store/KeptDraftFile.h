#pragma once

#include "platform/FileManager.h"
#include "store/ClipboardImagePayload.h"

#include <QHash>
#include <QString>

#include <optional>

namespace tallowmark {

// Drafts whose save failed, by context key, in a private file (0600) beside the store, so that a
// quit, a crash or a kill loses none of them: each is offered again at the next opening of its
// context, and goes from the file once saved or dismissed. The file holds what the user typed and
// a pasted image waiting with it; nothing else reads it. Main thread.
// When the store's folder cannot be written (its disk went away, it is read-only), the file is
// written in the user's state folder instead ($XDG_STATE_HOME/TallowMark), and read from both
// places at the next start.
class KeptDraftFile final {
public:
    struct Draft {
        QString text;
        std::optional<ClipboardImagePayload> image;

        bool operator==(const Draft &) const = default;
    };
    using Drafts = QHash<QString, Draft>;

    static constexpr const char *fileName = "Kept Drafts.json";

    // Where the drafts went.
    enum class Kept { besideTheStore, inTheStateFolder, nowhere };

    // The file in the application-support folder the file manager resolves; nothing is kept on disk
    // when it resolves none. `fallbackFolder`: where the file goes when that place cannot be written.
    explicit KeptDraftFile(FileManager &fileManager, std::optional<QString> fallbackFolder = std::nullopt);

    // $XDG_STATE_HOME/TallowMark, or ~/.local/state/TallowMark.
    static QString userStateFolder();

    // What the files hold; nothing when they are missing. A damaged file or entry is skipped (and
    // left in place until the next write), never a reason to fail. A context's draft in both places
    // is taken once, from the file written last.
    Drafts read() const;
    // Replaces what the file holds; with no draft left the files go. Written beside the store, else in
    // the fallback folder; a copy left in the fallback folder goes once the store's place takes them.
    Kept write(const Drafts &drafts) const;

    std::optional<QString> path() const;
    std::optional<QString> fallbackPath() const;

private:
    static bool writeFile(const FileManager &fileManager, const QString &file, const Drafts &drafts);

    FileManager &m_fileManager;
    std::optional<QString> m_fallbackFolder;
};

} // namespace tallowmark
