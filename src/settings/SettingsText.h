#pragma once

#include <QCoreApplication>

namespace tallowmark {

// The translation context of every text the settings window shows: SettingsText::tr("...").
class SettingsText
{
    Q_DECLARE_TR_FUNCTIONS(Settings)
};

} // namespace tallowmark
