#include "transfer/TallowMarkImportError.h"

namespace tallowmark {

namespace {

const char *descriptionOf(TallowMarkImportError::Case errorCase)
{
    switch (errorCase) {
    case TallowMarkImportError::Case::invalidBackupBundle:
        return "That backup could not be opened. Choose a valid TallowMark backup bundle.";
    case TallowMarkImportError::Case::unreadableBackupPayload:
        return "TallowMark could not read the backup data.";
    }
    return "";
}

} // namespace

TallowMarkImportError::TallowMarkImportError(Case errorCase)
    : std::runtime_error(descriptionOf(errorCase))
    , m_case(errorCase)
{
}

} // namespace tallowmark
