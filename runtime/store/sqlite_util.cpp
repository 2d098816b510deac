/*
 * Puts raw SQLite handles and statements into owning pointers and turns failures into text. The
 * helpers that can fail copy the message into `error` before the handle or statement behind it is
 * released. A caller opens a connection first and lends its raw pointer to the other helpers, so
 * it must outlive any statement prepared on it.
 */
#include "runtime/store/sqlite_util.h"

#include <cstring>

namespace bl::sqlite {

std::string message(sqlite3* db) {
    std::string text = sqlite3_errmsg(db);
    const int rc = sqlite3_errcode(db);
    const int err = sqlite3_system_errno(db);
    if (err != 0 && (rc == SQLITE_IOERR || rc == SQLITE_FULL || rc == SQLITE_CANTOPEN)) {
        text += std::string(" (") + std::strerror(err) + ")";
    }
    return text;
}

Db open(const std::string& filename, int flags, std::string& error) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(filename.c_str(), &raw, flags, nullptr);
    // SQLite hands back a handle even when opening fails; it carries the message.
    Db db(raw);
    if (rc != SQLITE_OK) {
        // A null handle means SQLite could not allocate one, so only the result code is left to
        // describe the failure.
        error = raw ? message(raw) : sqlite3_errstr(rc);
        return nullptr;
    }
    sqlite3_extended_result_codes(raw, 1);
    return db;
}

Stmt prepare(sqlite3* db, const char* sql, std::string& error) {
    sqlite3_stmt* raw = nullptr;
    // Only the first statement in `sql` is compiled; text after it is ignored.
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        error = message(db);
        sqlite3_finalize(raw);
        return nullptr;
    }
    return Stmt(raw);
}

bool exec(sqlite3* db, const char* sql, std::string& error) {
    char* text = nullptr;
    // Stops at the first statement that fails, so a transaction begun earlier in `sql` may still
    // be open afterwards.
    if (sqlite3_exec(db, sql, nullptr, nullptr, &text) != SQLITE_OK) {
        error = message(db);
        sqlite3_free(text);
        return false;
    }
    return true;
}

std::optional<std::string> queryText(sqlite3* db, const char* sql, std::string& error) {
    Stmt stmt = prepare(db, sql, error);
    if (!stmt) return std::nullopt;
    int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
        // Asked for after the text, so the count is that of the UTF-8 form just produced. A NULL
        // column yields an empty string, not nullopt.
        int bytes = sqlite3_column_bytes(stmt.get(), 0);
        return text ? std::string(reinterpret_cast<const char*>(text), bytes) : std::string();
    }
    error = rc == SQLITE_DONE ? std::string("no answer to ") + sql : message(db);
    return std::nullopt;
}

std::string fileUri(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    // An absolute path gets an empty authority ("file:///..."), so a leading "//" in the path
    // cannot be taken for a host name.
    std::string uri = path.starts_with('/') ? "file://" : "file:";
    for (unsigned char c : path) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            // A '?' (0x3F) becomes %3F, so one in a file name cannot start the URI's parameters.
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xF];
        }
    }
    return uri;
}

}  // namespace bl::sqlite
