#include "platform/FileDialogs.h"

#include "platform/ProcessWide.h"
#include "platform/linux/QtFileDialogs.h"

namespace tallowmark {

FileDialogs &FileDialogs::standard()
{
    return processWide<FileDialogs>([] { return new QtFileDialogs; });
}

} // namespace tallowmark
