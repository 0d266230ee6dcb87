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
class KeptDraftFile final {
public:
    struct Draft {
        QString text;
        std::optional<ClipboardImagePayload> image;

        bool operator==(const Draft &) const = default;
    };
    using Drafts = QHash<QString, Draft>;

    static constexpr const char *fileName = "Kept Drafts.json";

    // The file in the application-support folder the file manager resolves; nothing is kept on disk
    // when it resolves none.
    explicit KeptDraftFile(FileManager &fileManager);

    // What the file holds; nothing when it is missing. A damaged file or entry is skipped (and left
    // in place until the next write), never a reason to fail.
    Drafts read() const;
    // Replaces what the file holds; with no draft left the file goes. False when it could not be written.
    bool write(const Drafts &drafts) const;

    std::optional<QString> path() const;

private:
    FileManager &m_fileManager;
};

} // namespace tallowmark
