// Drawing questions: how long 100,000 questions take at range 10000 with
// "综合", drawn after one seed as an exam paper is, and with a seed from the
// steady clock before every question as the drill does. Prints the median of
// a few runs. Run by hand; not a test.
//
//   sumbly_drawquestions [--count N] [--runs R] [--range N] [--choice 0|1|2]
#include "drills/question.h"
#include "platform/random.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Settings {
    int count = 100000;
    int runs = 5;
    int range = 10000;
    int choice = drills::AllFour;
};

// The clock's low 32 bits, as the drill seeds from it.
std::uint32_t clockSeed()
{
    return static_cast<std::uint32_t>(Clock::now().time_since_epoch().count());
}

// Seconds for one run; the results go into the sum, so no draw is left out.
double drawAll(const Settings &s, bool seedEachQuestion, std::int64_t &sum)
{
    const Clock::time_point start = Clock::now();
    if (!seedEachQuestion)
        platform::SetRandSeed(clockSeed());
    for (int i = 0; i < s.count; ++i) {
        if (seedEachQuestion)
            platform::SetRandSeed(clockSeed());
        sum += drills::DrawQuestion(s.range, s.choice).Result;
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void report(const Settings &s, const char *name, bool seedEachQuestion)
{
    std::vector<double> seconds;
    std::int64_t sum = 0;
    for (int run = 0; run < s.runs; ++run)
        seconds.push_back(drawAll(s, seedEachQuestion, sum));
    std::sort(seconds.begin(), seconds.end());
    const double median = seconds[seconds.size() / 2];
    std::printf("%-28s %9.2f ms total  %8.1f ns a question  (fastest %.2f ms, slowest %.2f ms; sum %lld)\n", name,
                median * 1e3, median * 1e9 / s.count, seconds.front() * 1e3, seconds.back() * 1e3,
                static_cast<long long>(sum));
}

bool readNumber(int argc, char **argv, int &i, int &value)
{
    if (i + 1 >= argc)
        return false;
    char *end = nullptr;
    const long number = std::strtol(argv[++i], &end, 10);
    if (*end != '\0' || number < 0 || number > 100000000)
        return false;
    value = static_cast<int>(number);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    Settings s;
    for (int i = 1; i < argc; ++i) {
        bool ok = false;
        if (std::strcmp(argv[i], "--count") == 0)
            ok = readNumber(argc, argv, i, s.count) && s.count >= 1;
        else if (std::strcmp(argv[i], "--runs") == 0)
            ok = readNumber(argc, argv, i, s.runs) && s.runs >= 1;
        else if (std::strcmp(argv[i], "--range") == 0)
            ok = readNumber(argc, argv, i, s.range) && s.range >= 1 && s.range <= 10000;
        else if (std::strcmp(argv[i], "--choice") == 0)
            ok = readNumber(argc, argv, i, s.choice) && s.choice <= drills::AllFour;
        if (!ok) {
            std::fprintf(stderr, "usage: %s [--count N] [--runs R] [--range 1..10000] [--choice 0|1|2]\n", argv[0]);
            return 2;
        }
    }
    std::printf("%d questions at range %d, choice %d, median of %d runs\n", s.count, s.range, s.choice, s.runs);
    report(s, "one seed, then every draw", false);
    report(s, "a seed before every question", true);
    return 0;
}
