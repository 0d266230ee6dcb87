#include "views/PlatformTexts.h"

#include <array>
#include <utility>

namespace tallowmark::PlatformTexts {

namespace {

// Design text -> Linux wording. Command is Ctrl here, as in every Linux program.
constexpr std::array<std::pair<QStringView, QStringView>, 7> table{{
    {u"⌘↵ Save", u"Ctrl+↵ Save"},
    {u"⌘↵ Task", u"Ctrl+↵ Task"},
    {u"⌘F Search", u"Ctrl+F Search"},
    {u"⌘N New", u"Ctrl+N New"},
    {u"Reveal in Finder", u"Show in Folder"},
    {u"Your data stays on your Mac unless you export it.", u"Your data stays on this computer unless you export it."},
    {u"Your data stays on your Mac.", u"Your data stays on this computer."},
}};

} // namespace

QString text(QStringView designText)
{
    for (const auto &[design, wording] : table) {
        if (design == designText)
            return wording.toString();
    }
    return designText.toString();
}

} // namespace tallowmark::PlatformTexts
