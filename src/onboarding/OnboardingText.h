#pragma once

#include <QCoreApplication>

namespace tallowmark {

// The translation context of every text the onboarding window shows: OnboardingText::tr("...").
class OnboardingText
{
    Q_DECLARE_TR_FUNCTIONS(Onboarding)
};

} // namespace tallowmark
