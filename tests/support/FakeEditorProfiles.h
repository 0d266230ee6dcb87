#pragma once

#include "capture/EditorProfiles.h"

#include <QHash>
#include <QSet>

namespace tallowmark {

// The profiles a test says the user has, per editor slug.
class FakeEditorProfiles final : public EditorProfiles {
public:
    bool hasProfile(const QString &editorSlug, const QString &name) const override
    {
        return profiles.value(editorSlug).contains(name);
    }

    QHash<QString, QSet<QString>> profiles;
};

} // namespace tallowmark
