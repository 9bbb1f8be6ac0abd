// What a spell check pays for its dictionary: opening the system's Hunspell dictionary anew
// (as every check did) against taking the one kept for the program run.
//   build/bench/spell_bench
#include <platform/spell/SpellDictionary.h>
#include <platform/spell/SpellDictionaryKeeper.h>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using qx::platform::spell::SpellDictionary;

namespace {

const QStringList Locales{u"de_DE"_s, u"en_US"_s};

void OpenEveryCheck(benchmark::State &state)
{
    const QString locale = Locales.at(int(state.range(0)));
    for (auto _ : state) {
        const SpellDictionary dictionary(locale);
        if (!dictionary.isOpen()) {
            state.SkipWithError("no dictionary of the locale is installed");
            return;
        }
        benchmark::DoNotOptimize(dictionary.isSpelledRight(u"Haus"_s));
    }
}

void KeptForTheRun(benchmark::State &state)
{
    const QString locale = Locales.at(int(state.range(0)));
    qx::platform::spell::SpellDictionaryKeeper keeper;
    for (auto _ : state)
        benchmark::DoNotOptimize(keeper.dictionary(locale).isSpelledRight(u"Haus"_s));
}

} // namespace

BENCHMARK(OpenEveryCheck)->ArgName("de0_en1")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(KeptForTheRun)->ArgName("de0_en1")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
