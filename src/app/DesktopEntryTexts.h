#pragma once

#include <QtGlobal>

#include <array>

// The English of the menu entry (resources/com.tallowmark.app.desktop) and of the software-centre
// entry (resources/com.tallowmark.app.metainfo.xml.in), so that the catalogue holds their other
// languages; the files carry them beside the English (Comment[de], xml:lang="de").
namespace tallowmark::DesktopEntryTexts {

inline constexpr std::array texts{
    QT_TRANSLATE_NOOP("DesktopEntry", "Context Notes"),
    QT_TRANSLATE_NOOP("DesktopEntry", "Notes, tasks, links and images kept with the app, website or project you work in"),
    QT_TRANSLATE_NOOP("DesktopEntry", "Notes kept with the app, website or project you work in"),
    QT_TRANSLATE_NOOP("DesktopEntry",
                      "TallowMark gives every app, website and project you work in its own memory: notes, tasks, "
                      "links and pasted images, attached to the context where they were written and shown again "
                      "when you come back to it."),
    QT_TRANSLATE_NOOP("DesktopEntry",
                      "A hot corner, a global shortcut or the tray icon opens a small card on the context in front: "
                      "type a note and press Return, paste a link or an image. The Dashboard walks everything by "
                      "context, with pages for tasks, links and media."),
    QT_TRANSLATE_NOOP("DesktopEntry",
                      "The notes stay on the machine in one SQLite file with the images beside it. A saved link's "
                      "page is fetched from its own site for its title. The domain of each saved link and of each "
                      "website you take notes on is sent to a favicon service for its icon; a setting chooses the "
                      "service or turns it off."),
};

} // namespace tallowmark::DesktopEntryTexts
