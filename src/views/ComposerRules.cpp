#include "views/ComposerRules.h"

#include "views/Theme.h"

#include <cmath>

namespace tallowmark::ComposerRules {

namespace {

bool isReturn(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

KeyAction composerKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (!isReturn(key))
        return KeyAction::defaultHandling;
    if (modifiers.testFlag(Qt::ControlModifier))
        return KeyAction::saveTask;
    if (modifiers.testFlag(Qt::ShiftModifier))
        return KeyAction::defaultHandling;
    return KeyAction::save;
}

KeyAction captionKey(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, const QString &caption)
{
    if (key == Qt::Key_Escape)
        return KeyAction::cancel;
    if (isReturn(key)) {
        if (modifiers.testFlag(Qt::ShiftModifier) && !modifiers.testFlag(Qt::ControlModifier))
            return KeyAction::defaultHandling;
        return KeyAction::save;
    }
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && !autoRepeat && caption.trimmed().isEmpty())
        return KeyAction::cancel;
    return KeyAction::defaultHandling;
}

double fieldHeight(const QString &text, double minHeight, double maxHeight, double measuredTextHeight)
{
    if (!text.contains(QLatin1Char('\n')))
        return minHeight;
    const double height = measuredTextHeight + Theme::Composer::measuredHeightExtra;
    return std::min(std::max(height, minHeight), maxHeight);
}

double verticalInset(bool textHasLineFeed, double contentHeight, double minFieldHeight, double lineHeight)
{
    using namespace Theme::Composer;
    if (textHasLineFeed)
        return multiLineInset;
    const double available = std::max(contentHeight, minFieldHeight - insetReserve);
    return std::max(std::floor((available - lineHeight) * 0.5), minimumInset);
}

bool insetChanged(double current, double wanted)
{
    return std::abs(current - wanted) > Theme::Composer::insetTolerance;
}

} // namespace tallowmark::ComposerRules
