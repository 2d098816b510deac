// Owners and small helpers over the SQLite C API, so every handle and statement in the settings
// store is released on every path and every failure carries SQLite's own message.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>

namespace bl::sqlite {

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// SQLite's message for the last failure on `db`, with the system's reason when there is one
// ("disk I/O error" says little; "No space left on device" says what to do).
std::string message(sqlite3* db);

// Null on failure, with the reason in `error`.
Db open(const std::string& filename, int flags, std::string& error);
Stmt prepare(sqlite3* db, const char* sql, std::string& error);

// Runs fixed SQL (never text built from input) to completion.
bool exec(sqlite3* db, const char* sql, std::string& error);

// The first column of the first row as text, for pragmas that answer with one value.
std::optional<std::string> queryText(sqlite3* db, const char* sql, std::string& error);

// A file path as an SQLite URI ("file:" plus percent-escapes), for opening with URI parameters.
std::string fileUri(const std::string& path);

}  // namespace bl::sqlite
