// How the settings store recognises its own file before SQLite opens it, and how a new store
// file comes into being: built whole beside its final name, then linked into place.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace bl::store_file {

// Written into every store's SQLite header, so a foreign database is told apart without
// opening it. "BLST".
inline constexpr std::uint32_t kApplicationId = 0x424C5354;
inline constexpr int kSchemaVersion = 1;

enum class Verdict { Missing, Ours, Refused };

struct Inspection {
    Verdict verdict = Verdict::Refused;
    // Why the file was refused, as the text after "<path>: ".
    std::string fault;
    // The header says the file is in WAL mode.
    bool walMode = false;
};

// Reads only the file's first 100 bytes; never creates or changes anything.
Inspection inspect(const std::string& path);

// Creates the settings table and the header marks on an open, empty database.
bool applySchema(sqlite3* db, std::string& error);

// Creates a complete, empty store at `path`. True also when another process created the file
// first (the caller inspects whatever is there); never replaces an existing file.
bool create(const std::string& path, std::string& error);

}  // namespace bl::store_file
