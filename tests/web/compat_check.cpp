// Checks the browser build's stand-ins for what Emscripten 3.1.6's libc++ lacks (floating-point
// std::to_chars and std::from_chars), compiled with em++ and run under node by scripts/ci/web.
// Prints "N passed, M failed" and exits 1 on any failure.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <system_error>

namespace {

// Runs a table of conversions through std::to_chars and std::from_chars and tallies the results in
// these two counters. The helpers below each make one conversion and pass the verdict to check,
// which carries on after a failure so that one run lists them all. The exit code comes from the
// failure count.
int passed = 0, failed = 0;

void check(bool ok, const std::string& what) {
    if (ok) {
        ++passed;
    } else {
        ++failed;
        std::printf("FAILED: %s\n", what.c_str());
    }
}

// to_chars adds no terminating zero, so the text is built from the returned end. Comparing text
// also lets nan and -0 be checked, which == could not do.
template <typename T>
void written(T value, const char* expected) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    const std::string got = ec == std::errc{} ? std::string(buf, end) : "<error>";
    check(got == expected, "to_chars gave \"" + got + "\", not \"" + expected + "\"");
}

// Besides the value, checks where parsing stopped: "3.5kg" must yield 3.5 with 3 characters used.
template <typename T>
void read(const char* text, T expected, std::size_t used) {
    T v{};
    const std::string s(text);
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    check(ec == std::errc{} && v == expected && static_cast<std::size_t>(ptr - s.data()) == used,
          "from_chars(\"" + s + "\") read wrong");
}

template <typename T>
void refused(const char* text, std::errc expected) {
    // A marker value: input that is no number must leave it untouched. For out-of-range input only
    // the error code is checked.
    T v = 7;
    const std::string s(text);
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    (void)ptr;
    check(ec == expected && (expected == std::errc::invalid_argument ? v == 7 : true),
          "from_chars(\"" + s + "\") was not refused as it should be");
}

}  // namespace

int main() {
    written(1.0f, "1");
    written(0.1f, "0.1");
    written(100.0f, "100");
    written(123456.0f, "123456");
    written(1e10f, "1e+10");
    written(1.5e-5f, "1.5e-05");
    written(0.001f, "0.001");
    written(-2.5f, "-2.5");
    written(0.0f, "0");
    written(-0.0f, "-0");
    written(3.4028235e38f, "3.4028235e+38");
    written(0.1, "0.1");
    written(1.0 / 3.0, "0.3333333333333333");
    written(std::numeric_limits<float>::infinity(), "inf");
    written(std::nanf(""), "nan");
    // Shortest form: reads back as the same float.
    for (float f : {0.3f, 2.675f, 16777217.0f, 1.17549435e-38f, 7.0e-45f}) {
        char buf[64];
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
        float back = 0;
        std::from_chars(buf, end, back);
        check(ec == std::errc{} && back == f,
              "to_chars of " + std::string(buf, end) + " does not read back");
    }
    // "123.5" needs five characters, so two cannot hold it.
    char tiny[2];
    check(std::to_chars(tiny, tiny + sizeof tiny, 123.5f).ec == std::errc::value_too_large,
          "a full buffer was not refused");

    read("1.25", 1.25, 4);
    read("-0.5e2", -50.0, 6);
    read("3.5kg", 3.5, 3);
    read("0x1p3", 0.0, 1);  // the general format reads the leading zero only
    read("2.5", 2.5f, 3);
    refused<double>("", std::errc::invalid_argument);
    refused<double>("abc", std::errc::invalid_argument);
    // Unlike strtod, from_chars accepts neither a leading plus nor leading space.
    refused<double>("+1", std::errc::invalid_argument);
    refused<double>(" 1", std::errc::invalid_argument);
    refused<double>("1e400", std::errc::result_out_of_range);
    // 1e39 would fit a double but exceeds the largest float, about 3.4e38, so the limit must
    // follow the type.
    refused<float>("1e39", std::errc::result_out_of_range);

    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
