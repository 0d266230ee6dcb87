// Backup documents ("data.json") through the reader. A document is read whole or refused with the
// import error; a document that is read is written and read back to the same records.
#include "FuzzSupport.h"
#include "transfer/TallowMarkExportBundle.h"
#include "transfer/TallowMarkImportError.h"

#include <QByteArray>

using namespace tallowmark;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray document(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    TallowMarkExportBundle bundle;
    try {
        bundle = TallowMarkExportBundle::decoded(document);
    } catch (const TallowMarkImportError &) {
        return 0;
    }
    TallowMarkExportBundle again;
    try {
        again = TallowMarkExportBundle::decoded(bundle.encoded());
    } catch (const TallowMarkImportError &) {
        require(false, "a document that was read can be read again once written");
    }
    require(again == bundle, "a document that was read is written back to the same records");
    return 0;
}
