#pragma once

#include <utility>

namespace tallowmark {

// Calls a callback that may be left unset (an empty std::function).
template <typename Function, typename... Arguments>
void call(const Function &function, Arguments &&...arguments)
{
    if (function)
        function(std::forward<Arguments>(arguments)...);
}

} // namespace tallowmark
