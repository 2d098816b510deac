// `brainlane prefs` over an in-memory store: the exact output lines, strict value parsing with
// one-line errors, and nothing stored when the input is refused.
#include "app/prefs_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/store_keys.h"
#include "runtime/store/sqlite_settings_store.h"

namespace bl {
namespace {

// What one prefs call left behind: its exit code and the text of both streams.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

Outcome set(SettingsStore& s, std::string_view key, std::string_view value) {
    std::ostringstream out, err;
    int code = prefsSet(s, key, value, out, err);
    return {code, out.str(), err.str()};
}

Outcome get(const SettingsStore& s, std::string_view key) {
    std::ostringstream out, err;
    int code = prefsGet(s, key, out, err);
    return {code, out.str(), err.str()};
}

// Uses EXPECT because a gtest ASSERT can't be used in a function that returns a value.
std::string list(const SettingsStore& s) {
    std::ostringstream out;
    EXPECT_EQ(prefsList(s, out), 0);
    return out.str();
}

std::unique_ptr<SqliteSettingsStore> freshStore() {
    auto s = SqliteSettingsStore::openInMemory();
    EXPECT_NE(s, nullptr);
    return s;
}

// One accepted text, the kind the key holds beforehand, and the text it must come back as.
struct GoodValue {
    const char* text;
    bool keyHoldsFloat;
    const char* stored;  // as `get` prints it
};

// The kind follows from the text and from the key. A text with a point or exponent is stored as a
// float, and a plain whole number as an int unless the key already holds a float. That is why 3
// gives 3.0 in the float row, and why 3000000000, too large for an int, is accepted there.
const GoodValue kGood[] = {
    {"42", false, "42"},
    {"-2147483648", false, "-2147483648"},
    {"2147483647", false, "2147483647"},
    {"007", false, "7"},
    {"0.5", false, "0.5"},
    {"1.", false, "1.0"},
    {".25", false, "0.25"},
    {"1e3", false, "1000.0"},
    {"-1.5E-3", false, "-0.0015"},
    {"3", true, "3.0"},
    {"3000000000", true, "3e+09"},
};

// A declared key takes only its kind: a whole number is stored as a float for a float key, and
// a decimal is refused for an int key, with nothing stored.
TEST(PrefsSet, KeepsToTheKindsTheGameDeclared) {
    // Kinds are declared on the class and not on a store, so these names are ones that no other
    // test here uses.
    StoreKeys::declare("prefs_test_int", KeyKind::Int);
    StoreKeys::declare("prefs_test_float", KeyKind::Float);
    auto s = freshStore();
    // The store is still empty, so the float kind can only come from the declaration.
    Outcome r = set(*s, "prefs_test_float", "2");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "prefs_test_float = 2.0\n");
    r = set(*s, "prefs_test_int", "2.5");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err,
              "prefs set prefs_test_int: '2.5' is not a whole number, and the game reads "
              "prefs_test_int as one\n");
    // The one entry is the float key; the refused value left no entry for the int key.
    EXPECT_EQ(s->entries().size(), 1u);
    EXPECT_EQ(set(*s, "prefs_test_int", "7").out, "prefs_test_int = 7\n");
}

TEST(PrefsSet, AcceptsStrictIntsAndFiniteFloats) {
    for (const GoodValue& g : kGood) {
        auto s = freshStore();
        if (g.keyHoldsFloat) {
            // Gives the key a float before the call, which is what turns a whole number into a
            // float below.
            ASSERT_TRUE(s->setFloat("k", 9.5f));
        }
        Outcome r = set(*s, "k", g.text);
        EXPECT_EQ(r.code, 0) << g.text << ": " << r.err;
        EXPECT_EQ(r.out, std::string("k = ") + g.stored + "\n") << g.text;
        EXPECT_EQ(get(*s, "k").out, std::string(g.stored) + "\n") << g.text;
        // A listed value fed back to set keeps its kind and value.
        const bool wasFloat = s->entries().at(0).isFloat;
        // Feeds the printed form back in, so 007 is followed by 7 and 1. by 1.0, and neither kind
        // nor text may change the second time.
        ASSERT_EQ(set(*s, "k", g.stored).code, 0) << g.stored;
        EXPECT_EQ(s->entries().at(0).isFloat, wasFloat) << g.stored;
        EXPECT_EQ(get(*s, "k").out, std::string(g.stored) + "\n") << g.stored;
    }
}

struct BadValue {
    const char* text;
    bool keyHoldsFloat;
    const char* fault;
};

// The wording depends on the kind the key holds: abc is "not an integer or a decimal number" for
// an int key and just "not a number" for a float key. Control characters are shown as hex escapes,
// so that a newline in the value can't split the error line.
const BadValue kBad[] = {
    {"", false, "the value is empty"},
    {"abc", false, "'abc' is not an integer or a decimal number"},
    {"12abc", false, "'12abc' is not an integer or a decimal number"},
    {" 1", false, "' 1' is not an integer or a decimal number"},
    {"1 ", false, "'1 ' is not an integer or a decimal number"},
    {"+5", false, "'+5' is not an integer or a decimal number"},
    {"0x10", false, "'0x10' is not an integer or a decimal number"},
    {"nan", false, "'nan' is not an integer or a decimal number"},
    {"2147483648", false, "'2147483648' is outside the int range (-2147483648 to 2147483647)"},
    {"-2147483649", false, "'-2147483649' is outside the int range (-2147483648 to 2147483647)"},
    {"1e39", false, "'1e39' is out of range for a float"},
    {"1.5.2", false, "'1.5.2' is not a number"},
    {"1e", false, "'1e' is not a number"},
    {"1.0\n", false, "'1.0\\x0A' is not a number"},
    {"inf", true, "'inf' is not a finite number"},
    {"abc", true, "'abc' is not a number"},
};

