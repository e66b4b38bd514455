// SPDX-License-Identifier: GPL-3.0-or-later
// The core without widgets: reading and writing number text, and one whole Calculate against
// a window that only holds strings. Built once per extended type: bench_core with the build's
// type and, where that is the x87 one, bench_core_software with the software type.
#include <benchmark/benchmark.h>

#include <array>

#include "Calculate.h"
#include "FloatingPoint.h"
#include "NumberText.h"
#include "Texts.h"

namespace {

using calc::Control;

// The controls as plain strings; writing an input field runs no change handler here, so the
// command is measured alone.
class MemoryWindow : public calc::CalcWindow {
public:
    MemoryWindow() {
        At(Control::Edit1) = QStringLiteral("20");
        At(Control::Edit2) = QStringLiteral("1000");
        At(Control::Edit3) = QStringLiteral("10");
        At(Control::Edit5) = QStringLiteral("78500");
        At(Control::Edit6) = QStringLiteral("700");
    }
    QString& At(Control control) { return m_texts[static_cast<std::size_t>(control)]; }

    QString Text(Control control) override { return At(control); }
    void SetText(Control control, const QString& text) override { At(control) = text; }
    void SetVerdictColour(calc::VerdictColour colour) override { m_colour = colour; }
    void ShowMessage(const QString&, const QString&) override { ++m_messages; }
    bool StressCheckOff() override { return false; }

private:
    std::array<QString, 8> m_texts;
    calc::VerdictColour m_colour = calc::VerdictColour::clBtnHighlight;
    int m_messages = 0;
};

void BM_ReadNumber(benchmark::State& state, const char16_t* text) {
    const QString input = QString::fromUtf16(text);
    for (auto _ : state) {
        benchmark::DoNotOptimize(calc::ReadNumber(input, u','));
    }
}
BENCHMARK_CAPTURE(BM_ReadNumber, integer, u"1000");
BENCHMARK_CAPTURE(BM_ReadNumber, fraction, u"30,64");
BENCHMARK_CAPTURE(BM_ReadNumber, exponent, u"1,5E-5");

void BM_WriteNumber(benchmark::State& state, calc::Extended value) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(calc::WriteNumber(value, u','));
    }
}
BENCHMARK_CAPTURE(BM_WriteNumber, zero, calc::Extended(0));
BENCHMARK_CAPTURE(BM_WriteNumber, whole, calc::Extended(137));
BENCHMARK_CAPTURE(BM_WriteNumber, fraction, static_cast<calc::Extended>(215.196));
BENCHMARK_CAPTURE(BM_WriteNumber, scientific, static_cast<calc::Extended>(1712478184991274.0));

// Twist angle 10 and 50 alternate: a green and a yellow verdict, as in live recalculation.
void BM_Calculate(benchmark::State& state) {
    MemoryWindow window;
    calc::CalcState calcState;
    calcState.LanguageCode = lang::kGerman;
    const QString angles[2] = {QStringLiteral("10"), QStringLiteral("50")};
    int i = 0;
    for (auto _ : state) {
        window.At(Control::Edit3) = angles[i ^= 1];
        calc::Calculate(calcState, window, u',');
    }
    benchmark::DoNotOptimize(calcState.Torque);
}
BENCHMARK(BM_Calculate);

}  // namespace

int main(int argc, char** argv) {
    calc::InitFloatingPoint();
    benchmark::AddCustomContext("extended type",
                                RAZ_EXTENDED_SOFTWARE ? "software" : "x87 long double");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
