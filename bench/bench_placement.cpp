// Placing the signature per picture must cost nothing beside signing it:
// compare the placement of one picture with the signing of that picture.
#include "render/Compositor.h"
#include "render/Placement.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

namespace {

SignatureSettings typical()
{
    SignatureSettings s;
    s.text = QStringLiteral("© Mario Rossi 2026");
    s.rotation = 30;
    return s;
}

// Picture sizes alternate, as in a mixed folder, so no result is reused.
void BM_Placement(benchmark::State &state)
{
    const SignatureSettings base = typical();
    const Placement p = anchoredPlacement(Anchor::BottomRight, 3, 4);
    const QSize sizes[] = {{4000, 3000}, {2000, 3000}, {640, 480}};
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(placeSignature(p, base, sizes[i++ % 3]));
}
BENCHMARK(BM_Placement);

// A 12-megapixel picture copied and signed: a small part of what each
// picture of a batch costs, decoding and encoding aside.
void BM_SignPicture(benchmark::State &state)
{
    const QImage clean = benchPhoto(4000, 3000);
    const SignatureSettings s =
        placeSignature(anchoredPlacement(Anchor::BottomRight, 3, 4), typical(), clean.size());
    QImage picture = clean;
    for (auto _ : state) {
        picture = clean;
        benchmark::DoNotOptimize(signInPlace(picture, s));
    }
}
BENCHMARK(BM_SignPicture)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
