#include "store/DatabaseSchema.h"

#include <algorithm>

namespace tallowmark::DatabaseSchema {

std::string contextsTable()
{
    return "CREATE TABLE IF NOT EXISTS contexts (\n"
           "    id TEXT PRIMARY KEY,\n"
           "    type TEXT NOT NULL CHECK (type IN ('app', 'project', 'browser_domain', 'browser_url', 'global')),\n"
           "    key TEXT NOT NULL UNIQUE,\n"
           "    title TEXT NOT NULL,\n"
           "    subtitle TEXT,\n"
           "    icon_path TEXT,\n"
           "    source_app_bundle_id TEXT,\n"
           "    source_app_name TEXT,\n"
           "    created_at DATETIME NOT NULL,\n"
           "    updated_at DATETIME NOT NULL,\n"
           "    last_seen_at DATETIME\n"
           ")";
}

std::string projectsTable()
{
    return "CREATE TABLE IF NOT EXISTS projects (\n"
           "    id TEXT PRIMARY KEY,\n"
           "    name TEXT NOT NULL,\n"
           "    normalized_name TEXT NOT NULL UNIQUE,\n"
           "    color TEXT,\n"
           "    icon TEXT,\n"
           "    created_at DATETIME NOT NULL,\n"
           "    updated_at DATETIME NOT NULL\n"
           ")";
}

std::string notesTable(const char *name, bool ifNotExists)
{
    return std::string(ifNotExists ? "CREATE TABLE IF NOT EXISTS " : "CREATE TABLE ") + name
        + " (\n"
          "    id TEXT PRIMARY KEY,\n"
          "    context_id TEXT NOT NULL,\n"
          "    project_id TEXT NULL,\n"
          "    type TEXT NOT NULL CHECK (type IN ('note', 'task', 'link', 'media')),\n"
          "    title TEXT NULL,\n"
          "    content TEXT NOT NULL,\n"
          "    format TEXT NOT NULL DEFAULT 'plain',\n"
          "    url TEXT NULL,\n"
          "    domain TEXT NULL,\n"
          "    link_title TEXT NULL,\n"
          "    favicon_path TEXT NULL,\n"
          "    pinned INTEGER NOT NULL DEFAULT 0,\n"
          "    completed INTEGER NOT NULL DEFAULT 0,\n"
          "    archived_at DATETIME NULL,\n"
          "    created_at DATETIME NOT NULL,\n"
          "    updated_at DATETIME NOT NULL,\n"
          "    FOREIGN KEY (context_id) REFERENCES contexts(id) ON DELETE CASCADE,\n"
          "    FOREIGN KEY (project_id) REFERENCES projects(id) ON DELETE SET NULL\n"
          ")";
}

std::string attachmentsTable()
{
    return "CREATE TABLE IF NOT EXISTS attachments (\n"
           "    id TEXT PRIMARY KEY,\n"
           "    note_id TEXT NOT NULL,\n"
           "    context_id TEXT NOT NULL,\n"
           "    file_path TEXT NOT NULL,\n"
           "    thumbnail_path TEXT NULL,\n"
           "    mime_type TEXT NOT NULL,\n"
           "    width INTEGER NULL,\n"
           "    height INTEGER NULL,\n"
           "    file_size INTEGER NULL,\n"
           "    created_at DATETIME NOT NULL,\n"
           "    updated_at DATETIME NOT NULL,\n"
           "    FOREIGN KEY (note_id) REFERENCES notes(id) ON DELETE CASCADE,\n"
           "    FOREIGN KEY (context_id) REFERENCES contexts(id) ON DELETE CASCADE\n"
           ")";
}

std::string contextProjectLinksTable()
{
    return "CREATE TABLE IF NOT EXISTS context_project_links (\n"
           "    id TEXT PRIMARY KEY,\n"
           "    context_id TEXT NOT NULL,\n"
           "    project_id TEXT NOT NULL,\n"
           "    created_at DATETIME NOT NULL,\n"
           "    FOREIGN KEY (context_id) REFERENCES contexts(id) ON DELETE CASCADE,\n"
           "    FOREIGN KEY (project_id) REFERENCES projects(id) ON DELETE CASCADE\n"
           ")";
}

const std::vector<std::string> &indexes()
{
    static const std::vector<std::string> statements{
        "CREATE INDEX IF NOT EXISTS idx_contexts_key ON contexts(key)",
        "CREATE INDEX IF NOT EXISTS idx_notes_context_id ON notes(context_id)",
        "CREATE INDEX IF NOT EXISTS idx_notes_created_at ON notes(created_at)",
        "CREATE INDEX IF NOT EXISTS idx_notes_updated_at ON notes(updated_at)",
        "CREATE INDEX IF NOT EXISTS idx_notes_pinned ON notes(pinned)",
        "CREATE INDEX IF NOT EXISTS idx_notes_archived_at ON notes(archived_at)",
        "CREATE INDEX IF NOT EXISTS idx_notes_type ON notes(type)",
        "CREATE INDEX IF NOT EXISTS idx_notes_domain ON notes(domain)",
        "CREATE INDEX IF NOT EXISTS idx_attachments_note_id ON attachments(note_id)",
        "CREATE INDEX IF NOT EXISTS idx_attachments_context_id ON attachments(context_id)",
        "CREATE INDEX IF NOT EXISTS idx_projects_normalized_name ON projects(normalized_name)",
        "CREATE UNIQUE INDEX IF NOT EXISTS idx_context_project_links_unique ON context_project_links(context_id, project_id)",
    };
    return statements;
}

namespace {
std::vector<std::string> indexesOn(const std::string &table)
{
    std::vector<std::string> selected;
    std::copy_if(indexes().begin(), indexes().end(), std::back_inserter(selected),
                 [&](const std::string &statement) { return statement.find(" ON " + table + "(") != std::string::npos; });
    return selected;
}
} // namespace

std::vector<std::string> notesIndexes()
{
    return indexesOn("notes");
}

std::vector<std::string> attachmentsIndexes()
{
    return indexesOn("attachments");
}

} // namespace tallowmark::DatabaseSchema