TEST(PrefsSet, RefusesBadValuesInOneLineAndStoresNothing) {
    for (const BadValue& b : kBad) {
        auto s = freshStore();
        // The key starts with a value, so the listing taken before the call isn't empty and an
        // overwritten or removed entry would show up against it.
        ASSERT_TRUE(b.keyHoldsFloat ? s->setFloat("k", 9.5f) : s->setInt("k", 9));
        const std::string before = list(*s);
        Outcome r = set(*s, "k", b.text);
        EXPECT_EQ(r.code, 2) << b.text;
        EXPECT_EQ(r.err, std::string("prefs set k: ") + b.fault + "\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(list(*s), before) << b.text;
    }
}

TEST(Prefs, RefusesEmptyKeysAndControlCharacters) {
    auto s = freshStore();
    // The last key is given with its length because a string_view made from a plain literal would
    // stop at the null character and lose it.
    struct {
        std::string_view key;
        const char* fault;
    } const cases[] = {
        {"", "the key is empty"},
        {"a\nb", "the key 'a\\x0Ab' contains a control character"},
        {"tab\t", "the key 'tab\\x09' contains a control character"},
        {std::string_view("nul\0", 4), "the key 'nul\\x00' contains a control character"},
    };
    for (const auto& c : cases) {
        Outcome g = get(*s, c.key);
        EXPECT_EQ(g.code, 2);
        EXPECT_EQ(g.err, std::string("prefs get: ") + c.fault + "\n");
        // The value is a good one, so the refusal can only be about the key. Both commands word
        // the fault alike and differ only in their prefix.
        Outcome r = set(*s, c.key, "1");
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, std::string("prefs set: ") + c.fault + "\n");
    }
    // All cases share this store, so one entry from any of them would show here.
    EXPECT_TRUE(s->entries().empty());
}

TEST(Prefs, ListAndGetPrintTheDocumentedFormat) {
    auto s = freshStore();
    ASSERT_TRUE(s->setInt("sound", 1));
    ASSERT_TRUE(s->setFloat("music_volume", 0.75f));
    ASSERT_TRUE(s->setFloat("whole", 2.0f));
    ASSERT_TRUE(s->setInt("best_level", -3));
    // The listing is sorted by key and not by the order of setting. A whole float keeps its .0,
    // which tells it from an int when it is read back.
    EXPECT_EQ(list(*s), "best_level = -3\nmusic_volume = 0.75\nsound = 1\nwhole = 2.0\n");
    EXPECT_EQ(get(*s, "music_volume").out, "0.75\n");
    EXPECT_EQ(get(*s, "sound").out, "1\n");
    // A key that was never set is not an error: it prints 0 and exits with 0.
    Outcome absent = get(*s, "never_set");
    EXPECT_EQ(absent.code, 0);
    EXPECT_EQ(absent.out, "0\n");
    EXPECT_EQ(absent.err, "");
}

// A store that refuses the value itself (read-only), or takes it and then fails the commit
// (a full disk): either way nothing may be reported as saved.
class FailingStore : public SettingsStore {
  public:
    // With refuseSet true the setters already fail; with false they succeed and only the commit
    // fails. The given reason is what lastError returns in both cases.
    FailingStore(bool refuseSet, std::string why) : refuseSet_(refuseSet), why_(std::move(why)) {}
    int getInt(std::string_view) const override { return 0; }
    float getFloat(std::string_view) const override { return 0.0f; }
    bool setInt(std::string_view, int) override { return !refuseSet_; }
    bool setFloat(std::string_view, float) override { return !refuseSet_; }
    std::vector<Entry> entries() const override { return {}; }
    bool commit() override { return false; }
    std::string lastError() const override { return why_; }

  private:
    bool refuseSet_;
    std::string why_;
};

TEST(PrefsSet, StoreFailureIsReportedWithItsOwnCode) {
    struct Case {
        bool refuseSet;
        const char* why;
        const char* value;
        const char* err;
    };
    // The third case has a decimal value, so that a failed commit is also covered for a float and
    // not just for an int.
    const Case cases[] = {
        {true, "the settings store is read-only", "5",
         "prefs set k: the settings store could not save the value (the settings store is "
         "read-only)\n"},
        {false, "/d/settings.db: database or disk is full", "5",
         "prefs set k: the settings store could not save the value (/d/settings.db: database or "
         "disk is full)\n"},
        {false, "/d/settings.db: database or disk is full", "0.5",
         "prefs set k: the settings store could not save the value (/d/settings.db: database or "
         "disk is full)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FailingStore s(c.refuseSet, c.why);
        Outcome r = set(s, "k", c.value);
        // A failing store exits with 1, which keeps it apart from refused input, which exits with
        // 2.
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
}  // namespace bl
