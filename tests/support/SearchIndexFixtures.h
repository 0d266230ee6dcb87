#pragma once

#include "store/DatabaseQueue.h"
#include "store/NoteSearchIndex.h"

namespace tallowmark {

// Puts the store back to where a store made before the search index stands once its migration has
// run: the index made anew, every row stored so far waiting for its steps.
inline void makeSearchIndexAnew(DatabaseQueue &queue)
{
    queue.write([](DatabaseConnection &db) {
        for (const char *index : {"tallowmark_item_search", "tallowmark_image_search"}) {
            for (const char *trigger : {"_insert", "_delete", "_update"})
                db.execute(std::string("DROP TRIGGER ") + index + trigger);
            db.execute(std::string("DROP TABLE ") + index);
            db.execute(std::string("DROP TABLE ") + index + "_changes");
        }
        db.execute("DROP TABLE tallowmark_search_progress");
        NoteSearchIndex::create(db);
    });
}

// Takes every waiting row into the index.
inline void foldSearchIndex(DatabaseQueue &queue, qint64 rowsPerStep = 100)
{
    while (queue.write([&](DatabaseConnection &db) { return NoteSearchIndex::foldStep(db, rowsPerStep); })) {
    }
}

} // namespace tallowmark
