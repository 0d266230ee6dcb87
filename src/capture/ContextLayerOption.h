#pragma once

#include "core/ActiveAppContext.h"
#include "core/AppContextType.h"

#include <QImage>
#include <QString>
#include <QUrl>

#include <optional>

namespace tallowmark {

// One place a captured context can be saved into. Equal when key, type and selection agree, so a
// list that changed only in titles or icons compares equal and is not republished.
struct ContextLayerOption {
    QString id;
    AppContextType contextType = AppContextType::app;
    QString contextKey;
    QString displayTitle;
    QString displaySubtitle;
    std::optional<QImage> displayIcon;
    std::optional<QString> iconPath;
    bool isDefault = false;
    bool isSelected = false;
    ActiveAppContext sourceApp;
    std::optional<QUrl> browserURL;
    std::optional<QString> browserDomain;

    bool operator==(const ContextLayerOption &other) const
    {
        return contextKey == other.contextKey && contextType == other.contextType && isSelected == other.isSelected;
    }
};

} // namespace tallowmark
