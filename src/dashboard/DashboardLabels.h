#pragma once

#include "views/TextLabel.h"

namespace tallowmark {

// Replaces a painted label's text and keeps its font, colour and line limit.
inline void setLabelText(TextLabel &label, const QString &text)
{
    TextLabel::Props props = label.props();
    props.text = text;
    label.apply(std::move(props));
}

} // namespace tallowmark
