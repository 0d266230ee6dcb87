#pragma once

#include "store/DatabaseQueue.h"
#include "store/NoteSearchIndex.h"

namespace tallowmark {

// Puts the store back to where a store made before the search index stands once its migration has
// run: the index made anew, every row stored so far left for the build steps.
inline void makeSearchIndexAnew(DatabaseQueue &queue)
{
    queue.write([](DatabaseConnection &db) {
        for (const char *index : {"tallowmark_item_search", "tallowmark_image_search"}) {
            for (const char *trigger : {"_insert", "_delete", "_update"})
                db.execute(std::string("DROP TRIGGER ") + index + trigger);
            db.execute(std::string("DROP TABLE ") + index);
        }
        db.execute("DROP TABLE tallowmark_search_build");
        NoteSearchIndex::create(db);
    });
}

// Runs the build steps to the end.
inline void buildSearchIndex(DatabaseQueue &queue, qint64 rowsPerStep = 100)
{
    while (queue.write([&](DatabaseConnection &db) { return NoteSearchIndex::buildStep(db, rowsPerStep); })) {
    }
}

} // namespace tallowmark
