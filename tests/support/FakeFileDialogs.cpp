#include "support/FakeFileDialogs.h"

namespace tallowmark {

std::optional<QString> FakeFileDialogs::chooseSaveLocation(const SaveRequest &request)
{
    saveRequests.append(request);
    return saveAnswer;
}

std::optional<QString> FakeFileDialogs::chooseItemToOpen(const OpenRequest &request)
{
    openRequests.append(request);
    return openAnswer;
}

} // namespace tallowmark
